/*
 * Tests how Preferences.ini in the application folder is read into the setting and main windows
 * and written back. Each test writes the file and profiles through PreferencesFixture and creates
 * the windows, which loads the [Main] section. It then checks the check boxes, output folder and
 * profile combo, or calls SavePreferences and compares the exact bytes. LoadPreferences takes a
 * section name, so the Load Default button reads [Default] by the same path. kSwitchKeys gives
 * each switch key with its fallback, and SwitchState reads the matching box. MessageBoxSeam
 * records the boxes shown, and a failed save throws EPlatformError.
 */
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <ostream>
#include <string>

#include "app/Main.h"
#include "app/Windows.h"
#include "platform/logic/PlatformError.h"
#include "platform/seams/MessageBox.h"
#include "prefs/Preferences.h"
#include "support/FileLimits.h"
#include "support/PreferencesFixture.h"

using Preferences = PreferencesFixture;

TEST_F(Preferences, NoFileReadsEveryDefault) {
    // With three profiles and no preferences file, every switch takes its fallback, the setting
    // window's folder is the application folder, and the first profile is selected.
    writeProfiles(3);
    createWindows();
    for (const TSwitchKey& entry : kSwitchKeys)
        EXPECT_EQ(SwitchState(entry), entry.fallback) << entry.key;
    EXPECT_EQ(SettingForm->edtOutputDir->text(), appDir());
    // Aptotic is off as shipped, so the main window waits for a source.
    EXPECT_EQ(MainForm->edtOutputDir->text(), "");
    EXPECT_EQ(MainForm->cmbProfile->currentIndex(), 0);
    EXPECT_EQ(AppVersion, "1.8");
    EXPECT_FALSE(QFile::exists(appDir() + "Preferences.ini")) << "reading must not create it";
}

TEST_F(Preferences, SwitchValuesInBothSections) {
    createWindows();
    struct Case {
        const char* text;
        int expected;  // 1 on, 0 off, -1 the key's fallback
    };
    // Numbers are parsed with hex and $ prefixes: 0x0 and $0 read as off, while any other number,
    // such as 2, " -1" or 0x1F, is on. Words like yes, true and off are not numbers and, like an
    // empty value, leave the key's fallback.
    const Case cases[] = {{"1", 1}, {"0", 0},  {"yes", -1}, {"true", -1}, {"0x0", 0}, {"2", 1},
                          {"", -1}, {"$0", 0}, {" -1", 1},  {"0x1F", 1},  {"off", -1}};
    for (const char* section : {"Main", "Default"}) {
        for (const TSwitchKey& entry : kSwitchKeys) {
            for (const Case& c : cases) {
                writePreferences(QByteArray("[") + section + "]\n" + entry.key + "=" + c.text +
                                 "\n");
                // Loading the one section directly applies its single key without recreating the
                // windows.
                LoadPreferences(section);
                // A case of -1 means the key's fallback, so one table serves keys whose fallback
                // is on and keys whose fallback is off.
                const bool expected = c.expected < 0 ? entry.fallback : c.expected == 1;
                EXPECT_EQ(SwitchState(entry), expected)
                    << section << " " << entry.key << "=\"" << c.text << "\"";
            }
        }
    }
}

TEST_F(Preferences, FixedOutputFolderFillsMainWindowOnlyWhenAptotic) {
    for (const bool aptotic : {true, false}) {
        SCOPED_TRACE(aptotic);
        // Both runs expect the setting window to show the stored folder; only Aptotic=1 also
        // copies it into the main window's field.
        writePreferences(QByteArray("[Main]\nAptotic=") + (aptotic ? "1" : "0") +
                         "\nOutput Dir=/srv/clips/\n");
        createWindows();
        EXPECT_EQ(SettingForm->edtOutputDir->text(), "/srv/clips/");
        EXPECT_EQ(MainForm->edtOutputDir->text(), aptotic ? "/srv/clips/" : "");
        // The second run needs new windows reading the new file.
        startAfresh();
    }
}

TEST_F(Preferences, ProfileIndexSelectsOnlyAnExistingEntry) {
    writeProfiles(3);
    createWindows();
    // With three profiles, 3, 99 and negative numbers clear the selection to -1, x yields 0, and
    // 0x1 selects index 1.
    const std::pair<const char*, int> cases[] = {{"0", 0},   {"2", 2},   {"3", -1}, {"99", -1},
                                                 {"-1", -1}, {"-7", -1}, {"x", 0},  {"0x1", 1}};
    for (const auto& [text, expected] : cases) {
        // Index 1 is chosen before each load, so a result of 0 or -1 shows that the load itself
        // set it.
        MainForm->cmbProfile->setCurrentIndex(1);
        writePreferences(QByteArray("[Main]\nProfile=") + text + "\n");
        LoadPreferences("Main");
        EXPECT_EQ(MainForm->cmbProfile->currentIndex(), expected) << "Profile=" << text;
    }
}

