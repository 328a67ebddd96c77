#include "profiles/OutputSettings.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/Main.h"
#include "platform/seams/ErrorBox.h"
#include "platform/seams/FileDialogs.h"
#include "platform/system/AppGlobals.h"
#include "platform/system/FileHelpers.h"
#include "platform/widgets/ValueListEditor.h"
#include "profiles/CustomSize.h"
#include "profiles/OptionAssembly.h"

TopSettingForm* opSettingForm = nullptr;

namespace {

constexpr int kRowHeight = 17;
constexpr int kHeaderHeight = 18;
const QColor kFixedText(0xC0, 0xC0, 0xC0);
const QColor kCursorKey(49, 106, 197);
const QString kVideoSize = QStringLiteral("Video Size");
const QString kOriginalSize = QStringLiteral("Original Size");
const QString kCustomSize = QStringLiteral("Custom Size");

QPushButton* MakeButton(QWidget* parent, const QString& caption, QRect geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

// A group's header: its name in bold black on the button-shadow colour,
// with the small collapse button at its left edge.
QLabel* MakeHeader(QWidget* parent, const QString& name, QPushButton** button) {
    auto* header = new QLabel(QStringLiteral("      ") + name, parent);
    header->setFixedHeight(kHeaderHeight);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    QPalette colours = header->palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Dark));
    colours.setColor(QPalette::WindowText, Qt::black);
    header->setPalette(colours);
    // Not the pane's window colour, which it would inherit.
    header->setBackgroundRole(QPalette::Window);
    header->setAutoFillBackground(true);
    *button = new QPushButton(QStringLiteral("-"), header);
    (*button)->setGeometry(5, 3, 12, 12);
    (*button)->setFont(bold);
    (*button)->setAutoDefault(false);
    (*button)->setFocusPolicy(Qt::NoFocus);
    (*button)->setStyleSheet(QStringLiteral("padding: 0px"));
    return header;
}

TValueListEditor* MakeGrid(QWidget* parent) {
    auto* grid = new TValueListEditor(parent);
    grid->setFrameShape(QFrame::NoFrame);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return grid;
}

void AppendEmptyRows(TValueListEditor* grid, const QStringList& names) {
    for (const QString& name : names) grid->AppendRow(name, QString());
}

// An empty grid still shows, and counts, one blank row.
int ShownRows(const TValueListEditor* grid) {
    return qMax(1, grid->RowCount());
}

void ToggleGroup(QPushButton* button, TValueListEditor* grid) {
    if (button->text() == QLatin1String("+")) {
        const int rows = ShownRows(grid);
        grid->setFixedHeight(rows * kRowHeight + rows + 1);
        button->setText(QStringLiteral("-"));
    } else {
        grid->setFixedHeight(1);
        button->setText(QStringLiteral("+"));
    }
}

}  // namespace

TopSettingForm::TopSettingForm() {
    SetUpDialogWindow(this, QStringLiteral("Profile"), QSize(391, 472));
    if (MainForm) setFont(MainForm->font());
    CreateControls();
    ConnectHandlers();
    FormCreate();
}

void TopSettingForm::CreateControls() {
    cmbProfile = new QComboBox(this);
    cmbProfile->setEditable(false);
    cmbProfile->setGeometry(8, 7, 283, 21);
    btnSaveAs = MakeButton(this, QStringLiteral("&Save as..."), QRect(298, 4, 75, 25));

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setGeometry(8, 36, 366, 373);
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* pane = new QWidget;
    pane->setBackgroundRole(QPalette::Base);
    pane->setAutoFillBackground(true);
    auto* stack = new QVBoxLayout(pane);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    panVideo = MakeHeader(pane, QStringLiteral("Video"), &btnVideo);
    vleVideo = MakeGrid(pane);
    panAudio = MakeHeader(pane, QStringLiteral("Audio"), &btnAudio);
    vleAudio = MakeGrid(pane);
    panAdvanced = MakeHeader(pane, QStringLiteral("Advanced"), &btnAdvanced);
    vleAdvanced = MakeGrid(pane);
    QWidget* const parts[] = {panVideo, vleVideo, panAudio, vleAudio, panAdvanced, vleAdvanced};
    for (QWidget* part : parts) stack->addWidget(part);
    stack->addStretch(1);
    ScrollBox1->setWidget(pane);

    Button1 = MakeButton(this, QStringLiteral("&OK"), QRect(216, 432, 75, 25));
    Button2 = MakeButton(this, QStringLiteral("&Cancel"), QRect(304, 432, 75, 25));

    // What the groups hold until the first profile is loaded.
    AppendEmptyRows(vleVideo, {"Video Codec", "Video Size", "Bit Rate", "Frame Rate", "Aspect",
                               "Disable Video"});
    AppendEmptyRows(vleAudio, {"Audio Codec", "Audio Bitrate", "Sample Rate", "Channels", "Volumn",
                               "Disable Audio"});
    AppendEmptyRows(vleAdvanced, {"Bit Exact Algorithms", "Deinterlace"});
    SizeGridsToRows();
}

