#pragma once

#include <QWidget>

#include "platform/widgets/FormSetup.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TSizeForm;
extern TSizeForm* SizeForm;

// The output video size dialog: asks for the frame size when "Custom Size"
// is picked and writes it into the "Video Size" row as width "x" height.
// Not modal, but the main window takes no input while it is open.
class TSizeForm final : public QWidget {
    Q_OBJECT
public:
    TSizeForm();

    QLabel* Label1;
    QLineEdit* edtWidth;
    QLabel* Label2;
    QLineEdit* edtHeight;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void FormShow();
    void FormClose();
    void btnOKClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    TGlobalInstance<TSizeForm> instance_{SizeForm, this};
};

// A width or height as the dialog takes it: a whole 32-bit number after
// optional blanks and sign, decimal, or hexadecimal after "$", "x" or "0x".
bool IsProperFrameDimension(const QString& text);
