/*
 * Builds the settings dialog, whose controls hold the current preferences. Construction makes the
 * controls, connects the buttons through Guarded and loads the Main section. OK saves and, when
 * the fixed folder switch is on, copies the folder to the main window. Cancel closes and reloads
 * the stored values, and Load Default fills the controls without saving. The main window is
 * disabled while the dialog is shown.
 */
#include "prefs/Settings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <iterator>

#include "app/Main.h"
#include "platform/seams/ErrorBox.h"
#include "platform/widgets/EscapeKey.h"
#include "prefs/FolderChooser.h"
#include "prefs/Preferences.h"

TSettingForm* SettingForm = nullptr;

namespace {

constexpr int kCheckBoxHeight = 17;
constexpr int kEditHeight = 21;
constexpr int kButtonHeight = 25;

constexpr int kRightMargin = 16;

// The design widths were measured for another font: a caption may run on
// to the dialog's right margin, where nothing else lies.
QCheckBox* MakeCheckBox(QWidget* parent, const QString& caption, int x, int y, int width) {
    auto* box = new QCheckBox(caption, parent);
    // If the dialog is 351 pixels wide, a box at x 24 gets 311 pixels, more than any design width
    // here.
    box->setGeometry(x, y, qMax(width, parent->width() - x - kRightMargin), kCheckBoxHeight);
    return box;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, int x, int y, int width) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(x, y, width, kButtonHeight);
    // Enter must not press a button of this dialog.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TSettingForm::TSettingForm() {
    SetUpDialogWindow(this, QStringLiteral("Settings"), QSize(351, 332));
    // The font is set before the controls exist, so each control inherits it.
    if (MainForm) setFont(MainForm->font());
    CreateControls();
    ConnectHandlers();
    // FormCreate fills the controls, so it must come after CreateControls.
    FormCreate();
}

void TSettingForm::CreateControls() {
    chkPreview =
        MakeCheckBox(this, QStringLiteral("Preview the video when it is splitted."), 64, 8, 193);
    // The preview box is created and loaded but hidden here.
    chkPreview->hide();
    chkOverwrite =
        MakeCheckBox(this, QStringLiteral("Overwrite existent output files."), 24, 32, 165);
    chkoutputdir =
        MakeCheckBox(this, QStringLiteral("Use the aptotic output directory."), 24, 72, 169);
    edtOutputDir = new QLineEdit(this);
    edtOutputDir->setGeometry(47, 101, 202, kEditHeight);
    chkExit = MakeCheckBox(this, QStringLiteral("Exit the program when the task is completed."), 24,
                           190, 238);
    chkOpenDir =
        MakeCheckBox(this, QStringLiteral("Open the output directory when the task is completed. "),
                     24, 158, 276);
    chkTurnoff = MakeCheckBox(
        this, QStringLiteral("Turn off the computer when the task is completed."), 24, 222, 262);
    btnDefault = MakeButton(this, QStringLiteral("&Load Default"), 16, 291, 89);
    btnOK = MakeButton(this, QStringLiteral("&OK"), 176, 291, 75);
    btnCancel = MakeButton(this, QStringLiteral("&Cancel"), 260, 291, 75);
    bbtnBrowse = MakeButton(this, QStringLiteral("Browse"), 253, 98, 65);
    bbtnBrowse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));

    // Tab follows this list, not the layout: chkExit comes before chkOpenDir although it sits
    // lower, and Browse comes last.
    QWidget* const tabOrder[] = {chkPreview, chkOverwrite, chkoutputdir, edtOutputDir,
                                 chkExit,    chkOpenDir,   chkTurnoff,   btnDefault,
                                 btnOK,      btnCancel,    bbtnBrowse};
    for (size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TSettingForm::ConnectHandlers() {
    connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, Guarded([this] { btnCancelClick(); }));
    CancelOnEscape(this, btnCancel);
    connect(btnDefault, &QPushButton::clicked, this, Guarded([this] { btnDefaultClick(); }));
    connect(bbtnBrowse, &QPushButton::clicked, this, Guarded([this] { bbtnBrowseClick(); }));
}

void TSettingForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows, as when a minimised window is restored, neither centre the dialog again
    // nor rerun FormShow.
    if (event->spontaneous()) return;
    CentreOn(this, MainForm);
    Guarded([this] { FormShow(); })();
}

void TSettingForm::closeEvent(QCloseEvent* event) {
    // Each close re-enables the main window, and the close is always accepted.
    Guarded([this] { FormClose(); })();
    event->accept();
}

void TSettingForm::FormCreate() {
    LoadPreferences(QStringLiteral("Main"));
    // With the fixed folder switch on, the main window's output field starts from the stored
    // folder.
    if (chkoutputdir->isChecked()) MainForm->edtOutputDir->setText(edtOutputDir->text());
}

void TSettingForm::FormShow() {
    MainForm->setEnabled(false);
}

void TSettingForm::FormClose() {
    MainForm->setEnabled(true);
}

void TSettingForm::btnOKClick() {
    SavePreferences();
    if (chkoutputdir->isChecked()) MainForm->edtOutputDir->setText(edtOutputDir->text());
    close();
}

void TSettingForm::btnCancelClick() {
    // Reloading after the close undoes unsaved changes, including those made by Load Default.
    close();
    LoadPreferences(QStringLiteral("Main"));
}

void TSettingForm::btnDefaultClick() {
    // Only the controls change; the file is written by OK or when the main window closes.
    LoadPreferences(QStringLiteral("Default"));
}

void TSettingForm::bbtnBrowseClick() {
    BrowseOutputFolderInto(this, edtOutputDir);
}
