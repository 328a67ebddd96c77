/*
 * Tests how loading a profile file into the profile editor rebuilds its three row grids: Video,
 * Audio and Advanced. Each expectation lists a grid's rows as strings of the form "name=shown
 * kind", where the kind is choice, text or fixed, so a whole grid is compared at once. The rows
 * come from the names listed under [Main] (Para gives the count) and from each name's own section,
 * where Sort picks the group. The fixture's helpers write profiles and create the windows; the
 * later tests drive loading through the main window's profile list instead of calling LoadProfile
 * directly.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>

#include "app/Main.h"
#include "platform/widgets/ValueListEditor.h"
#include "support/ProfileFixture.h"

using CurrentProfile = ProfileFixture;

// Before any load, the grids hold the rows the windows are built with, each an empty text row.
TEST_F(CurrentProfile, InitialRowsBeforeAnyLoad) {
    createWindows();
    EXPECT_EQ(DescribeRows(TRowGroup::Video),
              QStringList({"Video Codec= text", "Video Size= text", "Bit Rate= text",
                           "Frame Rate= text", "Aspect= text", "Disable Video= text"}));
    EXPECT_EQ(DescribeRows(TRowGroup::Audio),
              QStringList({"Audio Codec= text", "Audio Bitrate= text", "Sample Rate= text",
                           "Channels= text", "Volumn= text", "Disable Audio= text"}));
    EXPECT_EQ(DescribeRows(TRowGroup::Advanced),
              QStringList({"Bit Exact Algorithms= text", "Deinterlace= text"}));
}

// The example profile fills only five of the starting rows, and the rows the file does not list
// are gone. Row 1 of the video grid, Video Size, offers its four captions as a pick list and
// refuses typed text. The output extension follows the profile, with a leading dot.
TEST_F(CurrentProfile, LoadSortsRowsIntoGroupsWithTheirKinds) {
    loadProfile(kExampleProfile);
    EXPECT_EQ(DescribeRows(TRowGroup::Video),
              QStringList({"Video Codec=MPEG-4 fixed", "Video Size=Original Size choice",
                           "Bit Rate=800k text"}));
    EXPECT_EQ(DescribeRows(TRowGroup::Audio),
              QStringList({"Channels=Stereo choice", "Disable Audio=No choice"}));
    EXPECT_EQ(DescribeRows(TRowGroup::Advanced), QStringList({"Deinterlace=Yes choice"}));
    EXPECT_EQ(opSettingForm->vleVideo->PickList(1),
              QStringList({"Original Size", "320x240", "640x480", "Custom Size"}));
    EXPECT_TRUE(opSettingForm->vleVideo->ReadOnly(1));
    EXPECT_EQ(OutputExtension, ".mp4");
}

// Caption "Low,Medium,High," ends in a comma yet yields three captions. Index picks one of them by
// position, so "$1" is read as 1 and shows Medium. Index 3 is past the end and -1 is before the
// start, and both fall back to the first caption, Low.
TEST_F(CurrentProfile, ChoiceRowShowsTheCaptionAtIndex) {
    const struct {
        const char* index;
        const char* shown;
    } cases[] = {
        {"2", "High"},
        {"0", "Low"},
        {"$1", "Medium"},
        // Outside the list: the first caption.
        {"3", "Low"},
        {"-1", "Low"},
    };
    createWindows();
    for (const auto& c : cases) {
        // Each pass loads a new one-row profile into the same window, so every load replaces the
        // rows of the one before.
        opSettingForm->LoadProfile(
            writeProfile("q", QByteArray("[Main]\nPara=1\n0=Quality\n[Quality]\nSort=1\n"
                                         "Caption=Low,Medium,High,\nValue=1,2,3,\nIndex=") +
                                  c.index + "\n"));
        EXPECT_EQ(opSettingForm->ShownValue(TRowGroup::Video, "Quality"), c.shown) << c.index;
    }
}

// Sort=1 sends both rows to Video, and List=0 makes them text rows. With no caption, each shows as
// empty.
TEST_F(CurrentProfile, AllRowsInOneGroupLeaveTheOthersEmpty) {
    loadProfile("[Main]\nPara=2\n0=A\n1=B\n[A]\nSort=1\nList=0\n[B]\nSort=1\nList=0\n");
    EXPECT_EQ(DescribeRows(TRowGroup::Video), QStringList({"A= text", "B= text"}));
    EXPECT_EQ(opSettingForm->vleAudio->RowCount(), 0);
    EXPECT_EQ(opSettingForm->vleAdvanced->RowCount(), 0);
}

// Only two of the five names become rows. "No Group" has no Sort, "Sort Four" names a group beyond
// 3, and "Missing" has no section. "Empty Captions" is a list row with no captions, so it comes
// out fixed and shows nothing.
TEST_F(CurrentProfile, UnsoundRowsAreSkipped) {
    loadProfile(R"([Main]
Para=5
0=Good
1=No Group
2=Sort Four
3=Missing
4=Empty Captions
[Good]
Sort=2
List=0
Caption=ok
[No Group]
List=0
[Sort Four]
Sort=4
List=0
[Empty Captions]
Sort=2
Caption=
)");
    EXPECT_EQ(DescribeRows(TRowGroup::Audio),
              QStringList({"Good=ok text", "Empty Captions= fixed"}));
    EXPECT_EQ(opSettingForm->vleVideo->RowCount(), 0);
}

// Both names read the shared [Size] section. The lookup ignores case and stops at the first match,
// so "sIZe" edits Size only, and reading "SIZE" returns Size's new value. A name that is not in
// the asked group reads as an empty string.
TEST_F(CurrentProfile, LookupIgnoresCaseAndTakesTheFirstRow) {
    // Two rows of one name (any case) share their section.
    loadProfile("[Main]\nPara=2\n0=Size\n1=SIZE\n[Size]\nSort=1\nList=0\nCaption=file\n");
    opSettingForm->SetShownValue(TRowGroup::Video, "sIZe", "set");
    EXPECT_EQ(DescribeRows(TRowGroup::Video), QStringList({"Size=set text", "SIZE=file text"}));
    EXPECT_EQ(opSettingForm->ShownValue(TRowGroup::Video, "SIZE"), "set");
    EXPECT_EQ(opSettingForm->ShownValue(TRowGroup::Audio, "Size"), "");
}

// Setting a name that no row has neither adds a row nor changes the others.
TEST_F(CurrentProfile, SettingAMissingRowIsIgnored) {
    loadProfile("[Main]\nPara=1\n0=A\n[A]\nSort=1\nList=0\nCaption=a\n");
    opSettingForm->SetShownValue(TRowGroup::Video, "Video Size", "352x288");
    EXPECT_EQ(DescribeRows(TRowGroup::Video), QStringList({"A=a text"}));
}

// Sort=3 puts A in Advanced. A path that does not exist, or that names a folder, leaves the
// extension and the rows as they were, including the edit that was never saved.
TEST_F(CurrentProfile, MissingFileChangesNothing) {
    const QString avi = writeProfile("avi", "[Main]\nType=avi\nPara=1\n0=A\n[A]\nSort=3\nList=0\n");
    createWindows();
    opSettingForm->LoadProfile(avi);
    opSettingForm->SetShownValue(TRowGroup::Advanced, "A", "edited");
    opSettingForm->LoadProfile(profilePath("gone"));
    opSettingForm->LoadProfile(appDir() + "Profiles");  // a folder is no profile
    EXPECT_EQ(OutputExtension, ".avi");
    EXPECT_EQ(DescribeRows(TRowGroup::Advanced), QStringList({"A=edited text"}));
}

// Reloading the same file brings back the file's "800k", so an edit made only in the grid is lost.
TEST_F(CurrentProfile, LoadDiscardsUnsavedChanges) {
    const QString path = loadProfile(kExampleProfile);
    opSettingForm->SetShownValue(TRowGroup::Video, "Bit Rate", "2000k");
    opSettingForm->LoadProfile(path);
    EXPECT_EQ(opSettingForm->ShownValue(TRowGroup::Video, "Bit Rate"), "800k");
}

// The example profile puts three rows in Video, so the load must signal at least three times.
// Setting a video row signals exactly once, and setting an audio row does not touch the video
// grid's signal.
TEST_F(CurrentProfile, VideoGridAnnouncesEveryChange) {
    createWindows();
    QSignalSpy video(opSettingForm->vleVideo, &TValueListEditor::StringsChange);
    opSettingForm->LoadProfile(writeProfile("x", kExampleProfile));
    EXPECT_GE(video.count(), 3);  // at least one per row
    video.clear();
    opSettingForm->SetShownValue(TRowGroup::Video, "Video Size", "Custom Size");
    EXPECT_EQ(video.count(), 1);
    video.clear();
    opSettingForm->SetShownValue(TRowGroup::Audio, "Channels", "Mono");
    EXPECT_EQ(video.count(), 0);
}

// The main window's selection drives the current profile.
TEST_F(CurrentProfile, MainWindowSelectionLoadsTheProfile) {
    // The profile list puts "a" at index 0 and "b" at index 1.
    writeProfile("a", "[Main]\nType=avi\nPara=1\n0=A\n[A]\nSort=1\nList=0\nCaption=from a\n");
    writeProfile("b", "[Main]\nType=mkv\nPara=1\n0=B\n[B]\nSort=2\nList=0\nCaption=from b\n");
    createWindows();
    MainForm->cmbProfile->setCurrentIndex(1);
    MainForm->show();  // the first show loads the selection
    EXPECT_EQ(OutputExtension, ".mkv");
    EXPECT_EQ(DescribeRows(TRowGroup::Audio), QStringList({"B=from b text"}));

    opSettingForm->SetShownValue(TRowGroup::Audio, "B", "edited");
    MainForm->hide();
    MainForm->show();  // later shows load nothing
    EXPECT_EQ(opSettingForm->ShownValue(TRowGroup::Audio, "B"), "edited");

    MainForm->cmbProfile->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the signal is emitted here as a user's pick
    // would be. That loads profile a.
    emit MainForm->cmbProfile->activated(0);
    EXPECT_EQ(OutputExtension, ".avi");
    EXPECT_EQ(DescribeRows(TRowGroup::Video), QStringList({"A=from a text"}));
    // Profile a has only a video row, so the Audio grid left over from b is emptied.
    EXPECT_EQ(opSettingForm->vleAudio->RowCount(), 0);
    // The editor's list follows, so its OK writes into the file the rows are from.
    EXPECT_EQ(opSettingForm->cmbProfile->currentIndex(), 0);
}

// The list still shows b after its file is deleted. Picking b then fails to load and keeps profile
// a.
TEST_F(CurrentProfile, SelectionOfAVanishedFileKeepsTheProfile) {
    writeProfile("a", "[Main]\nType=avi\nPara=1\n0=A\n[A]\nSort=1\nList=0\nCaption=from a\n");
    writeProfile("b", "[Main]\nType=mkv\n");
    createWindows();
    // This loads the selection at index 0, profile a, before b's file is removed.
    MainForm->cmbProfileChange();
    ASSERT_TRUE(QFile::remove(profilePath("b")));
    MainForm->cmbProfile->setCurrentIndex(1);
    MainForm->cmbProfileChange();
    EXPECT_EQ(OutputExtension, ".avi");
    EXPECT_EQ(DescribeRows(TRowGroup::Video), QStringList({"A=from a text"}));
}
