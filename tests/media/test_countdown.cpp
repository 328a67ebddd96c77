/*
 * Tests what happens after a job when the settings ask to turn the computer off, to exit, or to
 * open the output folder. Jobs run through FakeEncoderFixture. Power-off requests, opened folders
 * and message boxes go to seams that record them, so the tests can count them. Tick calls the
 * countdown handler directly, so ten seconds pass at once without waiting.
 */
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/Main.h"
#include "platform/seams/MessageBox.h"
#include "platform/seams/Shell.h"
#include "prefs/Settings.h"
#include "split/Countdown.h"
#include "support/FakeEncoder.h"

namespace {

// Counts the Close events that reach the watched object. It returns false, so each close still
// goes through.
class CloseSpy final : public QObject {
public:
    int closes = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) ++closes;
        return false;
    }
};

void Tick(int times) {
    for (int i = 0; i < times; ++i) CountDownForm->tmrCountdownTimer();
}

}  // namespace

using Completion = FakeEncoderFixture;

TEST_F(Completion, TurnOffWinsOverExit) {
    SettingForm->chkTurnoff->setChecked(true);
    SettingForm->chkExit->setChecked(true);
    runJob();
    EXPECT_TRUE(MessageBoxSeam::ShownBoxes().isEmpty());
    ASSERT_TRUE(CountDownForm->isVisible());
    EXPECT_EQ(CountDownForm->btnDoNow->text(), "Turn off Now");
    EXPECT_EQ(CountDownForm->labMessage->text(),
              "The computer will be turned off within 10 seconds.");
    EXPECT_FALSE(MainForm->isEnabled());
    EXPECT_EQ(MainForm->JobState(), TJobState::Idle);
    EXPECT_FALSE(MainForm->panProgress->isHidden());
    EXPECT_TRUE(CountDownForm->tmrCountdown->isActive());

    // Turn off Now asks for power off at once, yet the countdown keeps running.
    CountDownForm->btnDoNow->click();
    EXPECT_EQ(ShellSeam::PowerOffRequests(), 1);
    // Each tick takes one second off 10: nine ticks show 1. The tenth shows 0, asks for power off
    // again and stops the timer, while the window stays shown.
    Tick(9);
    EXPECT_EQ(CountDownForm->labMessage->text(),
              "The computer will be turned off within 1 seconds.");
    EXPECT_EQ(ShellSeam::PowerOffRequests(), 1);
    Tick(1);
    EXPECT_EQ(CountDownForm->labMessage->text(),
              "The computer will be turned off within 0 seconds.");
    EXPECT_EQ(ShellSeam::PowerOffRequests(), 2);
    EXPECT_FALSE(CountDownForm->tmrCountdown->isActive());
    EXPECT_TRUE(CountDownForm->isVisible());
}

TEST_F(Completion, ExitCountdownClosesTheMainWindow) {
    SettingForm->chkExit->setChecked(true);
    SettingForm->chkOpenDir->setChecked(true);
    CloseSpy spy;
    MainForm->installEventFilter(&spy);
    runJob();
    EXPECT_EQ(CountDownForm->btnDoNow->text(), "Exit Now");
    // The exit countdown closes the main window only on the tenth tick. The folder is not opened
    // when the program exits, even though the setting asks for it.
    Tick(9);
    EXPECT_EQ(spy.closes, 0);
    Tick(1);
    EXPECT_EQ(spy.closes, 1);
    EXPECT_TRUE(ShellSeam::OpenedTargets().isEmpty());
    EXPECT_EQ(ShellSeam::PowerOffRequests(), 0);
    MainForm->removeEventFilter(&spy);
}

TEST_F(Completion, CancelAndCloseBoxReturnToIdle) {
    SettingForm->chkTurnoff->setChecked(true);
    SettingForm->chkOverwrite->setChecked(true);
    // Both ways of dismissing the countdown, Cancel and the window's close box, must leave the
    // main window idle again: enabled, with the progress panel hidden and the start image shown.
    for (bool byCloseBox : {false, true}) {
        runJob();
        ASSERT_TRUE(CountDownForm->isVisible());
        if (byCloseBox)
            CountDownForm->close();
        else
            CountDownForm->btnCancel->click();
        EXPECT_FALSE(CountDownForm->isVisible());
        EXPECT_FALSE(CountDownForm->tmrCountdown->isActive());
        EXPECT_TRUE(MainForm->isEnabled());
        EXPECT_TRUE(MainForm->panProgress->isHidden());
        EXPECT_FALSE(MainForm->imgStart->isHidden());
    }
    EXPECT_EQ(ShellSeam::PowerOffRequests(), 0);
    EXPECT_TRUE(MessageBoxSeam::ShownBoxes().isEmpty());
}

TEST_F(Completion, SuccessMessageThenTheFolderAsTyped) {
    SettingForm->chkOpenDir->setChecked(true);
    // chopped(1) drops the last character of outputDir(). After the completion message, the shell
    // must be asked to open the folder exactly as it was typed.
    MainForm->edtOutputDir->setText(outputDir().chopped(1));
    runJob();
    ASSERT_EQ(shownCaptions(), QStringList{"Completed"});
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().first().text, "Splitting is completed successfully.");
    EXPECT_EQ(ShellSeam::OpenedTargets(), QList<QString>{outputDir().chopped(1)});
    EXPECT_TRUE(MainForm->panProgress->isHidden());
    EXPECT_FALSE(CountDownForm->isVisible());
}
