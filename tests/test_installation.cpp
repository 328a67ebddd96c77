/*
 * Tests the start-up with the shipped data: settings live beside the program when its folder is
 * writable, and a missing ffmpeg is reported once at start-up and once when a job is started.
 * PathWithoutFfmpeg hides ffmpeg by pointing PATH at an empty temporary folder for its lifetime,
 * and the message box seam records each box for the checks.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "app/AppGlobals.h"
#include "app/Main.h"
#include "platform/seams/MessageBox.h"
#include "support/AppFixture.h"
#include "support/FakeEncoder.h"

namespace {

const QString kNoFfmpeg =
    QStringLiteral("ffmpeg was not found. Install it with: sudo apt install ffmpeg");

// A PATH on which no ffmpeg is found, for the life of the object.
class PathWithoutFfmpeg {
public:
    PathWithoutFfmpeg() : saved_(qgetenv("PATH")) { qputenv("PATH", empty_.path().toLocal8Bit()); }
    // Members are destroyed after this body, so PATH is restored while the empty folder still
    // exists.
    ~PathWithoutFfmpeg() { qputenv("PATH", saved_); }

private:
    QByteArray saved_;
    QTemporaryDir empty_;
};

using Installation = AppFixture;
using StartWithoutFfmpeg = FakeEncoderFixture;

}  // namespace

TEST_F(Installation, WritableApplicationFolderKeepsTheSettingsBesideTheProgram) {
    installShippedData();
    createWindows();
    EXPECT_EQ(SettingsDir, appDir());
    EXPECT_EQ(PreferencesPath(), appDir() + "Preferences.ini");
    EXPECT_EQ(ProfilesFolder(), appDir() + "Profiles/");
    // More than four entries shows that the shipped profiles were loaded from the folder.
    EXPECT_GT(MainForm->cmbProfile->count(), 4);
}

TEST_F(Installation, StartUpSaysOnceThatFfmpegIsMissingAndOpensTheWindow) {
    PathWithoutFfmpeg path;
    installShippedData();
    createWindows();
    MainForm->show();
    // qWaitFor processes events until a box is shown, because the ffmpeg check runs queued after
    // the window is created.
    EXPECT_TRUE(QTest::qWaitFor([] { return !MessageBoxSeam::ShownBoxes().isEmpty(); }));
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1);
    const auto& box = MessageBoxSeam::ShownBoxes().first();
    EXPECT_EQ(box.text, kNoFfmpeg);
    EXPECT_EQ(box.caption, "Vantrel MOV Video Splitter");
    EXPECT_TRUE(MainForm->isVisible());
}

TEST_F(Installation, StartUpSaysNothingWhenFfmpegRuns) {
    createWindows();
    MainForm->show();
    // The check is queued by the window's creation and runs at the next turn.
    QCoreApplication::processEvents();
    EXPECT_TRUE(MessageBoxSeam::ShownBoxes().isEmpty());
}

TEST_F(StartWithoutFfmpeg, StartSaysHowToGetFfmpegAndStaysIdle) {
    {
        PathWithoutFfmpeg path;
        MessageBoxSeam::Clear();
        runJob();
    }
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1);
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().first().text, kNoFfmpeg);
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().first().caption, "Vantrel MOV Video Splitter");
    // No logged command line, a hidden progress panel and JobState 0 together show that the job
    // never started.
    EXPECT_TRUE(loggedCommandLines().isEmpty());
    EXPECT_TRUE(MainForm->panProgress->isHidden());
    EXPECT_EQ(MainForm->JobState, 0);
}
