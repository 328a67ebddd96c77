/*
 * Ends a split job in one of three ways, chosen from the settings form: a power-off countdown, an
 * exit countdown, or a success message that opens the output folder on request. On the countdown
 * paths the window stays busy until the dialog closes.
 */
#include "split/Completion.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/Main.h"
#include "platform/seams/MessageBox.h"
#include "platform/seams/Shell.h"
#include "prefs/Settings.h"
#include "split/Countdown.h"

namespace {

void StartCountdown(int action, const QString& caption, const QString& prefix) {
    CountDownForm->PendingAction = action;
    CountDownForm->btnDoNow->setText(caption);
    CountDownForm->MessagePrefix = prefix;
    CountDownForm->show();
}

}  // namespace

void RunCompletionActions(TMainForm& form, const QString& details) {
    if (SettingForm->chkTurnoff->isChecked()) {
        // Power-off is checked before exit, so when both boxes are ticked the computer is turned
        // off.
        StartCountdown(1, QStringLiteral("Turn off Now"),
                       QStringLiteral("The computer will be turned off within"));
        return;
    }
    if (SettingForm->chkExit->isChecked()) {
        StartCountdown(0, QStringLiteral("Exit Now"),
                       QStringLiteral("The program will exit within"));
        return;
    }
    ShowMessageBox(&form, QStringLiteral("Splitting is completed successfully."),
                   QStringLiteral("Completed"), TMessageKind::Information, details);
    if (SettingForm->chkOpenDir->isChecked()) ShellOpen(form.edtOutputDir->text());
    form.LeaveBusyState();
}
