/*
 * Tests what loading a source does to the main form: the length labels, a range reset by a new
 * source, the output folder, the first real frame in the video window, the playback buttons and
 * the bar timer while playing. Every test builds the windows with createWindows after writing any
 * file it needs, then calls LoadSource and reads widgets straight off MainForm. UniformlyBlack is
 * the test for whether a frame has been drawn, and failed loads are checked through the boxes
 * MessageBoxSeam records. The two parameterised suites name each instance after its case through
 * PrintTo and the name lambda.
 */
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <ostream>

#include "app/Main.h"
#include "platform/media/FilterGraph.h"
#include "platform/media/VideoWindow.h"
#include "platform/seams/MessageBox.h"
#include "platform/widgets/DSTrackBar.h"
#include "source/TimeCode.h"
#include "support/AppFixture.h"
#include "support/Media.h"

namespace {

// Masks off the alpha byte with 0xffffff so only colour counts: an opaque black pixel 0xff000000
// masks to 0 and passes, while any nonzero red, green or blue returns false at once. An image with
// no pixels counts as black.
bool UniformlyBlack(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0) return false;
    return true;
}

using SourceLoading = AppFixture;

}  // namespace

// For a 61.5 s clip the right label shows the whole length cut to whole seconds, 00:01:01, and the
// middle label half of it, 30.75 s, cut to 00:00:30.
TEST_F(SourceLoading, ShowsDurationAndHalfDuration) {
    const QString clip = MakeClip(61.5);
    createWindows();
    MainForm->LoadSource(clip);
    EXPECT_EQ(MainForm->labMiddle->text(), "00:00:30");
    EXPECT_EQ(MainForm->labRight->text(), "00:01:01");
    EXPECT_EQ(MainForm->edtSource->text(), clip);
    EXPECT_TRUE(MainForm->SourceLoaded);
    EXPECT_FALSE(MainForm->VideoWindow->isHidden());
    EXPECT_EQ(MainForm->tkbProgress->Max(), 10) << "the range waits for the first tick";
}

// The second clip is an .avi, so the reset of times, selection and range labels is checked across
// a change of file type, and the right label must show the new 2 s length.
TEST_F(SourceLoading, SecondSourceClearsTheRange) {
    createWindows();
    MainForm->LoadSource(MakeClip(3.0));
    MainForm->tkbProgress->SetSelStart(1);
    MainForm->tkbProgress->SetSelEnd(2);
    MainForm->labStart->show();
    MainForm->labEnd->show();
    MainForm->labLength->show();
    MainForm->edtStart->setText("00:00:01");
    MainForm->edtEnd->setText("00:00:02");

    MainForm->LoadSource(MakeClip(2.0, ".avi"));
    EXPECT_EQ(MainForm->edtStart->text(), "00:00:00");
    EXPECT_EQ(MainForm->edtEnd->text(), "00:00:00");
    EXPECT_EQ(MainForm->tkbProgress->SelStart(), 0);
    EXPECT_EQ(MainForm->tkbProgress->SelEnd(), 0);
    EXPECT_TRUE(MainForm->labStart->isHidden());
    EXPECT_TRUE(MainForm->labEnd->isHidden());
    EXPECT_TRUE(MainForm->labLength->isHidden());
    EXPECT_EQ(MainForm->labRight->text(), "00:00:02");
}

// preferences is the whole text of Preferences.ini, written before the windows exist; follows says
// whether the output folder should become the clip's folder.
struct OutputFolderCase {
    const char* name;
    const char* preferences;
    bool follows;
};

// Lets googletest print a case by its name in test output instead of dumping the struct's bytes.
void PrintTo(const OutputFolderCase& c, std::ostream* os) {
    *os << c.name;
}

class OutputFolder : public AppFixture, public ::testing::WithParamInterface<OutputFolderCase> {};

TEST_P(OutputFolder, FollowsTheSourceUnlessFixed) {
    const QString clip = MakeClip(2.0);
    writeFile("Preferences.ini", GetParam().preferences);
    createWindows();
    // A folder typed beforehand makes a folder that did not follow the source visibly different
    // from the clip's folder.
    MainForm->edtOutputDir->setText("/kept/");
    MainForm->LoadSource(clip);
    // absolutePath has no trailing separator, so the expected folder adds "/": a clip at
    // /a/b/clip.mp4 expects "/a/b/".
    EXPECT_EQ(MainForm->edtOutputDir->text(),
              GetParam().follows ? QFileInfo(clip).absolutePath() + "/" : QString("/kept/"));
}

// An empty preferences file must behave like Aptotic=0, with the folder following the source.
INSTANTIATE_TEST_SUITE_P(
    SourceLoading, OutputFolder,
    ::testing::Values(OutputFolderCase{"FollowsWithAptoticOff", "[Main]\r\nAptotic=0\r\n", true},
                      OutputFolderCase{"StaysWithAptoticOn", "[Main]\r\nAptotic=1\r\n", false},
                      OutputFolderCase{"FollowsWithNoPreferences", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The window is all black before any source; after loading, the grab is polled for up to 5000 ms
// until any pixel has colour.
TEST_F(SourceLoading, VideoWindowShowsARealFrame) {
    createWindows();
    EXPECT_TRUE(UniformlyBlack(MainForm->VideoWindow->grab().toImage()));
    MainForm->LoadSource(MakeClip(3.0));
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return !UniformlyBlack(MainForm->VideoWindow->grab().toImage()); }, 5000));
}

