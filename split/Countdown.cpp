/*
 * A ten-second dialog that then either closes the main window or powers the computer off, as
 * PendingAction says; the caller sets that, the button caption and MessagePrefix before showing
 * it. Showing it disables the main window and starts a one-second timer. Each tick rewrites the
 * label, and at zero the pending action runs. Closing the dialog in any way stops the timer,
 * enables the main window again and ends its busy state.
 */
#include "split/Countdown.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>

#include "app/Main.h"
#include "platform/seams/ErrorBox.h"
#include "split/ShutDown.h"

TCountDownForm* CountDownForm = nullptr;

TCountDownForm::TCountDownForm() {
    SetUpDialogWindow(this, QStringLiteral("Countdown"), QSize(376, 106));
    Image1 = new QLabel(this);
    Image1->setGeometry(24, 16, 32, 32);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    labMessage = new QLabel(this);
    labMessage->setGeometry(77, 24, 265, 13);
    btnDoNow = new QPushButton(QStringLiteral("Now"), this);
    btnDoNow->setGeometry(176, 64, 75, 25);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setGeometry(272, 64, 75, 25);
    setTabOrder(btnDoNow, btnCancel);
    tmrCountdown = new QTimer(this);
    tmrCountdown->setInterval(1000);
    connect(tmrCountdown, &QTimer::timeout, this, Guarded([this] { tmrCountdownTimer(); }));
    connect(btnDoNow, &QPushButton::clicked, this, Guarded([this] { btnDoNowClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, Guarded([this] { btnCancelClick(); }));
}

void TCountDownForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (MainForm) move(MainForm->geometry().center() - rect().center());
    // Only a show asked for by the program restarts the countdown; a spontaneous show, such as one
    // sent by the window system, leaves it running.
    if (!event->spontaneous()) Guarded([this] { FormShow(); })();
}

void TCountDownForm::closeEvent(QCloseEvent* event) {
    Guarded([this] { FormClose(); })();
    event->accept();
}

void TCountDownForm::FormShow() {
    MainForm->setEnabled(false);
    labMessage->setText(MessagePrefix + QStringLiteral(" 10 seconds."));
    SecondsLeft = 10;
    tmrCountdown->start();
}

void TCountDownForm::FormClose() {
    tmrCountdown->stop();
    MainForm->setEnabled(true);
    // However the dialog closes, the job's busy look ends with it; the Now
    // action never closes it.
    MainForm->LeaveBusyState();
}

void TCountDownForm::tmrCountdownTimer() {
    --SecondsLeft;
    labMessage->setText(MessagePrefix + ' ' + QString::number(SecondsLeft) +
                        QStringLiteral(" seconds."));
    // Example: the tenth tick brings SecondsLeft to 0, the label reads "<prefix> 0 seconds." and
    // the action runs with no further tick.
    if (SecondsLeft == 0) {
        tmrCountdown->stop();
        btnDoNowClick();
    }
}

void TCountDownForm::btnDoNowClick() {
    // Any PendingAction other than 0 or 1 does nothing.
    if (PendingAction == 0)
        MainForm->close();
    else if (PendingAction == 1)
        ShutDownComputer();
}

void TCountDownForm::btnCancelClick() {
    MainForm->LeaveBusyState();
    // close() runs closeEvent, which stops the timer and enables the main window again.
    close();
}
