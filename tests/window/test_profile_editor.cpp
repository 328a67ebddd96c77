/*
 * Tests the profile editor window, opSettingForm of type TopSettingForm. It covers the fixed
 * layout, how its profile list follows the main window's, when its rows reload from file, and what
 * OK, Cancel, Escape, the title-bar close and Save as write. It also covers the three collapsible
 * value-list grids and the size dialog that the Video Size row opens. The ProfileEditor fixture
 * writes two profiles, example and other, creates the windows and shows the main window. Its
 * helpers read or set a row's shown text by group and row name, and pick in either combo as a user
 * would. File effects are read back with TIniFile, and dialog answers and boxes go through
 * FileDialogSeam and MessageBoxSeam.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include "app/Main.h"
#include "app/Windows.h"
#include "platform/logic/IniFile.h"
#include "platform/seams/FileDialogs.h"
#include "platform/seams/MessageBox.h"
#include "platform/system/AppGlobals.h"
#include "platform/widgets/ValueListEditor.h"
#include "prefs/Preferences.h"
#include "prefs/Settings.h"
#include "profiles/CustomSize.h"
#include "profiles/OptionAssembly.h"
#include "support/ProfileFixture.h"

namespace {

// Gives an empty string when the file cannot be opened, so a deleted profile never equals its old
// text.
QString ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// -1 when the row section or its Index key is absent.
qint32 StoredIndex(const QString& path, const QString& row) {
    return TIniFile(path).ReadInteger(row, "Index", -1);
}

// Builds from the editor's current profile and the rows' shown text, as a job would.
QString Options(const QString& path) {
    QString options;
    BuildEncoderOptions(path, opSettingForm->Profile(), options);
    return options;
}

// A second profile, to tell which one the rows came from.
const QByteArray kOtherProfile = R"([Main]
Type=mkv
Para=2
0=Video Size
1=Bit Rate
[Video Size]
Sort=1
Caption=Original Size,Custom Size,
Value=,,
Index=0
cmd=-s
[Bit Rate]
Sort=2
List=0
Caption=64k
Value=64k
cmd=-b:a
)";

}  // namespace

// The editor over two profiles, "example" (selected in the main window) and
// "other", after the main window's first show.
class ProfileEditor : public ProfileFixture {
protected:
    // Both files are written before the windows are created, so both are listed, with example
    // first.
    void SetUp() override {
        ProfileFixture::SetUp();
        example = writeProfile("example", kExampleProfile);
        other = writeProfile("other", kOtherProfile);
        createWindows();
        MainForm->show();
    }

    static QString shown(TRowGroup group, const QString& row) {
        return opSettingForm->ShownValue(group, row);
    }
    static void put(TRowGroup group, const QString& row, const QString& text) {
        opSettingForm->SetShownValue(group, row, text);
    }
    // setCurrentIndex does not emit activated, so it is emitted by hand to run the handlers that a
    // user's pick would run.
    static void selectInEditor(int index) {
        opSettingForm->cmbProfile->setCurrentIndex(index);
        emit opSettingForm->cmbProfile->activated(index);
    }
    static void selectInMainWindow(int index) {
        MainForm->cmbProfile->setCurrentIndex(index);
        emit MainForm->cmbProfile->activated(index);
    }

    // Paths of the two profile files in the Profiles folder.
    QString example;
    QString other;
};

TEST_F(ProfileEditor, Layout) {
    // The fixed pixel sizes and positions below are the ones the layout font is measured for.
    const TopSettingForm* form = opSettingForm;
    EXPECT_EQ(form->windowTitle(), "Profile");
    EXPECT_EQ(form->size(), QSize(391, 472));
    EXPECT_FALSE(form->cmbProfile->isEditable());
    EXPECT_EQ(form->cmbProfile->pos(), QPoint(8, 7));
    EXPECT_EQ(form->cmbProfile->width(), 283);
    EXPECT_EQ(form->btnSaveAs->text(), "&Save as...");
    EXPECT_EQ(form->btnSaveAs->geometry(), QRect(298, 4, 75, 25));
    EXPECT_EQ(form->ScrollBox1->geometry(), QRect(8, 36, 366, 373));
    EXPECT_EQ(form->Button1->text(), "&OK");
    EXPECT_EQ(form->Button1->geometry(), QRect(216, 432, 75, 25));
    EXPECT_EQ(form->Button2->text(), "&Cancel");
    EXPECT_EQ(form->Button2->geometry(), QRect(304, 432, 75, 25));
    const struct {
        QLabel* header;
        QPushButton* button;
        TValueListEditor* grid;
        const char* caption;
    } groups[] = {{form->panVideo, form->btnVideo, form->vleVideo, "      Video"},
                  {form->panAudio, form->btnAudio, form->vleAudio, "      Audio"},
                  {form->panAdvanced, form->btnAdvanced, form->vleAdvanced, "      Advanced"}};
    int top = 0;
    for (const auto& g : groups) {
        SCOPED_TRACE(g.caption);
        EXPECT_EQ(g.header->text(), g.caption);
        EXPECT_TRUE(g.header->font().bold());
        EXPECT_EQ(g.header->height(), 18);
        EXPECT_EQ(g.header->y(), top);
        // The pixel near the right edge at mid height, 9 of the header's 18, must be the palette's
        // Dark colour, so the header is filled with it.
        EXPECT_EQ(g.header->grab().toImage().pixel(g.header->width() - 2, 9),
                  g.header->palette().color(QPalette::Dark).rgb());
        EXPECT_EQ(g.button->text(), "-");
        EXPECT_EQ(g.button->geometry(), QRect(5, 3, 12, 12));
        EXPECT_EQ(g.grid->frameShape(), QFrame::NoFrame);
        EXPECT_FALSE(g.grid->horizontalHeader()->isVisible());
        EXPECT_EQ(g.grid->columnWidth(0), 160);
        EXPECT_EQ(g.grid->rowHeight(0), 18);
        EXPECT_EQ(g.grid->width(), g.header->width());
        // QRect::bottom is the grid's last pixel row, so +1 makes the next header start right
        // below it, with no gap.
        top = g.grid->geometry().bottom() + 1;
    }
    // The key column keeps its width; the value column takes the rest.
    opSettingForm->show();
    // Widening the grid to 500 keeps the key column at 160 and gives the value column the
    // remaining 340.
    opSettingForm->vleVideo->resize(500, opSettingForm->vleVideo->height());
    EXPECT_EQ(opSettingForm->vleVideo->columnWidth(0), 160);
    EXPECT_EQ(opSettingForm->vleVideo->columnWidth(1), 340);
}

// Fresh windows give the editor the same two names as the main list, but no selection of its own
// (-1), and it stays hidden.
TEST_F(ProfileEditor, CreatedWithACopyOfTheMainListAndNoSelectionOfItsOwn) {
    DestroyApplicationWindows();
    createWindows();
    EXPECT_EQ(opSettingForm->cmbProfile->count(), 2);
    EXPECT_EQ(opSettingForm->cmbProfile->itemText(0), "example");
    EXPECT_EQ(opSettingForm->cmbProfile->itemText(1), "other");
    EXPECT_EQ(opSettingForm->cmbProfile->currentIndex(), -1);
    EXPECT_FALSE(opSettingForm->isVisible());
}

// The editor's list follows every change of the main window's selection,
// so after start-up it already names the main window's profile.
TEST_F(ProfileEditor, DetailRightAfterStartUpShowsTheMainWindowsProfile) {
    // BitBtn1 on the main window opens the editor.
    MainForm->BitBtn1->click();
    EXPECT_TRUE(opSettingForm->isVisible());
    EXPECT_EQ(opSettingForm->cmbProfile->currentText(), "example");
    EXPECT_EQ(shown(TRowGroup::Video, "Bit Rate"), "800k");
}

TEST_F(ProfileEditor, DetailLoadsOnlyWhenTheSelectionsDiffer) {
    // Reopening with the same profile does not reload, so the typed text survives the close.
    MainForm->BitBtn1->click();
    put(TRowGroup::Video, "Bit Rate", "kept");
    opSettingForm->close();
    MainForm->BitBtn1->click();
    EXPECT_EQ(shown(TRowGroup::Video, "Bit Rate"), "kept");

    // Picking other in the editor loads its rows and sets the output extension from its Type, mkv.
    selectInEditor(1);
    EXPECT_EQ(OutputExtension, ".mkv");
    put(TRowGroup::Audio, "Bit Rate", "dropped");
    // Reopening from the main window reselects example and reloads its rows and its .mp4
    // extension; the Audio edit made for other is dropped.
    MainForm->BitBtn1->click();
    EXPECT_EQ(opSettingForm->cmbProfile->currentIndex(), 0);
    EXPECT_EQ(shown(TRowGroup::Video, "Bit Rate"), "800k");
    EXPECT_EQ(OutputExtension, ".mp4");
}

TEST_F(ProfileEditor, OkAfterTheMainWindowChangedItsSelectionWritesTheRowsOwnFile) {
    MainForm->BitBtn1->click();
    // The open editor follows the main window's pick and loads other's rows. The Audio Bit Rate
    // row edited is other's, so OK writes there and leaves example byte for byte.
    selectInMainWindow(1);
    put(TRowGroup::Audio, "Bit Rate", "96k");
    opSettingForm->Button1->click();
    EXPECT_EQ(ReadAll(example), kExampleProfile);
    EXPECT_EQ(TIniFile(other).ReadString("Bit Rate", "Caption", ""), "96k");
}

TEST_F(ProfileEditor, OkSavesAndHides) {
    MainForm->BitBtn1->click();
    put(TRowGroup::Video, "Bit Rate", "1500k");
    put(TRowGroup::Audio, "Channels", "Mono");
    opSettingForm->Button1->click();
    EXPECT_FALSE(opSettingForm->isVisible());
    EXPECT_EQ(TIniFile(example).ReadString("Bit Rate", "Value", ""), "1500k");
    // The Channels pick of Mono is stored as its Index 0 in the row's section.
    EXPECT_EQ(StoredIndex(example, "Channels"), 0);
}

TEST_F(ProfileEditor, CancelHidesAndRestoresTheFilesText) {
    MainForm->BitBtn1->click();
    put(TRowGroup::Video, "Bit Rate", "typed");
    opSettingForm->Button2->click();
    EXPECT_FALSE(opSettingForm->isVisible());
    // Cancel reloads the shown text from the file and writes nothing.
    EXPECT_EQ(shown(TRowGroup::Video, "Bit Rate"), "800k");
    EXPECT_EQ(ReadAll(example), kExampleProfile);
}

TEST_F(ProfileEditor, EscapeCancels) {
    MainForm->BitBtn1->click();
    put(TRowGroup::Video, "Bit Rate", "typed");
    // The key goes to the OK button, yet it still cancels instead of saving.
    QTest::keyClick(opSettingForm->Button1, Qt::Key_Escape);
    EXPECT_FALSE(opSettingForm->isVisible());
    EXPECT_EQ(shown(TRowGroup::Video, "Bit Rate"), "800k");
    EXPECT_EQ(ReadAll(example), kExampleProfile);
}

TEST_F(ProfileEditor, TitleBarButtonOnlyHides) {
    MainForm->BitBtn1->click();
    put(TRowGroup::Video, "Bit Rate", "typed");
    opSettingForm->close();
    EXPECT_FALSE(opSettingForm->isVisible());
    // The typed text stays in the rows, so the next option string sends -b typed, though the file
    // is unchanged.
    EXPECT_EQ(Options(example), " -vcodec mpeg4 -b typed -ac 2 -deinterlace ");
    EXPECT_EQ(ReadAll(example), kExampleProfile);
}

TEST_F(ProfileEditor, WithoutSelectionOrFileNothingIsWritten) {
    // With no profile selected, neither Save as nor OK creates a file, not even one named only
    // .apf.
    opSettingForm->cmbProfile->setCurrentIndex(-1);
    opSettingForm->show();
    FileDialogSeam::QueueAnswer(appDir() + "Profiles/new.apf");
    opSettingForm->btnSaveAs->click();
    EXPECT_FALSE(QFile::exists(appDir() + "Profiles/new.apf"));
    EXPECT_FALSE(QFile::exists(appDir() + "Profiles/.apf"));
    opSettingForm->Button1->click();
    EXPECT_FALSE(QFile::exists(appDir() + "Profiles/.apf"));
    EXPECT_FALSE(opSettingForm->isVisible());

    MainForm->BitBtn1->click();
    // Once the selected profile's file is deleted, OK hides the editor without recreating the file
    // and shows no box.
    ASSERT_TRUE(QFile::remove(example));
    opSettingForm->Button1->click();
    EXPECT_FALSE(QFile::exists(example));  // a save into a missing file creates none
    EXPECT_FALSE(opSettingForm->isVisible());
    EXPECT_TRUE(MessageBoxSeam::ShownBoxes().isEmpty());
}

struct GuardedSaveCase {
    const char* name;
    bool saveAs;
};

void PrintTo(const GuardedSaveCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileEditorGuardedSave : public ProfileEditor,
                                 public ::testing::WithParamInterface<GuardedSaveCase> {};

// Video Size goes through a custom 640x480, then Custom Size, then 352x288. Whether saved by OK,
// with the file's Index first set to 2, or by Save as into a copy, the file stores Index 0. The
// row and the option string keep 352x288.
TEST_P(ProfileEditorGuardedSave, FileKeepsOriginalSizeWhileTheRowKeepsTheCustomSize) {
    MainForm->BitBtn1->click();
    put(TRowGroup::Video, "Video Size", "640x480");
    opSettingForm->SetShownValue(TRowGroup::Video, "Video Size", "Custom Size");
    put(TRowGroup::Video, "Video Size", "352x288");
    QString written = example;
    if (GetParam().saveAs) {
        written = appDir() + "Profiles/copy.apf";
        FileDialogSeam::QueueAnswer(written);
        opSettingForm->btnSaveAs->click();
    } else {
        TIniFile(example).WriteInteger("Video Size", "Index", 2);
        opSettingForm->Button1->click();
    }
    EXPECT_EQ(StoredIndex(written, "Video Size"), 0);
    EXPECT_EQ(shown(TRowGroup::Video, "Video Size"), "352x288");
    EXPECT_EQ(Options(example), " -vcodec mpeg4 -s 352x288 -b 800k -ac 2 -deinterlace ");
}

INSTANTIATE_TEST_SUITE_P(Buttons, ProfileEditorGuardedSave,
                         ::testing::Values(GuardedSaveCase{"Ok", false},
                                           GuardedSaveCase{"SaveAs", true}),
                         [](const ::testing::TestParamInfo<GuardedSaveCase>& info) {
                             return std::string(info.param.name);
                         });

// Save as asks through a save dialog owned by the editor, filtered to .apf and opened on the
// Profiles folder. An answer without an extension is written as Mine.apf, the source file is
// untouched, and the editor stays open.
TEST_F(ProfileEditor, SaveAsAsksForAnApfFileInTheProfileFolder) {
    MainForm->BitBtn1->click();
    put(TRowGroup::Video, "Bit Rate", "999k");
    FileDialogSeam::QueueAnswer(appDir() + "Profiles/Mine");
    opSettingForm->btnSaveAs->click();
    ASSERT_EQ(FileDialogSeam::ShownDialogs().size(), 1);
    const FileDialogSeam::Shown dialog = FileDialogSeam::ShownDialogs().first();
    EXPECT_EQ(dialog.kind, FileDialogSeam::Kind::Save);
    EXPECT_EQ(dialog.owner, opSettingForm);
    EXPECT_EQ(dialog.filter, "Profiles (*.apf)|*.apf");
    EXPECT_EQ(dialog.folder, AppDir + "Profiles/");
    EXPECT_EQ(TIniFile(appDir() + "Profiles/Mine.apf").ReadString("Bit Rate", "Caption", ""),
              "999k");
    EXPECT_EQ(ReadAll(example), kExampleProfile);
    EXPECT_TRUE(opSettingForm->isVisible());

    // Cancel stores nothing; the next start lists the new profile too.
    opSettingForm->btnSaveAs->click();
    // The second click shows a second dialog and writes nothing more.
    EXPECT_EQ(FileDialogSeam::ShownDialogs().size(), 2);
    DestroyApplicationWindows();
    CreateApplicationWindows();
    // After a restart, Mine sorts between example and other, at index 1 in both lists.
    EXPECT_EQ(MainForm->cmbProfile->findText("Mine"), 1);
    EXPECT_EQ(opSettingForm->cmbProfile->findText("Mine"), 1);
}

// Both lists list the new profile at once and name it, so that OK writes
// into the new file and never over the one it was made from.
TEST_F(ProfileEditor, SaveAsListsAndSelectsTheNewProfileInBothLists) {
    MainForm->BitBtn1->click();
    put(TRowGroup::Video, "Video Size", "352x288");
    FileDialogSeam::QueueAnswer(appDir() + "Profiles/Mine");
    opSettingForm->btnSaveAs->click();
    const QStringList listed = {"example", "Mine", "other"};
    // Both combos must list the names in the same sorted order and select Mine.
    for (const QComboBox* list : {MainForm->cmbProfile, opSettingForm->cmbProfile}) {
        QStringList names;
        for (int i = 0; i < list->count(); ++i) names.append(list->itemText(i));
        EXPECT_EQ(names, listed);
        EXPECT_EQ(list->currentText(), "Mine");
    }
    // Nothing was loaded: the rows go on showing what the user chose.
    EXPECT_EQ(shown(TRowGroup::Video, "Video Size"), "352x288");

    put(TRowGroup::Video, "Bit Rate", "1k");
    opSettingForm->Button1->click();
    EXPECT_EQ(TIniFile(appDir() + "Profiles/Mine.apf").ReadString("Bit Rate", "Caption", ""), "1k");
    EXPECT_EQ(ReadAll(example), kExampleProfile);
}

// A new profile moves the others in the list; the stored choice is found
// again by its name, not by the position it had.
TEST_F(ProfileEditor, StoredChoiceSurvivesANewProfileBeforeIt) {
    // Saving preferences first stores example by name. A mine then sorts first and moves example
    // to index 1, and Cancel in the settings window must still select example.
    SavePreferences();
    MainForm->BitBtn1->click();
    FileDialogSeam::QueueAnswer(appDir() + "Profiles/A mine");
    opSettingForm->btnSaveAs->click();
    ASSERT_EQ(MainForm->cmbProfile->itemText(0), "A mine");
    SettingForm->show();
    SettingForm->btnCancel->click();
    EXPECT_EQ(MainForm->cmbProfile->currentText(), "example");
}

// A file saved outside the Profiles folder is written but not listed, so neither selection moves
// and the main list keeps its two names.
TEST_F(ProfileEditor, SaveAsOutsideTheProfileFolderKeepsBothSelections) {
    MainForm->BitBtn1->click();
    selectInEditor(1);
    FileDialogSeam::QueueAnswer(appDir() + "elsewhere.apf");
    opSettingForm->btnSaveAs->click();
    EXPECT_EQ(TIniFile(appDir() + "elsewhere.apf").ReadString("Main", "Type", ""), "mkv");
    EXPECT_EQ(MainForm->cmbProfile->currentText(), "example");
    EXPECT_EQ(opSettingForm->cmbProfile->currentText(), "other");
    EXPECT_EQ(MainForm->cmbProfile->count(), 2);
}

struct SaveAsNameCase {
    const char* name;
    const char* answer;   // what the save dialog returns, in the profile folder
    const char* written;  // the file written there
    const char* listed;   // the name both lists show and select
};

void PrintTo(const SaveAsNameCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileEditorSaveAsName : public ProfileEditor,
                                public ::testing::WithParamInterface<SaveAsNameCase> {};

// A name with a dot of its own would otherwise be written without ".apf"
// and never be listed.
TEST_P(ProfileEditorSaveAsName, AlwaysWritesAnApfFile) {
    // The sorted folder listing must hold exactly the two profiles plus the written file.
    // Overwriting example.apf adds nothing. .apf is added unless the name already ends in
    // lower-case .apf, so Mine.APF becomes Mine.APF.apf.
    const SaveAsNameCase& c = GetParam();
    MainForm->BitBtn1->click();
    FileDialogSeam::QueueAnswer(appDir() + "Profiles/" + c.answer);
    opSettingForm->btnSaveAs->click();
    QStringList files = QDir(appDir() + "Profiles").entryList(QDir::Files);
    QStringList expected = {"example.apf", "other.apf"};
    if (!expected.contains(c.written)) expected.append(c.written);
    files.sort();
    expected.sort();
    EXPECT_EQ(files, expected);
    EXPECT_EQ(MainForm->cmbProfile->currentText(), c.listed);
    EXPECT_EQ(opSettingForm->cmbProfile->currentText(), c.listed);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ProfileEditorSaveAsName,
    ::testing::Values(SaveAsNameCase{"NoExtension", "Mine", "Mine.apf", "Mine"},
                      SaveAsNameCase{"DotInTheName", "MP4 H.264 Very High",
                                     "MP4 H.264 Very High.apf", "MP4 H.264 Very High"},
                      SaveAsNameCase{"ApfExtension", "Mine.apf", "Mine.apf", "Mine"},
                      SaveAsNameCase{"TrailingDot", "ends in dot.", "ends in dot..apf",
                                     "ends in dot."},
                      SaveAsNameCase{"OtherCaseExtension", "Mine.APF", "Mine.APF.apf", "Mine.APF"},
                      SaveAsNameCase{"OverTheSource", "example.apf", "example.apf", "example"}),
    [](const ::testing::TestParamInfo<SaveAsNameCase>& info) {
        return std::string(info.param.name);
    });

// A failed write is reported and the window stays; what the next job sends
// does not change with it.
TEST_F(ProfileEditor, FailedWritesAreReportedAndTheWindowStays) {
    MainForm->BitBtn1->click();
    put(TRowGroup::Video, "Video Size", "352x288");
    put(TRowGroup::Video, "Bit Rate", "typed");
    // Making the profile read-only makes OK's write fail. One box names the file, the editor stays
    // open, and the rows keep their text.
    ASSERT_TRUE(QFile::setPermissions(example, QFile::ReadOwner));
    opSettingForm->Button1->click();
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1);
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().first().text, "Unable to write to " + example);
    EXPECT_TRUE(opSettingForm->isVisible());
    EXPECT_EQ(shown(TRowGroup::Video, "Video Size"), "352x288");

    // A folder that is not there stops even a privileged user.
    const QString missing = appDir() + "no such folder/";
    FileDialogSeam::QueueAnswer(missing + "new.apf");
    opSettingForm->btnSaveAs->click();
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 2);
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().last().text,
              "Unable to write to " + missing + "new.apf");
    EXPECT_TRUE(opSettingForm->isVisible());
    EXPECT_EQ(shown(TRowGroup::Video, "Video Size"), "352x288");
}

// Member pointers let one test run against each group's grid and toggle button; exampleRows is
// that group's row count in the example profile.
struct GroupCase {
    const char* name;
    TValueListEditor* TopSettingForm::*grid;
    QPushButton* TopSettingForm::*button;
    int exampleRows;
};

void PrintTo(const GroupCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileEditorGroups : public ProfileEditor,
                            public ::testing::WithParamInterface<GroupCase> {};

TEST_P(ProfileEditorGroups, CollapseExpandAndLoadHeights) {
    TValueListEditor* grid = opSettingForm->*GetParam().grid;
    QPushButton* button = opSettingForm->*GetParam().button;
    const int rows = GetParam().exampleRows;
    // Each row is 18 pixels at load, so the Video group's 3 rows make 54.
    EXPECT_EQ(grid->height(), rows * 18);
    button->click();
    EXPECT_EQ(grid->height(), 1);
    EXPECT_EQ(button->text(), "+");
    button->click();
    // Expanding gives rows*17 + rows + 1, which for Video's 3 rows is 55, one pixel more than at
    // load.
    EXPECT_EQ(grid->height(), rows * 17 + rows + 1);
    EXPECT_EQ(button->text(), "-");

    // A load shows the rows again and leaves the button as it was.
    button->click();
    // Loading other while collapsed shows its rows at 18 each again, but the button keeps its +.
    // The next click then only changes the button and adds one pixel.
    selectInEditor(1);
    const int otherRows = qMax(1, grid->RowCount());  // an empty group shows one row
    EXPECT_EQ(grid->height(), otherRows * 18);
    EXPECT_EQ(button->text(), "+");
    button->click();
    EXPECT_EQ(grid->height(), otherRows * 18 + 1);
    EXPECT_EQ(button->text(), "-");
}

INSTANTIATE_TEST_SUITE_P(
    Each, ProfileEditorGroups,
    ::testing::Values(GroupCase{"Video", &TopSettingForm::vleVideo, &TopSettingForm::btnVideo, 3},
                      GroupCase{"Audio", &TopSettingForm::vleAudio, &TopSettingForm::btnAudio, 2},
                      GroupCase{"Advanced", &TopSettingForm::vleAdvanced,
                                &TopSettingForm::btnAdvanced, 1}),
    [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

// cursorRow is where the cursor stands, rowToSet the row whose value is set, value the text set,
// and opens whether the size dialog must appear.
struct WatchCase {
    const char* name;
    const char* cursorRow;
    const char* rowToSet;
    const char* value;
    bool opens;
};

void PrintTo(const WatchCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileEditorWatch : public ProfileEditor, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(ProfileEditorWatch, CustomSizeInTheVideoSizeRowOpensTheSizeDialog) {
    const WatchCase& c = GetParam();
    // A seventh row, Other Size, gets its own Custom Size caption, showing that only the Video
    // Size row opens the dialog; Para=6 becomes Para=7 to list it.
    writeProfile("example", QByteArray(kExampleProfile)
                                .replace("Para=6", "Para=7\n6=Other Size")
                                .append("[Other Size]\nSort=1\nCaption=Custom Size,Small,\n"
                                        "Value=,1,\ncmd=-x\n"));
    // Reselecting in the main window reloads the rewritten file.
    selectInMainWindow(0);
    MainForm->BitBtn1->click();
    TValueListEditor* grid = opSettingForm->vleVideo;
    grid->setCurrentCell(grid->FindRow(c.cursorRow), 1);
    grid->SetValue(grid->FindRow(c.rowToSet), c.value);
    EXPECT_EQ(SizeForm->isVisible(), c.opens);
    // While the size dialog is open, the main window is disabled.
    EXPECT_EQ(MainForm->isEnabled(), !c.opens);
}

// The dialog opens only when the cursor stands on Video Size and that row is set to exactly Custom
// Size; case counts.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileEditorWatch,
    ::testing::Values(
        WatchCase{"PickedInVideoSize", "Video Size", "Video Size", "Custom Size", true},
        WatchCase{"OtherCase", "Video Size", "Video Size", "custom size", false},
        WatchCase{"OtherCaption", "Video Size", "Video Size", "640x480", false},
        WatchCase{"RowOfAnotherName", "Other Size", "Other Size", "Custom Size", false},
        WatchCase{"CursorElsewhere", "Bit Rate", "Video Size", "Custom Size", false}),
    [](const ::testing::TestParamInfo<WatchCase>& info) { return std::string(info.param.name); });

TEST_F(ProfileEditor, PickingCustomSizeFromTheListOpensTheDialog) {
    MainForm->BitBtn1->click();
    TValueListEditor* grid = opSettingForm->vleVideo;
    const int row = grid->FindRow("Video Size");
    grid->setCurrentCell(row, 1);
    auto* combo = qobject_cast<QComboBox*>(grid->indexWidget(grid->model()->index(row, 1)));
    ASSERT_NE(combo, nullptr);
    // Item 3 of the row's combo is picked as a user would; the dialog's width and height come back
    // into the row as 352x288.
    combo->setCurrentIndex(3);
    emit combo->activated(3);
    EXPECT_TRUE(SizeForm->isVisible());
    SizeForm->edtWidth->setText("352");
    SizeForm->edtHeight->setText("288");
    SizeForm->btnOK->click();
    EXPECT_EQ(shown(TRowGroup::Video, "Video Size"), "352x288");
}

TEST_F(ProfileEditor, CursorStandsOnlyInTheValueColumn) {
    opSettingForm->show();
    TValueListEditor* grid = opSettingForm->vleVideo;
    // The key column never holds the cursor: column 0 set directly, the Left key, or a click on a
    // key cell all leave it in column 1 of the row asked for.
    grid->setCurrentCell(2, 0);
    EXPECT_EQ(grid->currentColumn(), 1);
    EXPECT_EQ(grid->currentRow(), 2);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(grid->currentColumn(), 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 0)).center());
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->currentColumn(), 1);
}

TEST_F(ProfileEditor, ColumnBorderCanBeDragged) {
    opSettingForm->show();
    QWidget* viewport = opSettingForm->vleAudio->viewport();
    // x=160 is the border between the 160-wide key column and the value column; dragging it to 200
    // widens the key column to 200.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(160, 5));
    QTest::mouseMove(viewport, QPoint(200, 5));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(200, 5));
    EXPECT_EQ(opSettingForm->vleAudio->columnWidth(0), 200);
}

TEST_F(ProfileEditor, EditorAndSizeDialogOpenCentredOnTheMainWindow) {
    MainForm->move(40, 30);
    MainForm->BitBtn1->click();
    const QPoint centre = MainForm->frameGeometry().center();
    // Centres are compared by Manhattan distance, allowing one pixel of rounding.
    EXPECT_LE((opSettingForm->frameGeometry().center() - centre).manhattanLength(), 1);
    TValueListEditor* grid = opSettingForm->vleVideo;
    grid->setCurrentCell(grid->FindRow("Video Size"), 1);
    grid->SetValue(grid->FindRow("Video Size"), "Custom Size");
    ASSERT_TRUE(SizeForm->isVisible());
    EXPECT_LE((SizeForm->frameGeometry().center() - centre).manhattanLength(), 1);
}

TEST_F(ProfileEditor, GroupsBelowMoveWithACollapsedGridAndThePaneScrolls) {
    QByteArray many = "[Main]\nPara=30\n";
    // 30 rows in group 1 make the Video grid 30*18 = 540 pixels high, more than the pane shows, so
    // the pane scrolls.
    for (int i = 0; i < 30; ++i)
        many += QByteArray::number(i) + "=R" + QByteArray::number(i) + "\n";
    for (int i = 0; i < 30; ++i) many += "[R" + QByteArray::number(i) + "]\nSort=1\nList=0\n";
    writeProfile("example", many);
    selectInMainWindow(0);
    opSettingForm->show();
    // Layout and scroll range are updated through events, so these are processed before reading
    // them.
    QApplication::processEvents();
    EXPECT_EQ(opSettingForm->vleVideo->height(), 30 * 18);
    EXPECT_GT(opSettingForm->ScrollBox1->verticalScrollBar()->maximum(), 0);
    opSettingForm->btnVideo->click();
    QApplication::processEvents();
    // Collapsing Video leaves its 18-pixel header and a 1-pixel grid, so the Audio header moves up
    // to 19 and the pane no longer scrolls.
    EXPECT_EQ(opSettingForm->panAudio->y(), 18 + 1);
    EXPECT_EQ(opSettingForm->ScrollBox1->verticalScrollBar()->maximum(), 0);
}