// With no source, play, pause and stop must start nothing and show no box; the 1200 ms wait gives
// any running timer time to move the current label, which must stay at zero.
TEST_F(SourceLoading, PlaybackButtonsDoNothingBeforeASource) {
    createWindows();
    for (TImage* button : {MainForm->imgPlay, MainForm->imgPause, MainForm->imgStop})
        QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(MainForm->FilterGraph->Active());
    EXPECT_EQ(MainForm->FilterGraph->State(), TFilterGraph::TState::Stopped);
    QTest::qWait(1200);
    EXPECT_EQ(MainForm->labCurrent->text(), "00:00:00");
    EXPECT_TRUE(MessageBoxSeam::ShownBoxes().isEmpty());
}

// A 5 s clip plays after loading: the bar's Max becomes 5 once it moves, and the current label
// shows the bar's position as a time code. After a pause the label must stay the same for 1300 ms.
TEST_F(SourceLoading, BarTimerMovesTheCurrentPositionWhilePlaying) {
    createWindows();
    MainForm->LoadSource(MakeClip(5.0));
    TDSTrackBar* bar = MainForm->tkbProgress;
    EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->Position() >= 1; }, 3500));
    EXPECT_EQ(bar->Max(), 5);
    EXPECT_EQ(MainForm->labCurrent->text(), SecondsToTimeCode(bar->Position()));

    QTest::mouseClick(MainForm->imgPause, Qt::LeftButton);
    EXPECT_EQ(MainForm->FilterGraph->State(), TFilterGraph::TState::Paused);
    const QString paused = MainForm->labCurrent->text();
    QTest::qWait(1300);
    EXPECT_EQ(MainForm->labCurrent->text(), paused);
}

// A file that cannot be a source is named with the reason, and nothing of
// the source before it stays: Start then blames the file, not the times.
struct FailedLoadCase {
    // file is a name under appDir(); reason need only appear somewhere in the message, after the
    // "Unable to open <path>: " it starts with.
    const char* name;
    const char* file;
    const char* reason;
};

void PrintTo(const FailedLoadCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedLoad : public AppFixture, public ::testing::WithParamInterface<FailedLoadCase> {};

TEST_P(FailedLoad, NamesTheFileAndClearsTheOldSource) {
    // Both bad files are made for every case: broken.avi is plain text under a video name,
    // song.mp4 is a 2 s 440 Hz tone with no video stream.
    writeFile("broken.avi", "no video in here");
    const QString song = appDir() + "song.mp4";
    RunProgram("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                          "sine=frequency=440:duration=2", song});
    createWindows();
    // A good clip is shown and a 1 to 2 range marked first, so the test can see the failed load
    // remove all of it.
    MainForm->LoadSource(MakeClip(3.0));
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return !UniformlyBlack(MainForm->VideoWindow->grab().toImage()); }, 5000));
    MainForm->SetRangeStart(1);
    MainForm->SetRangeEnd(2);

    const QString bad = appDir() + GetParam().file;
    MainForm->LoadSource(bad);
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1);
    const MessageBoxSeam::Shown& box = MessageBoxSeam::ShownBoxes()[0];
    EXPECT_TRUE(box.text.startsWith("Unable to open " + bad + ": ")) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(GetParam().reason)) << box.text.toStdString();
    EXPECT_EQ(box.kind, TMessageKind::Information);
    EXPECT_EQ(MainForm->edtSource->text(), "");
    EXPECT_EQ(MainForm->labRight->text(), "00:00:00");
    EXPECT_EQ(MainForm->labMiddle->text(), "00:00:00");
    EXPECT_EQ(MainForm->edtStart->text(), "00:00:00");
    EXPECT_EQ(MainForm->edtEnd->text(), "00:00:00");
    EXPECT_TRUE(MainForm->labStart->isHidden());
    EXPECT_TRUE(MainForm->labLength->isHidden());
    EXPECT_EQ(MainForm->FilterGraph->Duration(), 0);
    // The window is polled back to all black, since the old frame may not vanish at once.
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return UniformlyBlack(MainForm->VideoWindow->grab().toImage()); }, 5000))
        << "the old picture is gone";

    // Clearing first makes the single box counted below the one that starting the job shows.
    MessageBoxSeam::Clear();
    MainForm->RunSplitJob(QString());
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1);
    EXPECT_EQ(MessageBoxSeam::ShownBoxes()[0].text, "Please specify a valid input video file.");
}

INSTANTIATE_TEST_SUITE_P(
    SourceLoading, FailedLoad,
    ::testing::Values(FailedLoadCase{"Unreadable", "broken.avi", "cannot be read as a video"},
                      FailedLoadCase{"NoVideo", "song.mp4", "it holds no video"}),
    [](const ::testing::TestParamInfo<FailedLoadCase>& info) {
        return std::string(info.param.name);
    });