void TopSettingForm::ConnectHandlers() {
    // Only a change by the user counts, as a program-set index runs no handler.
    connect(cmbProfile, &QComboBox::activated, this, Guarded([this](int) { cmbProfileChange(); }));
    connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, Guarded([this] { Button2Click(); }));
    connect(btnSaveAs, &QPushButton::clicked, this, Guarded([this] { btnSaveAsClick(); }));
    connect(btnVideo, &QPushButton::clicked, this, Guarded([this] { btnVideoClick(); }));
    connect(btnAudio, &QPushButton::clicked, this, Guarded([this] { btnAudioClick(); }));
    connect(btnAdvanced, &QPushButton::clicked, this, Guarded([this] { btnAdvancedClick(); }));
    connect(vleVideo, &TValueListEditor::StringsChange, this,
            Guarded([this] { vleVideoStringsChange(); }));
    connect(vleVideo, &TValueListEditor::DrawCell, this,
            Guarded([this](QPainter* painter, int column, int row, const QRect& rect) {
                vleVideoDrawCell(painter, column, row, rect);
            }));
    connect(vleAudio, &TValueListEditor::DrawCell, this,
            Guarded([this](QPainter* painter, int column, int row, const QRect& rect) {
                vleAudioDrawCell(painter, column, row, rect);
            }));
    connect(vleAdvanced, &TValueListEditor::DrawCell, this,
            Guarded([this](QPainter* painter, int column, int row, const QRect& rect) {
                vleAdvancedDrawCell(painter, column, row, rect);
            }));
    connect(vleVideo, &TValueListEditor::MouseDown, this, Guarded([this] { vleVideoMouseDown(); }));
    connect(vleAudio, &TValueListEditor::MouseDown, this, Guarded([this] { vleAudioMouseDown(); }));
    connect(vleAdvanced, &TValueListEditor::MouseDown, this,
            Guarded([this] { vleAdvancedMouseDown(); }));
    for (TRowGroup group : {TRowGroup::Video, TRowGroup::Audio, TRowGroup::Advanced})
        Grid(group)->SetValueHintSource([this, group](int row) { return RowHint(group, row); });
}

void TopSettingForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) CentreOn(this, MainForm);
}

void TopSettingForm::FormCreate() {
    // The main window has filled its list by now.
    for (int i = 0; i < MainForm->cmbProfile->count(); ++i)
        cmbProfile->addItem(MainForm->cmbProfile->itemText(i));
    cmbProfile->setCurrentIndex(-1);
}

void TopSettingForm::cmbProfileChange() {
    LoadProfile(ProfileFilePath(cmbProfile->currentText()));
}

void TopSettingForm::SizeGridsToRows() {
    for (TValueListEditor* grid : {vleVideo, vleAudio, vleAdvanced})
        grid->setFixedHeight(ShownRows(grid) * (kRowHeight + 1));
}

// The file always keeps the position of "Original Size"; the current
// profile goes on showing, and the next jobs go on sending, the user's size.
void TopSettingForm::GuardedSave(const std::function<void()>& save) {
    const QString chosen = ShownValue(TRowGroup::Video, kVideoSize);
    SetShownValue(TRowGroup::Video, kVideoSize, kOriginalSize);
    try {
        save();
    } catch (...) {
        // A failed write must not change what the next job sends.
        SetShownValue(TRowGroup::Video, kVideoSize, chosen);
        throw;
    }
    SetShownValue(TRowGroup::Video, kVideoSize, chosen);
}

