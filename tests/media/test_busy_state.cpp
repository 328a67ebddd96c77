/*
 * Checks the main form's busy state against fake encoders given as shell scripts. installEncoder
 * sets the script and runJob runs one split job. Actions timed with QTimer::singleShot fire while
 * runJob runs, and they answer questions through MessageBoxSeam.
 */
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <csignal>

#include "app/Main.h"
#include "platform/seams/MessageBox.h"
#include "split/SplitRun.h"
#include "support/FakeEncoder.h"
#include "support/Processes.h"

namespace {

// Reports progress once, then waits long; ends with 4 when terminated.
const char* SlowEncoder =
    "trap 'kill $! 2>/dev/null; exit 4' TERM\n"
    "printf 'time=1.0 x'\n"
    "sleep 20 & wait $!\n";

}  // namespace

using BusyState = FakeEncoderFixture;

// The labels, bar and counter are first filled with leftovers from an imagined earlier job. Enter
// must clear them, swap Start for Cancel, and disable Open and Play but not About. Leave must undo
// this and stop both timers.
TEST_F(BusyState, EnterResetsWhateverTheLastJobLeft) {
    auto& f = *MainForm;
    f.labCurProgress->setText("77%");
    f.labElapsed->setText("00:00:09");
    f.pgbTotal->setValue(40);
    f.ElapsedSeconds = 12;
    f.EnterBusyState();
    EXPECT_EQ(f.labCurProgress->text(), "0%");
    EXPECT_EQ(f.labTotalProgress->text(), "0%");
    EXPECT_TRUE(f.labElapsed->text().isEmpty());
    EXPECT_TRUE(f.labRemaining->text().isEmpty());
    EXPECT_EQ(f.pgbTotal->value(), 0);
    EXPECT_EQ(f.ElapsedSeconds, 0);
    EXPECT_TRUE(f.imgStart->isHidden());
    EXPECT_FALSE(f.imgCancel->isHidden());
    EXPECT_FALSE(f.panProgress->isHidden());
    EXPECT_FALSE(f.tbtnOpen->isEnabled());
    EXPECT_FALSE(f.imgPlay->isEnabled());
    EXPECT_TRUE(f.tbtnAbout->isEnabled());
    EXPECT_TRUE(f.tmrProcess->isActive());
    f.LeaveBusyState();
    EXPECT_FALSE(f.imgStart->isHidden());
    EXPECT_TRUE(f.panProgress->isHidden());
    EXPECT_TRUE(f.tbtnOpen->isEnabled());
    EXPECT_TRUE(f.imgPlay->isEnabled());
    EXPECT_FALSE(f.tmrProcess->isActive());
    EXPECT_FALSE(f.tmrPreview->isActive());
}

// Each tick adds one second. At progress 0 the remaining time shows zero. After 29 + 1 = 30
// seconds at 25%, the remaining time is 30 × 75 / 25 = 90 seconds, or 00:01:30.
TEST_F(BusyState, ElapsedAndRemainingTime) {
    auto& f = *MainForm;
    f.tmrProcessTimer();
    EXPECT_EQ(f.labElapsed->text(), "00:00:01");
    EXPECT_EQ(f.labRemaining->text(), "00:00:00");
    f.ElapsedSeconds = 29;
    f.pgbTotal->setValue(25);
    f.tmrProcessTimer();
    EXPECT_EQ(f.labElapsed->text(), "00:00:30");
    EXPECT_EQ(f.labRemaining->text(), "00:01:30");
}

// The encoder would sleep for 20 s. Finishing in under 10 s shows that the Yes answer ended it.
// Its id is taken before the job is dropped, so it can be checked afterwards.
TEST_F(BusyState, CancelYesTerminatesTheEncoder) {
    installEncoder(SlowEncoder);
    pid_t encoder = 0;
    QTimer::singleShot(500, [&] {
        encoder = MainForm->CurrentJob->Encoder().ProcessId();
        MessageBoxSeam::QueueAnswer(TMessageAnswer::Yes);
        MainForm->imgCancelClick();
    });
    QElapsedTimer clock;
    clock.start();
    runJob();
    EXPECT_LT(clock.elapsed(), 10000);
    // Only the question is shown; a cancelled job shows no Completed box.
    EXPECT_EQ(shownCaptions(), QStringList{"Query"});
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().first().text, "Do you want to cancel the splitting?");
    ASSERT_GT(encoder, 0);
    EXPECT_EQ(MainForm->CurrentJob, nullptr);
    // Reaped, not a zombie: the id is gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return kill(encoder, 0) == -1; }, 10000));
    EXPECT_TRUE(MainForm->panProgress->isHidden());
    EXPECT_EQ(MainForm->JobState(), TJobState::Idle);
}

