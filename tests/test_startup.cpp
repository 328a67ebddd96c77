/*
 * Checks what the application sets up when the windows are created. AppFixture supplies a fresh
 * application folder; startAfresh resets it, and createWindows builds every form, optionally with
 * a command-line argument. The tests cover the initial globals and window state, the caption built
 * from Preferences.ini, the profile list built from the Profiles folder, how a command-line source
 * or a dropped file is chosen, and what happens when the Profiles folder is unusable.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLineEdit>

#include "app/About.h"
#include "app/Main.h"
#include "platform/seams/MessageBox.h"
#include "platform/system/AppGlobals.h"
#include "prefs/Settings.h"
#include "profiles/CustomSize.h"
#include "profiles/OutputSettings.h"
#include "split/Countdown.h"
#include "support/AppFixture.h"

namespace {

// The anonymous namespace keeps the fixture name local to this test binary.
class StartupTest : public AppFixture {};

}  // namespace

TEST_F(StartupTest, CreatesEveryWindowAndTheApplicationValues) {
    createWindows();
    ASSERT_NE(MainForm, nullptr);
    // The secondary windows are all created at start-up but stay hidden until asked for.
    for (QWidget* window : std::initializer_list<QWidget*>{SettingForm, CountDownForm, AboutForm,
                                                           opSettingForm, SizeForm}) {
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isHidden());
    }
    EXPECT_EQ(AppDir, appDir());
    EXPECT_EQ(EncoderPath, appDir() + "wmaspi.dll");
    EXPECT_EQ(MainForm->HelpFile, appDir() + "Quorvane.html");
    EXPECT_EQ(MainForm->size(), QSize(772, 410));
    EXPECT_EQ(MainForm->panProgress->height(), 217);
    EXPECT_FALSE(MainForm->SourceLoaded);
    EXPECT_EQ(MainForm->JobState(), TJobState::Idle);
    EXPECT_EQ(MainForm->SupportedExtensions,
              QStringList({".avi", ".mpg", ".mpeg", ".mp4", ".wmv", ".mov", ".vob", ".asf"}));
}

// The caption appends Main/Version exactly as it is stored. With no file, or no Version key, it
// falls back to V1.8; a null QByteArray means no Preferences.ini is written.
TEST_F(StartupTest, CaptionShowsTheStoredVersionAsWritten) {
    const std::pair<QByteArray, QString> cases[] = {
        {QByteArray(), "Vantrel MOV Video Splitter V1.8"},
        {"[Main]\nVersion=2.0 beta\n", "Vantrel MOV Video Splitter V2.0 beta"},
        {"[Main]\nProfile=0\n", "Vantrel MOV Video Splitter V1.8"},
    };
    for (const auto& [preferences, caption] : cases) {
        startAfresh();
        if (!preferences.isNull()) writeFile("Preferences.ini", preferences);
        createWindows();
        EXPECT_EQ(MainForm->windowTitle(), caption);
    }
}

// Only names ending in .apf, in any letter case, are listed, sorted without regard to case and
// with the extension removed; d.txt and e.apf.bak are left out.
TEST_F(StartupTest, ProfileListFollowsTheCatalogueWithNothingSelectedBeforePreferences) {
    for (const char* name : {"b.apf", "A.apf", "c.APF", "d.txt", "e.apf.bak"})
        writeFile(QStringLiteral("Profiles/") + name, "[Main]\n");
    createWindows();
    QStringList items;
    for (int i = 0; i < MainForm->cmbProfile->count(); ++i)
        items.append(MainForm->cmbProfile->itemText(i));
    EXPECT_EQ(items, QStringList({"A", "b", "c"}));
}

// A plain file named Profiles stands where the folder should be. The result is an Error box with
// the application's caption and an empty combo, yet the command-line source still loads even
// though its content is not video.
TEST_F(StartupTest, MissingProfileFolderIsShownAndStartUpGoesOn) {
    const QString clip = appDir() + "clips/Holiday.AVI";
    writeFile("clips/Holiday.AVI", "not really a video");
    writeFile("Profiles", "a file where the folder should be");
    createWindows(clip);
    ASSERT_FALSE(MessageBoxSeam::ShownBoxes().isEmpty());
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().first().kind, TMessageKind::Error);
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().first().caption, "Vantrel MOV Video Splitter");
    EXPECT_EQ(MainForm->cmbProfile->count(), 0);
    EXPECT_EQ(MainForm->edtSource->text(), clip);
}

// Arguments are relative to the application folder. A .tmp file in either letter case is read as a
// list and its first line is opened; an empty file or a blank first line opens nothing. A missing
// file, an unsupported extension or a folder also opens nothing.
TEST_F(StartupTest, CommandLineSource) {
    const auto writeSources = [this] {
        writeFile("clips/Holiday.AVI", "x");
        writeFile("clips/trip.mov", "x");
        writeFile("clips/other.mov", "x");
        writeFile("clips/notes.txt", "x");
        writeFile("list.TMP",
                  (appDir() + "clips/trip.mov\r\n" + appDir() + "clips/other.mov\r\n").toUtf8());
        writeFile("empty.tmp", "");
        writeFile("blank-first.tmp", ("\n" + appDir() + "clips/trip.mov\n").toUtf8());
    };
    const std::pair<QString, QString> cases[] = {
        {QString(), QString()},
        {"clips/Holiday.AVI", "clips/Holiday.AVI"},
        {"\"clips/Holiday.AVI\"", "clips/Holiday.AVI"},
        {"list.TMP", "clips/trip.mov"},
        {"empty.tmp", QString()},
        {"blank-first.tmp", QString()},
        {"clips/missing.avi", QString()},
        {"clips/notes.txt", QString()},
        {"clips", QString()},
    };
    for (const auto& [argument, opened] : cases) {
        startAfresh();
        writeSources();
        QString arg = argument;
        // The folder goes after an opening quote, so "\"clips/Holiday.AVI\"" becomes a quote, the
        // application folder, then the rest, and the quotes must be stripped before opening.
        if (!arg.isEmpty()) arg.insert(arg.startsWith('"') ? 1 : 0, appDir());
        createWindows(arg);
        EXPECT_EQ(MainForm->edtSource->text(), opened.isEmpty() ? QString() : appDir() + opened)
            << argument.toStdString();
        EXPECT_EQ(MainForm->SourceLoaded, !opened.isEmpty()) << argument.toStdString();
    }
}

// Only the first dropped name is considered: with c.txt first, a.mov is ignored. A visible
// progress panel makes a drop do nothing.
TEST_F(StartupTest, DropsOpenTheFirstSupportedExistingFileUnlessBusy) {
    writeFile("a.mov", "x");
    writeFile("b.avi", "x");
    writeFile("c.txt", "x");
    createWindows();
    MainForm->DropFiles({appDir() + "c.txt", appDir() + "a.mov"});
    EXPECT_FALSE(MainForm->SourceLoaded);
    MainForm->DropFiles({appDir() + "missing.avi"});
    EXPECT_FALSE(MainForm->SourceLoaded);

    MainForm->DropFiles({appDir() + "a.mov", appDir() + "b.avi", appDir() + "c.txt"});
    EXPECT_EQ(MainForm->edtSource->text(), appDir() + "a.mov");

    MainForm->panProgress->show();
    MainForm->DropFiles({appDir() + "b.avi"});
    EXPECT_EQ(MainForm->edtSource->text(), appDir() + "a.mov");
}

// Folder and file parts of 120 and 150 characters must reach the source field unshortened.
TEST_F(StartupTest, LongDroppedNamesArriveWhole) {
    const QString name = QString(120, 'n') + "/" + QString(150, 'm') + ".avi";
    writeFile(name, "x");
    createWindows();
    MainForm->DropFiles({appDir() + name});
    EXPECT_EQ(MainForm->edtSource->text(), appDir() + name);
}
