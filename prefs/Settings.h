#pragma once

#include <QWidget>

#include "platform/widgets/FormSetup.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TSettingForm;
extern TSettingForm* SettingForm;

// The settings dialog. Its check boxes and folder field are the program's
// current preferences, read by other parts whether it is shown or not.
class TSettingForm final : public QWidget {
    Q_OBJECT
public:
    TSettingForm();

    QCheckBox* chkPreview;
    QCheckBox* chkOverwrite;
    QCheckBox* chkoutputdir;
    QLineEdit* edtOutputDir;
    QCheckBox* chkExit;
    QCheckBox* chkOpenDir;
    QCheckBox* chkTurnoff;
    QPushButton* btnDefault;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* bbtnBrowse;

    void FormCreate();
    void FormShow();
    void FormClose();
    void btnOKClick();
    void btnCancelClick();
    void btnDefaultClick();
    void bbtnBrowseClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    TGlobalInstance<TSettingForm> instance_{SettingForm, this};
};