void TopSettingForm::Button1Click() {
    const QString file = ProfileFilePath(cmbProfile->currentText());
    if (SourceExists(file)) GuardedSave([&] { SaveProfile(file); });
    hide();
}

void TopSettingForm::Button2Click() {
    hide();
    LoadProfile(ProfileFilePath(cmbProfile->currentText()));
}

void TopSettingForm::btnSaveAsClick() {
    const std::optional<QString> target =
        ChooseSaveFile(this, QString(), QStringLiteral("Profiles (*.apf)|*.apf"), ProfilesFolder(),
                       QStringLiteral(".apf"));
    if (!target) return;
    const QString source = ProfileFilePath(cmbProfile->currentText());
    if (SourceExists(source)) GuardedSave([&] { SaveProfileAs(source, *target); });
}

void TopSettingForm::PaintCell(const TValueListEditor* grid, QPainter* painter, int column, int row,
                               const QRect& rect) const {
    if (row < 0 || row >= grid->RowCount()) return;
    const bool atCursor = row == grid->currentRow();
    const bool fixed = grid->ReadOnly(row) && grid->PickList(row).isEmpty();
    QColor background;
    QColor text;
    if (column == 1) {
        if (!atCursor && !fixed) return;
        // Away from the cursor this is the grid's own background.
        background = grid->palette().color(QPalette::Base);
        text = fixed ? kFixedText : QColor(Qt::black);
    } else {
        if (!atCursor) return;
        const bool focused = grid->HoldsFocus();
        background = focused ? kCursorKey : grid->palette().color(QPalette::Base);
        text = focused ? grid->palette().color(QPalette::Text) : QColor(Qt::black);
    }
    painter->fillRect(rect, background);
    painter->setPen(text);
    painter->setFont(grid->font());
    painter->drawText(rect.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      column == 0 ? grid->Key(row) : grid->Value(row));
}

void TopSettingForm::vleVideoDrawCell(QPainter* painter, int column, int row, const QRect& rect) {
    PaintCell(vleVideo, painter, column, row, rect);
}

void TopSettingForm::vleAudioDrawCell(QPainter* painter, int column, int row, const QRect& rect) {
    PaintCell(vleAudio, painter, column, row, rect);
}

void TopSettingForm::vleAdvancedDrawCell(QPainter* painter, int column, int row,
                                         const QRect& rect) {
    PaintCell(vleAdvanced, painter, column, row, rect);
}

// A grid that lost the focus must lose its blue key cell.
void TopSettingForm::RepaintGrids() {
    for (TValueListEditor* grid : {vleVideo, vleAudio, vleAdvanced}) grid->viewport()->update();
}

void TopSettingForm::vleVideoMouseDown() {
    RepaintGrids();
}

void TopSettingForm::vleAudioMouseDown() {
    RepaintGrids();
}

void TopSettingForm::vleAdvancedMouseDown() {
    RepaintGrids();
}

void TopSettingForm::btnVideoClick() {
    ToggleGroup(btnVideo, vleVideo);
}

void TopSettingForm::btnAudioClick() {
    ToggleGroup(btnAudio, vleAudio);
}

void TopSettingForm::btnAdvancedClick() {
    ToggleGroup(btnAdvanced, vleAdvanced);
}

void TopSettingForm::vleVideoStringsChange() {
    const int row = vleVideo->currentRow();
    if (row < 0 || row >= vleVideo->RowCount() || vleVideo->Key(row) != kVideoSize) return;
    if (ShownValue(TRowGroup::Video, kVideoSize) != kCustomSize) return;
    // Not modal; one already open only comes to the front.
    SizeForm->show();
    SizeForm->raise();
    SizeForm->activateWindow();
}

// What the next job sends for the row: the main window's profile file with
// the values shown here, as the option assembly takes them.
QString TopSettingForm::RowHint(TRowGroup group, int row) const {
    const QString options = RowEncoderOptions(ProfileFilePath(MainForm->cmbProfile->currentText()),
                                              group, Grid(group)->Key(row))
                                .trimmed();
    return options.isEmpty() ? QStringLiteral("nothing sent") : options;
}
