#include "split/Countdown.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

TCountDownForm* CountDownForm = nullptr;

TCountDownForm::TCountDownForm()
    : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint) {
    CountDownForm = this;
    setWindowTitle(QStringLiteral("Countdown"));
    setFixedSize(376, 106);
    Image1 = new QLabel(this);
    labMessage = new QLabel(this);
    btnDoNow = new QPushButton(QStringLiteral("Now"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    tmrCountdown = new QTimer(this);
    tmrCountdown->setInterval(1000);
}

TCountDownForm::~TCountDownForm() {
    if (CountDownForm == this) CountDownForm = nullptr;
}