// The name wins while that profile exists, so that a profile added or
// removed since, which moves the others, does not change the choice.
TEST_F(Preferences, ProfileNameSelectsBeforeTheIndex) {
    writeProfiles(3);
    createWindows();
    const struct {
        const char* main;
        int expected;
    } cases[] = {
        {"Profile=0\nProfile Name=P2\n", 2},   {"Profile Name=P1\n", 1},
        {"Profile=2\nProfile Name=gone\n", 2},  // no longer listed: the index
        {"Profile=2\nProfile Name=p1\n", 2},    // names are file names: case counts
        {"Profile=2\nProfile Name=\n", 2},     {"Profile=5\nProfile Name=gone\n", -1},
    };
    // The name wins only when it matches a listed file name exactly. A missing, differently cased
    // or empty name falls back to the index, and an out-of-range index then clears the selection.
    for (const auto& c : cases) {
        MainForm->cmbProfile->setCurrentIndex(0);
        writePreferences(QByteArray("[Main]\n") + c.main);
        LoadPreferences("Main");
        EXPECT_EQ(MainForm->cmbProfile->currentIndex(), c.expected) << c.main;
    }
}

TEST_F(Preferences, AddedProfileDoesNotSwitchTheStoredChoice) {
    writeProfiles(3);
    createWindows();
    MainForm->cmbProfile->setCurrentIndex(1);
    SavePreferences();
    const QByteArray saved = preferences();
    startAfresh();
    writePreferences(saved);
    // The added profile A first sorts before the P profiles and moves P1 from index 1 to 2. The
    // stored name must still select P1.
    writeProfiles(3);
    writeFile("Profiles/A first.apf", "[Main]\n");
    createWindows();
    EXPECT_EQ(MainForm->cmbProfile->currentText(), "P1");
}

// A start that found no profiles must not forget which one was chosen.
TEST_F(Preferences, StoredNameSurvivesAStartWithoutProfiles) {
    writePreferences("[Main]\nProfile=1\nProfile Name=P2\n");
    // No profiles exist at this start, so nothing is selected, yet the save must still write back
    // the stored name.
    createWindows();
    SavePreferences();
    EXPECT_TRUE(preferences().contains("\nProfile Name=P2\n")) << preferences().toStdString();
    writeProfiles(3);
    // Destroying and recreating the windows reads the saved file again, as a new start would.
    DestroyApplicationWindows();
    CreateApplicationWindows();
    EXPECT_EQ(MainForm->cmbProfile->currentText(), "P2");
}

TEST_F(Preferences, LoadDefaultWithoutDefaultSectionGivesFallbacksAndMainProfile) {
    writeProfiles(3);
    writePreferences(
        "[Main]\nPreview=0\nOverwrite=0\nAptotic=0\nOutput Dir=/srv/\nAuto Open Dir=0\n"
        "Auto Exit=1\nAuto Turn Off=1\nProfile=2\n");
    createWindows();
    const QByteArray before = preferences();
    // Picking 0 first shows that Load Default puts back [Main]'s Profile=2 rather than keeping the
    // current pick.
    MainForm->cmbProfile->setCurrentIndex(0);
    SettingForm->btnDefaultClick();
    for (const TSwitchKey& entry : kSwitchKeys)
        EXPECT_EQ(SwitchState(entry), entry.fallback) << entry.key;
    EXPECT_EQ(SettingForm->edtOutputDir->text(), appDir());
    EXPECT_EQ(MainForm->cmbProfile->currentIndex(), 2);
    // The file is compared byte for byte with its state before, so the button only reads.
    EXPECT_EQ(preferences(), before) << "Load Default writes nothing";
}

TEST_F(Preferences, LoadDefaultReadsDefaultSectionButNeverItsProfile) {
    writeProfiles(3);
    // Every switch the other way than shipped.
    QByteArray defaults = "[Main]\nProfile=2\n\n[Default]\nOutput Dir=/srv/d/\nProfile=1\n";
    for (const TSwitchKey& entry : kSwitchKeys)
        defaults += QByteArray(entry.key) + (entry.fallback ? "=0\n" : "=1\n");
    writePreferences(defaults);
    createWindows();
    SettingForm->btnDefaultClick();
    for (const TSwitchKey& entry : kSwitchKeys)
        EXPECT_EQ(SwitchState(entry), !entry.fallback) << entry.key;
    EXPECT_EQ(SettingForm->edtOutputDir->text(), "/srv/d/");
    EXPECT_EQ(MainForm->cmbProfile->currentIndex(), 2);
}

