#include <gtest/gtest.h>
#include <poll.h>
#include <sys/pidfd.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/system/EncoderRun.h"
#include "support/BuiltEncoder.h"
#include "support/Media.h"

// The end of a child is seen whether or not the kernel hands out pidfds.
// These run once as they are and once more under ctest's
// ChildWaitWithoutPidfd, with pidfd_open refused in the test's own process
// and in everything it starts.

namespace {

bool PidfdRefusedHere() {
    return qEnvironmentVariableIsSet("VANTREL_PIDFD_REFUSED");
}

// Waits on ExitFd as a caller of TEncoderRun does; false if the encoder
// was still there after timeoutMs.
bool WaitForEnd(TEncoderRun& run, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!run.TryReap()) {
        if (deadline.hasExpired()) return false;
        pollfd exit{run.ExitFd(), POLLIN, 0};
        ::poll(&exit, 1, int(deadline.remainingTime()));
    }
    return true;
}

}  // namespace

TEST(ChildWait, RefusalIsInForceWhereAsked) {
    const int pidfd = ::pidfd_open(::getpid(), 0);
    if (pidfd >= 0) ::close(pidfd);
    if (PidfdRefusedHere()) {
        EXPECT_LT(pidfd, 0) << "the preloaded refusal did not take";
    }
}

// An encoder that closes its output at once and ends a little later: only
// its end can wake the waiter.
TEST(ChildWait, ExitFdTurnsReadableOnceTheEncoderHasEnded) {
    TEncoderRun run;
    ASSERT_TRUE(run.Start("/bin/sh", {"-c", "exec >&- 2>&-; sleep 0.3"}));
    ASSERT_GE(run.ExitFd(), 0);
    EXPECT_TRUE(WaitForEnd(run, 10000));
    EXPECT_TRUE(run.ExitedCleanly());
}

// What woke a waiter while the encoder runs is consumed by TryReap: the
// waiter sleeps again instead of spinning.
TEST(ChildWait, WaiterSleepsWhileTheEncoderRuns) {
    TEncoderRun run;
    ASSERT_TRUE(run.Start("/bin/sh", {"-c", "exec >&- 2>&-; sleep 1"}));
    const QDeadlineTimer deadline(500);
    int wakes = 0;
    while (!deadline.hasExpired()) {
        pollfd exit{run.ExitFd(), POLLIN, 0};
        ::poll(&exit, 1, int(deadline.remainingTime()));
        ASSERT_FALSE(run.TryReap());
        ++wakes;
    }
    EXPECT_LT(wakes, 100);
    // Nothing is left to the tests that follow.
    EXPECT_TRUE(WaitForEnd(run, 10000));
}

TEST(ChildWait, ReadEndsWhenTheEncoderEndsAfterClosingItsOutput) {
    TEncoderRun run;
    ASSERT_TRUE(run.Start("/bin/sh", {"-c", "echo time=1 ; exec >&- 2>&-; sleep 0.3; exit 3"}));
    char buffer[64];
    quint32 bytesRead = 0;
    const QDeadlineTimer deadline(10000);
    TReadResult result = TReadResult::NothingYet;
    while (result != TReadResult::Ended && !deadline.hasExpired())
        result = run.Read(buffer, sizeof buffer, &bytesRead, 100);
    EXPECT_EQ(result, TReadResult::Ended);
    EXPECT_EQ(WEXITSTATUS(run.ExitStatus()), 3);
}

// The helper waits for ffmpeg the same way: with pidfd_open refused in it,
// every run still ends (it used to hang once ffmpeg had closed its pipes).
TEST(ChildWait, HelperEndsEveryRunWithPidfdRefused) {
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_PRELOAD", VANTREL_PIDFD_REFUSED_LIB);
    const QString source = MakeClip(2);
    for (int i = 0; i < 12; ++i) {
        const QString clip = dir.filePath(QStringLiteral("clip%1.mp4").arg(i));
        QProcess helper;
        helper.setProcessChannelMode(QProcess::MergedChannels);
        helper.setProcessEnvironment(environment);
        helper.start(BuiltEncoder,
                     {"-y", "-i", source, "-ss", "0.5", "-t", "0.5", "-c", "copy", clip});
        ASSERT_TRUE(helper.waitForFinished(30000)) << "run " << i << " hung";
        EXPECT_EQ(helper.exitCode(), 0) << helper.readAll().toStdString();
        EXPECT_GT(QFileInfo(clip).size(), 0);
    }
}
