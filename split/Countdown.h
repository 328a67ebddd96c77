#pragma once

#include <QWidget>

#include "platform/widgets/FormSetup.h"

class QLabel;
class QPushButton;
class QTimer;

class TCountDownForm;
extern TCountDownForm* CountDownForm;

// The countdown before the program exits or powers the computer off.
class TCountDownForm final : public QWidget {
    Q_OBJECT
public:
    TCountDownForm();

    qint32 SecondsLeft = 10;
    QString MessagePrefix;
    qint32 PendingAction = 0;  // 0 exit the program, 1 power off

    QLabel* Image1;
    QLabel* labMessage;
    QPushButton* btnDoNow;
    QPushButton* btnCancel;
    QTimer* tmrCountdown;

    void FormShow();
    void FormClose();
    void tmrCountdownTimer();
    void btnDoNowClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TGlobalInstance<TCountDownForm> instance_{CountDownForm, this};
};