TEST_F(Preferences, SaveWritesMainInOrderAndKeepsTheRest) {
    writeProfiles(3);
    // The existing Version line must be kept in place, and [Default] must be kept untouched after
    // [Main].
    writePreferences("[Main]\nVersion=2.0 beta\n\n[Default]\nOverwrite=0\n");
    createWindows();
    SettingForm->chkPreview->setChecked(true);
    SettingForm->chkOverwrite->setChecked(false);
    // chkoutputdir is the box saved under the Aptotic key.
    SettingForm->chkoutputdir->setChecked(true);
    SettingForm->edtOutputDir->setText("/srv/out/");
    SettingForm->chkOpenDir->setChecked(false);
    SettingForm->chkExit->setChecked(true);
    SettingForm->chkTurnoff->setChecked(false);
    MainForm->cmbProfile->setCurrentIndex(1);
    SavePreferences();
    // The expected bytes fix the key order within [Main]: Version, the switches, Output Dir,
    // Profile, then Profile Name.
    EXPECT_EQ(preferences(),
              "[Main]\nVersion=2.0 beta\nPreview=1\nOverwrite=0\nAptotic=1\n"
              "Output Dir=/srv/out/\nAuto Open Dir=0\nAuto Exit=1\nAuto Turn Off=0\nProfile=1\n"
              "Profile Name=P1\n\n[Default]\nOverwrite=0\n");
}

TEST_F(Preferences, SavingTwiceGivesTheSameBytes) {
    writeProfiles(2);
    createWindows();
    SavePreferences();
    const QByteArray first = preferences();
    // A save with no earlier file writes no Version line; [Main] starts with Preview=1.
    EXPECT_TRUE(first.startsWith("[Main]\nPreview=1\n")) << first.toStdString();
    SavePreferences();
    EXPECT_EQ(preferences(), first);
    // And what was saved reads back as the same states.
    LoadPreferences("Main");
    SavePreferences();
    EXPECT_EQ(preferences(), first);
}

TEST_F(Preferences, NoSelectionIsSavedAsMinusOne) {
    createWindows();  // an empty catalogue: nothing can be selected
    SavePreferences();
    EXPECT_FALSE(preferences().contains("Profile Name")) << preferences().toStdString();
    // With nothing selected the index is saved as -1 and the name line is left out.
    EXPECT_TRUE(preferences().endsWith("\nProfile=-1\n")) << preferences().toStdString();
}

TEST_F(Preferences, SaveToReadOnlyFileRaisesAndWritesNothing) {
    writePreferences("[Main]\nOverwrite=1\n");
    createWindows();
    // The file becomes read-only only after it was loaded, so the failure is in the write.
    makePreferencesReadOnly();
    SettingForm->chkOverwrite->setChecked(false);
    try {
        SavePreferences();
        ADD_FAILURE() << "the save went through";
    } catch (const EPlatformError& error) {
        EXPECT_EQ(error.message(), unableToWrite());
    }
    // A failed save must leave the old bytes, including Overwrite=1 that the box no longer shows.
    EXPECT_EQ(preferences(), "[Main]\nOverwrite=1\n");
}

// Closing the main window saves even without OK in the setting window, including typed text and
// the combo's index, and shows no box when the write succeeds.
TEST_F(Preferences, ClosingMainWindowSavesStatesChangedWithoutOK) {
    writeProfiles(3);
    createWindows();
    MainForm->show();
    SettingForm->chkExit->setChecked(true);
    SettingForm->edtOutputDir->setText("/home/u/typed/");
    MainForm->cmbProfile->setCurrentIndex(2);
    MainForm->close();
    const QByteArray saved = preferences();
    EXPECT_TRUE(saved.contains("\nAuto Exit=1\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("\nOutput Dir=/home/u/typed/\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("\nProfile=2\n")) << saved.toStdString();
    EXPECT_TRUE(MessageBoxSeam::ShownBoxes().isEmpty());
}

// On close, a failed write shows exactly one error box, the window still hides, and the file keeps
// its bytes.
TEST_F(Preferences, ClosingMainWindowWithReadOnlyFileShowsErrorAndStillCloses) {
    writePreferences("[Main]\nAuto Exit=0\n");
    createWindows();
    MainForm->show();
    makePreferencesReadOnly();
    MainForm->close();
    EXPECT_FALSE(MainForm->isVisible());
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1);
    EXPECT_EQ(MessageBoxSeam::ShownBoxes()[0].kind, TMessageKind::Error);
    EXPECT_EQ(MessageBoxSeam::ShownBoxes()[0].text, unableToWrite());
    EXPECT_EQ(preferences(), "[Main]\nAuto Exit=0\n");
}

namespace {

// name labels the instance in gtest output; contents is the whole file written before start-up.
struct UnexpectedFileCase {
    std::string name;
    QByteArray contents;
};

// gtest prints the case by its name instead of dumping the file bytes.
void PrintTo(const UnexpectedFileCase& c, std::ostream* os) {
    *os << c.name;
}

class UnexpectedPreferences : public PreferencesFixture,
                              public ::testing::WithParamInterface<UnexpectedFileCase> {};

}  // namespace

