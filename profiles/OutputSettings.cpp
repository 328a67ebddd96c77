#include "profiles/OutputSettings.h"

#include <QComboBox>
#include <QFileInfo>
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
#include "platform/widgets/Contrast.h"
#include "platform/widgets/ValueListEditor.h"
#include "platform/widgets/EscapeKey.h"
#include "profiles/CustomSize.h"
#include "profiles/OptionAssembly.h"
#include "profiles/ProfileCatalogue.h"

TopSettingForm* opSettingForm = nullptr;

namespace {

constexpr int kRowHeight = 17;
constexpr int kHeaderHeight = 18;
const QColor kCursorKey(49, 106, 197);
// A little above the 4.5:1 that text needs.
constexpr double kFixedTextContrast = 5.0;
const QString kVideoSize = QStringLiteral("Video Size");
const QString kOriginalSize = QStringLiteral("Original Size");
const QString kCustomSize = QStringLiteral("Custom Size");

QPushButton* MakeButton(QWidget* parent, const QString& caption, QRect geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

// A group's header: its name in bold on the button-shadow colour, black
// where black reads on it, with the small collapse button at its left edge.
QLabel* MakeHeader(QWidget* parent, const QString& name, QPushButton** button) {
    auto* header = new QLabel(QStringLiteral("      ") + name, parent);
    header->setFixedHeight(kHeaderHeight);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    QPalette colours = header->palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Dark));
    colours.setColor(QPalette::WindowText, InkOn(colours.color(QPalette::Dark)));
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
    ShowProfile();
}

void TopSettingForm::ConnectHandlers() {
    // Before the Video group's own handler, which reads what the user chose.
    for (TRowGroup group : {TRowGroup::Video, TRowGroup::Audio, TRowGroup::Advanced})
        connect(Grid(group), &TValueListEditor::StringsChange, this,
                Guarded([this, group] { TakeShownValues(group); }));
    // Only a change by the user counts, as a program-set index runs no handler.
    connect(cmbProfile, &QComboBox::activated, this, Guarded([this](int) { cmbProfileChange(); }));
    connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, Guarded([this] { Button2Click(); }));
    CancelOnEscape(this, Button2);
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

TValueListEditor* TopSettingForm::Grid(TRowGroup group) const {
    switch (group) {
        case TRowGroup::Video:
            return vleVideo;
        case TRowGroup::Audio:
            return vleAudio;
        case TRowGroup::Advanced:
            return vleAdvanced;
    }
    return nullptr;
}

QString TopSettingForm::ShownValue(TRowGroup group, const QString& rowName) const {
    return profile_.Shown(group, rowName);
}

void TopSettingForm::SetShownValue(TRowGroup group, const QString& rowName, const QString& text) {
    if (!profile_.Find(group, rowName)) return;
    profile_.SetShown(group, rowName, text);
    // The grid lists the group's rows in the profile's order, so its first
    // row of that name is the same row.
    TValueListEditor* grid = Grid(group);
    grid->SetValue(grid->FindRow(rowName), text);
}

void TopSettingForm::LoadProfile(const QString& file) {
    std::optional<TProfile> loaded = ReadProfile(file);
    if (!loaded) return;
    profile_ = std::move(*loaded);
    OutputExtension = "." + profile_.type;
    ShowProfile();
}

void TopSettingForm::ShowProfile() {
    showing_ = true;
    for (TValueListEditor* grid : {vleVideo, vleAudio, vleAdvanced}) grid->ClearRows();
    for (const TProfileRow& row : profile_.rows) {
        TValueListEditor* grid = Grid(row.group);
        const int at = grid->AppendRow(row.name, QString());
        if (row.list) grid->SetPickList(at, row.captions);
        // A choice row takes no typing; its value is picked.
        grid->SetReadOnly(at, row.list || row.readOnly);
        grid->SetValue(at, row.shown);
    }
    showing_ = false;
    SizeGridsToRows();
}

// What the user typed or picked in a grid, into the rows it shows.
void TopSettingForm::TakeShownValues(TRowGroup group) {
    if (showing_) return;
    const TValueListEditor* grid = Grid(group);
    int at = 0;
    for (TProfileRow& row : profile_.rows)
        if (row.group == group && at < grid->RowCount()) row.shown = grid->Value(at++);
}

void TopSettingForm::SizeGridsToRows() {
    for (TValueListEditor* grid : {vleVideo, vleAudio, vleAdvanced})
        grid->setFixedHeight(ShownRows(grid) * (kRowHeight + 1));
}

// The file always keeps the position of "Original Size"; the current
// profile goes on showing, and the next jobs go on sending, the user's size.
TProfile TopSettingForm::ProfileToStore() const {
    TProfile stored = profile_;
    stored.SetShown(TRowGroup::Video, kVideoSize, kOriginalSize);
    return stored;
}

void TopSettingForm::Button1Click() {
    const QString file = ProfileFilePath(cmbProfile->currentText());
    if (SourceExists(file)) SaveProfileValues(ProfileToStore(), file);
    hide();
}

void TopSettingForm::Button2Click() {
    hide();
    LoadProfile(ProfileFilePath(cmbProfile->currentText()));
}

void TopSettingForm::btnSaveAsClick() {
    const std::optional<QString> chosen =
        ChooseSaveFile(this, QString(), QStringLiteral("Profiles (*.apf)|*.apf"), ProfilesFolder(),
                       QStringLiteral(".apf"));
    if (!chosen) return;
    const QString source = ProfileFilePath(cmbProfile->currentText());
    if (!SourceExists(source)) return;
    const QString target = WithProfileExtension(*chosen);
    SaveProfileValuesAs(ProfileToStore(), source, target);
    ListProfiles(target);
}

// Both lists list the profile folder again and name the saved profile, so
// that OK goes on writing to it rather than to the profile it came from. A
// file saved outside the folder is no profile: each list keeps its choice.
// Nothing is loaded: the current profile already holds what was saved.
void TopSettingForm::ListProfiles(const QString& savedFile) {
    const QStringList names = ProfileCatalogueNames();
    const QFileInfo saved(savedFile);
    const auto select = [&](QComboBox* list) {
        const QString before = list->currentText();
        list->clear();
        list->addItems(names);
        int at = -1;
        for (int i = 0; i < names.size() && at < 0; ++i)
            if (QFileInfo(ProfileFilePath(names[i])) == saved) at = i;
        list->setCurrentIndex(at >= 0 ? at : names.indexOf(before));
    };
    select(MainForm->cmbProfile);
    select(cmbProfile);
}

void TopSettingForm::PaintCell(const TValueListEditor* grid, QPainter* painter, int column, int row,
                               const QRect& rect) const {
    if (row < 0 || row >= grid->RowCount()) return;
    const bool atCursor = row == grid->currentRow();
    const bool fixed = grid->ReadOnly(row) && grid->PickList(row).isEmpty();
    const QPalette& colours = grid->palette();
    const QColor base = colours.color(QPalette::Base);
    QColor background = base;
    QColor text = colours.color(QPalette::Text);
    if (column == 1) {
        if (!atCursor && !fixed) return;
        // Greyed, as silver was, yet still legible on the grid's background.
        if (fixed) text = SoftestWithContrast(text, base, kFixedTextContrast);
    } else {
        if (!atCursor) return;
        if (grid->HoldsFocus()) {
            background = kCursorKey;
            text = InkOn(kCursorKey);
        }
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
                                              profile_, group, Grid(group)->Key(row))
                                .trimmed();
    return options.isEmpty() ? QStringLiteral("nothing sent") : options;
}
