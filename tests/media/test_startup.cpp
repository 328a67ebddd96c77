/*
 * Start-up tests check window creation, the caption taken from stored preferences, the profile
 * list read from the Profiles folder, a source named on the command line and dropped files. Each
 * test writes what it needs into the fixture's temporary application folder before createWindows,
 * because the windows read that folder while they are being made. Table-driven tests call
 * startAfresh before every case, so each case starts with an empty folder and empty message-box
 * records. UnopenableMessage searches the recorded boxes for the report about a source that cannot
 * be opened.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
#include "support/Media.h"

namespace {

// Adds one helper to AppFixture: a playable clip saved under any relative name.
class StartupTest : public AppFixture {
protected:
    // A real video under the name given.
    void writeVideo(const QString& relativePath) const {
        // writeFile creates the folders on the path. The empty file it writes is then removed
        // because QFile::copy does not replace an existing file.
        writeFile(relativePath, QByteArray());
        QFile::remove(appDir() + relativePath);
        QFile::copy(MakeClip(2), appDir() + relativePath);
    }
};

// The message for a file that cannot be a source, empty when none was shown.
QString UnopenableMessage() {
    // Only the first box whose text starts with the prefix is returned, so other errors recorded
    // earlier do not affect the result.
    for (const MessageBoxSeam::Shown& box : MessageBoxSeam::ShownBoxes())
        if (box.text.startsWith("Unable to open ")) return box.text;
    return QString();
}

}  // namespace

TEST_F(StartupTest, CreatesEveryWindowAndTheApplicationValues) {
    createWindows();
    ASSERT_NE(MainForm, nullptr);
    // The five other windows must all exist after start-up and stay hidden until the program shows
    // them.
    for (QWidget* window : std::initializer_list<QWidget*>{SettingForm, CountDownForm, AboutForm,
                                                           opSettingForm, SizeForm}) {
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isHidden());
    }
    // Tests that put an encoder at appDir() + "wmaspi.dll" depend on EncoderPath resolving to that
    // file.
    EXPECT_EQ(AppDir, appDir());
    EXPECT_EQ(EncoderPath, appDir() + "wmaspi.dll");
    EXPECT_EQ(MainForm->HelpFile, appDir() + "Quorvane.html");
    EXPECT_EQ(MainForm->size(), QSize(772, 410));
    EXPECT_EQ(MainForm->panProgress->height(), 217);
    EXPECT_FALSE(MainForm->SourceLoaded);
    EXPECT_EQ(MainForm->JobState(), TJobState::Idle);
    // QStringList equality compares element by element, so both the order and the leading dot of
    // each extension matter.
    EXPECT_EQ(MainForm->SupportedExtensions,
              QStringList({".avi", ".mpg", ".mpeg", ".mp4", ".wmv", ".mov", ".vob", ".asf", ".mkv",
                           ".webm", ".m4v", ".ts", ".m2ts", ".mts", ".3gp", ".flv", ".ogv"}));
}

TEST_F(StartupTest, CaptionShowsTheStoredVersionAsWritten) {
    // The first case writes no preferences file. The third writes a Main section with no Version
    // key. Both must give the same default caption.
    const std::pair<QByteArray, QString> cases[] = {
        {QByteArray(), "Vantrel MOV Video Splitter V1.8"},
        {"[Main]\nVersion=2.0 beta\n", "Vantrel MOV Video Splitter V2.0 beta"},
        {"[Main]\nProfile=0\n", "Vantrel MOV Video Splitter V1.8"},
    };
    for (const auto& [preferences, caption] : cases) {
        startAfresh();
        // A null array means that no Preferences.ini is written at all, which is different from
        // writing an empty one.
        if (!preferences.isNull()) writeFile("Preferences.ini", preferences);
        createWindows();
        EXPECT_EQ(MainForm->windowTitle(), caption);
    }
}

TEST_F(StartupTest, ProfileListFollowsTheCatalogueWithNothingSelectedBeforePreferences) {
    // The extension match ignores case, so c.APF is listed, but d.txt and e.apf.bak are not. Names
    // appear without the extension, and the sort ignores case: A, b, c.
    for (const char* name : {"b.apf", "A.apf", "c.APF", "d.txt", "e.apf.bak"})
        writeFile(QStringLiteral("Profiles/") + name, "[Main]\n");
    createWindows();
    QStringList items;
    for (int i = 0; i < MainForm->cmbProfile->count(); ++i)
        items.append(MainForm->cmbProfile->itemText(i));
    EXPECT_EQ(items, QStringList({"A", "b", "c"}));
}

TEST_F(StartupTest, MissingProfileFolderIsShownAndStartUpGoesOn) {
    const QString clip = appDir() + "clips/Holiday.AVI";
    writeVideo("clips/Holiday.AVI");
    // A file named Profiles makes the mkpath in createWindows fail and stops the folder from being
    // listed. The expected result is an error box first, an empty profile list, and a source that
    // still opens.
    writeFile("Profiles", "a file where the folder should be");
    createWindows(clip);
    ASSERT_FALSE(MessageBoxSeam::ShownBoxes().isEmpty());
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().first().kind, TMessageKind::Error);
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().first().caption, "Vantrel MOV Video Splitter");
    EXPECT_EQ(MainForm->cmbProfile->count(), 0);
    EXPECT_EQ(MainForm->edtSource->text(), clip);
}

TEST_F(StartupTest, CommandLineSource) {
    // The files are written again for every case because startAfresh replaces the whole folder.
    const auto writeSources = [this] {
        writeVideo("clips/Holiday.AVI");
        writeVideo("clips/trip.mov");
        writeVideo("clips/other.mov");
        writeFile("clips/notes.txt", "x");
        // A .TMP argument is a list with CRLF line ends. Only its first line is opened, so
        // trip.mov loads and other.mov does not.
        writeFile("list.TMP",
                  (appDir() + "clips/trip.mov\r\n" + appDir() + "clips/other.mov\r\n").toUtf8());
        writeFile("empty.tmp", "");
        // An empty list, or one whose first line is blank, opens nothing and shows no message.
        writeFile("blank-first.tmp", ("\n" + appDir() + "clips/trip.mov\n").toUtf8());
    };
    // A file that is named but cannot be opened is reported, with why.
    struct Case {
        QString argument;
        QString opened;
        QString reason;
    };
    const Case cases[] = {
        {QString(), QString(), QString()},
        {"clips/Holiday.AVI", "clips/Holiday.AVI", QString()},
        {"\"clips/Holiday.AVI\"", "clips/Holiday.AVI", QString()},
        {"list.TMP", "clips/trip.mov", QString()},
        {"empty.tmp", QString(), QString()},
        {"blank-first.tmp", QString(), QString()},
        {"clips/missing.avi", QString(), "the file does not exist"},
        {"clips/notes.txt", QString(), "files of this type are not supported"},
        {"clips", QString(), "it is a folder"},
    };
    for (const auto& [argument, opened, reason] : cases) {
        startAfresh();
        writeSources();
        QString arg = argument;
        // The folder is inserted after an opening quote. For example, "\"clips/Holiday.AVI\""
        // becomes a quote, then appDir(), then clips/Holiday.AVI and the closing quote.
        if (!arg.isEmpty()) arg.insert(arg.startsWith('"') ? 1 : 0, appDir());
        createWindows(arg);
        EXPECT_EQ(MainForm->edtSource->text(), opened.isEmpty() ? QString() : appDir() + opened)
            << argument.toStdString();
        EXPECT_EQ(MainForm->SourceLoaded, !opened.isEmpty()) << argument.toStdString();
        const QString message = UnopenableMessage();
        EXPECT_EQ(message.isEmpty(), reason.isEmpty()) << argument.toStdString();
        if (!reason.isEmpty()) {
            // The message must name the file as given, for example missing.avi, or clips for the
            // folder case, and must also contain the reason.
            EXPECT_TRUE(message.contains(QFileInfo(argument).fileName())) << message.toStdString();
            EXPECT_TRUE(message.contains(reason)) << message.toStdString();
        }
    }
}

TEST_F(StartupTest, DropsOpenTheFirstSupportedExistingFileUnlessBusy) {
    writeVideo("a.mov");
    writeVideo("b.avi");
    writeFile("c.txt", "x");
    createWindows();
    // Only the first dropped name decides. c.txt is unsupported, so the a.mov that follows it is
    // not opened.
    MainForm->DropFiles({appDir() + "c.txt", appDir() + "a.mov"});
    EXPECT_FALSE(MainForm->SourceLoaded);
    EXPECT_TRUE(UnopenableMessage().contains("c.txt"));
    // Clears the records so that the next check sees only the message for missing.avi.
    MessageBoxSeam::Clear();
    MainForm->DropFiles({appDir() + "missing.avi"});
    EXPECT_FALSE(MainForm->SourceLoaded);
    EXPECT_TRUE(UnopenableMessage().contains("missing.avi"));

    MainForm->DropFiles({appDir() + "a.mov", appDir() + "b.avi", appDir() + "c.txt"});
    EXPECT_EQ(MainForm->edtSource->text(), appDir() + "a.mov");

    // A visible progress panel counts as busy, so the drop of b.avi is ignored and a.mov stays the
    // source.
    MainForm->panProgress->show();
    MainForm->DropFiles({appDir() + "b.avi"});
    EXPECT_EQ(MainForm->edtSource->text(), appDir() + "a.mov");
}

TEST_F(StartupTest, LongDroppedNamesArriveWhole) {
    // Builds a folder of 120 characters and a file name of 154, so the whole path is far longer
    // than either component.
    const QString name = QString(120, 'n') + "/" + QString(150, 'm') + ".avi";
    writeVideo(name);
    createWindows();
    MainForm->DropFiles({appDir() + name});
    EXPECT_EQ(MainForm->edtSource->text(), appDir() + name);
}