// Overwriting output files without asking, or sending every clip to one
// fixed folder, is never switched on by a file the program cannot follow.
TEST_P(UnexpectedPreferences, NeverTurnOnOverwriteOrAptotic) {
    // Every malformed file must leave overwrite, aptotic, auto exit and auto turn off unchecked.
    writePreferences(GetParam().contents);
    createWindows();
    EXPECT_FALSE(SettingForm->chkOverwrite->isChecked());
    EXPECT_FALSE(SettingForm->chkoutputdir->isChecked());
    EXPECT_FALSE(SettingForm->chkExit->isChecked());
    EXPECT_FALSE(SettingForm->chkTurnoff->isChecked());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnexpectedPreferences,
    ::testing::Values(UnexpectedFileCase{"CrOnlyLineEnds",
                                         "[Main]\rVersion=1.8\rOverwrite=0\rAptotic=0\r"},
                      UnexpectedFileCase{"KeysMissing", "[Main]\nVersion=1.8\nProfile=0\n"},
                      UnexpectedFileCase{"Empty", ""},
                      UnexpectedFileCase{"Binary", QByteArray("\0\xff\xfe[Main\x01", 8)}),
    [](const ::testing::TestParamInfo<UnexpectedFileCase>& info) { return info.param.name; });

TEST_F(Preferences, MissingKeysTakeTheInstalledFilesFactoryValues) {
    // Keys missing from [Main] come from [Default]: Overwrite=1 checks the box and Auto Open Dir=0
    // clears it, while Preview, in neither section, takes its fallback of on.
    writePreferences("[Main]\nProfile=0\n\n[Default]\nOverwrite=1\nAuto Open Dir=0\n");
    createWindows();
    EXPECT_TRUE(SettingForm->chkOverwrite->isChecked());
    EXPECT_FALSE(SettingForm->chkOpenDir->isChecked());
    EXPECT_TRUE(SettingForm->chkPreview->isChecked());
}

TEST_F(Preferences, FolderThatIsNotUtf8IsSavedAsItWas) {
    // The \xe9 byte makes the path invalid UTF-8; it must be written back byte for byte, not
    // re-encoded.
    const QByteArray folder = "/srv/Vid\xe9os/";
    writePreferences("[Main]\nAptotic=1\nOutput Dir=" + folder + "\n");
    createWindows();
    SavePreferences();
    EXPECT_TRUE(preferences().contains("\nOutput Dir=" + folder + "\n"))
        << preferences().toStdString();
}

TEST_F(Preferences, HugeFileStartsWithTheShippedValuesSaysSoAndIsKept) {
    QByteArray huge = "[Main]\nOverwrite=1\n";
    // 50 MiB of padding puts the file over the read limit, so Overwrite=1 at its top is never
    // applied.
    huge += QByteArray(50 * 1024 * 1024, 'x');
    writePreferences(huge);
    createWindows();
    EXPECT_FALSE(SettingForm->chkOverwrite->isChecked());
    // Events are processed first, so a box posted for later is counted too.
    QCoreApplication::processEvents();
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1);
    EXPECT_TRUE(MessageBoxSeam::ShownBoxes()[0].text.startsWith("Unable to read " + appDir() +
                                                                "Preferences.ini"))
        << MessageBoxSeam::ShownBoxes()[0].text.toStdString();
    // A save refuses rather than replacing the unread file, which keeps its full size.
    EXPECT_THROW(SavePreferences(), EPlatformError);
    EXPECT_EQ(preferences().size(), huge.size());
}

TEST_F(Preferences, ProfileFolderThatCannotBeListedSaysSoAndKeepsTheStoredChoice) {
    writeProfiles(3);
    writePreferences("[Main]\nProfile=2\n");
    // With read removed and only write and execute left, the Profiles folder cannot be listed.
    QFile::setPermissions(appDir() + "Profiles", QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    WithoutReadOverride([&] {
        // Start-up and save run inside WithoutReadOverride, so the missing read permission takes
        // effect; the combo stays empty.
        createWindows();
        EXPECT_EQ(MainForm->cmbProfile->count(), 0);
        SavePreferences();
    });
    // Read permission is given back before the checks.
    QFile::setPermissions(appDir() + "Profiles",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_FALSE(MessageBoxSeam::ShownBoxes().isEmpty());
    EXPECT_EQ(MessageBoxSeam::ShownBoxes()[0].text,
              "Unable to list the folder " + appDir() + "Profiles/");
    // The save keeps the stored Profile=2 although nothing could be selected.
    EXPECT_TRUE(preferences().contains("\nProfile=2\n")) << preferences().toStdString();
}
