#include "prefs/Settings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

TSettingForm* SettingForm = nullptr;

TSettingForm::TSettingForm()
    : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint) {
    SettingForm = this;
    setWindowTitle(QStringLiteral("Settings"));
    setFixedSize(351, 332);
    chkPreview = new QCheckBox(QStringLiteral("Preview the video when it is splitted."), this);
    chkPreview->hide();
    chkOverwrite = new QCheckBox(QStringLiteral("Overwrite existent output files."), this);
    chkoutputdir = new QCheckBox(QStringLiteral("Use the aptotic output directory."), this);
    edtOutputDir = new QLineEdit(this);
    chkExit = new QCheckBox(QStringLiteral("Exit the program when the task is completed."), this);
    chkOpenDir =
        new QCheckBox(QStringLiteral("Open the output directory when the task is completed. "), this);
    chkTurnoff =
        new QCheckBox(QStringLiteral("Turn off the computer when the task is completed."), this);
    btnDefault = new QPushButton(QStringLiteral("&Load Default"), this);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    bbtnBrowse = new QPushButton(QStringLiteral("Browse"), this);
    FormCreate();
}

TSettingForm::~TSettingForm() {
    if (SettingForm == this) SettingForm = nullptr;
}

void TSettingForm::FormCreate() {}
void TSettingForm::FormShow() {}
void TSettingForm::FormClose() {}
void TSettingForm::btnOKClick() {}
void TSettingForm::btnCancelClick() {}
void TSettingForm::btnDefaultClick() {}
void TSettingForm::bbtnBrowseClick() {}
