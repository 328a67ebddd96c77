/*
 * Tests where the program keeps its settings and how it reports a missing ffmpeg. When the
 * application folder can be written, settings stay beside the program. When the environment seam
 * installs a user folder, preferences and profiles are read and written there, and the shipped
 * Preferences.ini is left byte for byte unchanged. PathWithoutFfmpeg makes the ffmpeg check fail,
 * both at start-up and when a job starts. Message boxes and file dialogs go through seams that
 * record them, so the tests assert on the recorded lists.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "app/Main.h"
#include "platform/logic/IniFile.h"
#include "platform/seams/FileDialogs.h"
#include "platform/seams/MessageBox.h"
#include "platform/system/AppEnvironment.h"
#include "platform/system/AppGlobals.h"
#include "profiles/OutputSettings.h"
#include "profiles/ProfileFile.h"
#include "support/AppFixture.h"
#include "support/FakeEncoder.h"

namespace {

// Both the start-up check and the job start must show exactly this text, so the whole string is
// compared.
const QString kNoFfmpeg =
    QStringLiteral("ffmpeg was not found. Install it with: sudo apt install ffmpeg");

// A PATH on which no ffmpeg is found, for the life of the object.
class PathWithoutFfmpeg {
public:
    // Saves PATH before replacing it so that the destructor can put it back. The new PATH names
    // only a freshly made empty temporary folder, so no program is found on it.
    PathWithoutFfmpeg() : saved_(qgetenv("PATH")) { qputenv("PATH", empty_.path().toLocal8Bit()); }
    ~PathWithoutFfmpeg() { qputenv("PATH", saved_); }

private:
    QByteArray saved_;
    // Declared after saved_, so it is destroyed after the destructor body has restored PATH. It
    // removes its folder when it goes.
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
    // More than four entries shows that the shipped profiles were found in the Profiles folder
    // beside the program.
    EXPECT_GT(MainForm->cmbProfile->count(), 4);
}

TEST_F(Installation, ReadOnlyApplicationFolderWorksFromTheUsersCopies) {
    installShippedData();
    // Read before the window exists, so the last check can show that the installed file was never
    // rewritten. An unreadable file gives an empty array.
    const QByteArray shippedPreferences = [this] {
        QFile file(appDir() + "Preferences.ini");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // The copy an older version made: its version and the user's choice.
    const QString user = appDir() + "home/.config/vantrel-splitter/";
    // The user's older copy stores version 1.7 and profile 1. The window still shows the program's
    // own V1.8, while the stored profile choice survives as index 1.
    writeFile("home/.config/vantrel-splitter/Preferences.ini", "[Main]\nVersion=1.7\nProfile=1\n");
    // From here on, the program treats its folder as installed and keeps its settings in `user`.
    AppEnvironmentSeam::OverrideInstalled(user);
    createWindows();
    EXPECT_EQ(AppDir, appDir());
    // Program files such as the encoder still come from the application folder. Only the settings
    // move.
    EXPECT_EQ(EncoderPath, appDir() + "wmaspi.dll");
    EXPECT_EQ(SettingsDir, user);
    EXPECT_EQ(MainForm->windowTitle(), "Vantrel MOV Video Splitter V1.8");
    // The combo lists exactly the shipped .apf files, because the user folder has no profiles yet.
    EXPECT_EQ(MainForm->cmbProfile->count(),
              QDir(appDir() + "Profiles").entryList({"*.apf"}, QDir::Files).size());
    EXPECT_EQ(MainForm->cmbProfile->currentIndex(), 1);
    EXPECT_EQ(ProfileFilePath("X"), user + "Profiles/X.apf");
    // Save As must offer the user's Profiles folder rather than the installed one.
    opSettingForm->btnSaveAs->click();
    ASSERT_EQ(FileDialogSeam::ShownDialogs().size(), 1);
    EXPECT_EQ(FileDialogSeam::ShownDialogs().first().folder, user + "Profiles/");

    // Closing the window writes the preferences. They go to the user copy, with the output folder
    // defaulting to the user folder.
    MainForm->close();
    const TIniFile saved(user + "Preferences.ini");
    EXPECT_EQ(saved.ReadString("Main", "Output Dir", ""), user);
    EXPECT_EQ(saved.ReadInteger("Main", "Profile", -1), 1);
    QFile installed(appDir() + "Preferences.ini");
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.readAll(), shippedPreferences);
    EXPECT_TRUE(MessageBoxSeam::ShownBoxes().isEmpty());
}

TEST_F(Installation, StartUpSaysOnceThatFfmpegIsMissingAndOpensTheWindow) {
    PathWithoutFfmpeg path;
    installShippedData();
    createWindows();
    MainForm->show();
    // The check runs after the window is shown, so the test waits for the box instead of expecting
    // it at once.
    EXPECT_TRUE(QTest::qWaitFor([] { return !MessageBoxSeam::ShownBoxes().isEmpty(); }));
    // Exactly one box: the missing program is reported once, not once per check.
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1);
    const auto& box = MessageBoxSeam::ShownBoxes().first();
    EXPECT_EQ(box.text, kNoFfmpeg);
    EXPECT_EQ(box.caption, "Vantrel MOV Video Splitter");
    EXPECT_TRUE(MainForm->isVisible());
}

// Relies on a real ffmpeg being found on the unchanged PATH.
TEST_F(Installation, StartUpSaysNothingWhenFfmpegRuns) {
    createWindows();
    MainForm->show();
    // The check is queued by the window's creation and runs at the next turn.
    QCoreApplication::processEvents();
    EXPECT_TRUE(MessageBoxSeam::ShownBoxes().isEmpty());
}

TEST_F(StartWithoutFfmpeg, StartSaysHowToGetFfmpegAndStaysIdle) {
    {
        // The inner scope restores PATH before the assertions. Clear drops any start-up box, so
        // only the box from the job is counted.
        PathWithoutFfmpeg path;
        MessageBoxSeam::Clear();
        runJob();
    }
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1);
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().first().text, kNoFfmpeg);
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().first().caption, "Vantrel MOV Video Splitter");
    // No logged command line means that no encoder process was started.
    EXPECT_TRUE(loggedCommandLines().isEmpty());
    EXPECT_TRUE(MainForm->panProgress->isHidden());
    EXPECT_EQ(MainForm->JobState(), TJobState::Idle);
}