// The window never waits for the encoder to go: one that ignores the stop
// is still there when the window is idle, and is killed and reaped later.
TEST_F(BusyState, CancelReturnsAtOnceEvenWhenTheEncoderIgnoresTheStop) {
    // A plain job runs first, so the baseline descriptor count is taken after one job has already
    // run.
    runJob();
    const int descriptors = OpenDescriptorCount();
    // The empty TERM trap ignores the stop, and exec makes the sleep the process whose id is
    // checked.
    installEncoder("trap '' TERM\nprintf 'time=1.0 x'\nexec sleep 60");
    pid_t encoder = 0;
    QTimer::singleShot(500, [&] {
        encoder = MainForm->CurrentJob->Encoder().ProcessId();
        MessageBoxSeam::QueueAnswer(TMessageAnswer::Yes);
        MainForm->imgCancelClick();
    });
    runJob();
    ASSERT_GT(encoder, 0);
    EXPECT_TRUE(MainForm->panProgress->isHidden());
    EXPECT_EQ(MainForm->JobState(), TJobState::Idle);
    // The window is idle while the encoder still lives. The encoder must then disappear within 15
    // s and leave no descriptor open.
    EXPECT_TRUE(Alive(encoder));
    EXPECT_EQ(MainForm->CurrentJob, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return kill(encoder, 0) == -1; }, 15000));
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
}

// No Yes answer is queued, so the one-second job runs on to completion after the question.
TEST_F(BusyState, CancelNoLeavesTheJobRunning) {
    installEncoder("printf 'time=1.0 x'; sleep 1");
    QTimer::singleShot(300, [&] { MainForm->imgCancelClick(); });
    runJob();
    EXPECT_EQ(shownCaptions(), (QStringList{"Query", "Completed"}));
}

// Each flag starts opposite to the value the call should leave. After No, the close is refused;
// after Yes, it is accepted. The third call then asks nothing, so the captions hold two Exit Query
// boxes.
TEST_F(BusyState, CloseQuestionDuringAJob) {
    installEncoder(SlowEncoder);
    bool refused = true;
    bool accepted = false;
    QTimer::singleShot(300, [&] {
        MessageBoxSeam::QueueAnswer(TMessageAnswer::No);
        MainForm->FormCloseQuery(refused);
        MessageBoxSeam::QueueAnswer(TMessageAnswer::Yes);
        accepted = true;
        MainForm->FormCloseQuery(accepted);
        // A confirmed close not yet acted on asks nothing more.
        bool again = true;
        MainForm->FormCloseQuery(again);
        EXPECT_TRUE(again);
    });
    runJob();
    EXPECT_FALSE(refused);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(shownCaptions(), (QStringList{"Exit Query", "Exit Query"}));
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().first().text,
              "Do you want to cancel the splitting and exit?");
    EXPECT_EQ(MainForm->JobState(), TJobState::Idle);
}

TEST_F(BusyState, CloseWithNoJobAsksNothing) {
    bool canClose = true;
    MainForm->FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_TRUE(MessageBoxSeam::ShownBoxes().isEmpty());
}

// The encoder prints nothing for 2.5 s. The timer must still tick at least twice, and the elapsed
// label must match the tick count.
TEST_F(BusyState, TimersTickWhileTheEncoderIsSilent) {
    installEncoder("sleep 2.5");
    int ticks = 0;
    QObject::connect(MainForm->tmrProcess, &QTimer::timeout, [&] { ++ticks; });
    runJob();
    EXPECT_GE(ticks, 2);
    EXPECT_EQ(MainForm->labElapsed->text(), "00:00:0" + QString::number(ticks));
}
