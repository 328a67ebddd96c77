/*
 * Tests frame stepping against the frame times ffprobe reads from the file. PreviousFrame asks
 * TFrameTimes::Before for each frame's predecessor, with the same level video rewrapped as MP4,
 * Matroska or MPEG-TS; FrameSteps drives the main window with the comma and period keys and checks
 * both the graph's mark position and the grey level the preview shows. The probed times are moved
 * back by the container's start time, as the player's clock starts at 0.
 */
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <optional>
#include <ostream>

#include "app/Main.h"
#include "platform/media/FilterGraph.h"
#include "platform/media/FrameTimes.h"
#include "platform/media/VideoWindow.h"
#include "platform/widgets/DSTrackBar.h"
#include "source/TimeCode.h"
#include "support/AppFixture.h"
#include "support/FrameMedia.h"
#include "support/Media.h"

// Stepping back by the stream's own times, on sources whose frames tell
// themselves apart (a key frame every 30 frames, B-frames).
namespace {

struct SourceCase {
    const char* name;
    TFrameRate rate;
    const char* extension;
};

void PrintTo(const SourceCase& c, std::ostream* os) {
    *os << c.name;
}

std::string CaseName(const ::testing::TestParamInfo<SourceCase>& info) {
    return info.param.name;
}

QString InContainer(const QString& source, const QString& extension) {
    // A source already in the asked container is used as it is.
    if (source.endsWith(extension)) return source;
    // A stream copy keeps the frames and their times and only changes the container.
    return SharedMedia(QFileInfo(source).completeBaseName() + extension,
                       {"-i", source, "-map", "0", "-c", "copy"});
}

// Where the player's clock starts: MPEG-TS does not start at 0.
double FileStart(const QString& file) {
    QString out;
    RunProgram("ffprobe",
               {"-v", "error", "-show_entries", "format=start_time", "-of", "csv=p=0", file}, &out);
    return out.trimmed().toDouble();
}

void Press(Qt::Key key, int times = 1) {
    for (int i = 0; i < times; ++i) QTest::keyClick(MainForm, key);
}

// The frame a mark holds: the one whose time it is, to the millisecond.
int FrameOf(const QVector<double>& times, qint64 milliseconds) {
    // Only an exact match in whole milliseconds counts; a mark between frames gives -1 and fails
    // the assertions.
    for (int i = 0; i < times.size(); ++i)
        if (WholeMilliseconds(times[i]) == milliseconds) return i;
    return -1;
}

class PreviousFrame : public ::testing::Test, public ::testing::WithParamInterface<SourceCase> {};

class FrameSteps : public AppFixture, public ::testing::WithParamInterface<SourceCase> {};

}  // namespace

TEST_P(PreviousFrame, IsTheFrameShownJustBeforeEachFrame) {
    const QString file = InContainer(MakeLevelVideo(GetParam().rate), GetParam().extension);
    const QVector<double> times = FrameTimes(file);
    ASSERT_GT(times.size(), 100) << file.toStdString();
    const double start = FileStart(file);
    TFrameTimes frames(file);
    // The first frame has none before it, so Before gives no value.
    EXPECT_FALSE(frames.Before(times[0] - start).has_value()) << "nothing before the first";
    for (int i = 1; i < times.size(); ++i) {
        const std::optional<double> before = frames.Before(times[i] - start);
        ASSERT_TRUE(before.has_value()) << "frame " << i;
        // Each answer must be the previous probed time, within 2 microseconds once both are on the
        // player's clock.
        EXPECT_NEAR(*before, times[i - 1] - start, 2e-6) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    MediaGraph, PreviousFrame,
    ::testing::Values(SourceCase{"Mp4At2997", TFrameRate::Ntsc2997, ".mp4"},
                      SourceCase{"Mp4AtAVariableRate", TFrameRate::Variable, ".mp4"},
                      SourceCase{"MatroskaAtAVariableRate", TFrameRate::Variable, ".mkv"},
                      SourceCase{"MpegTsAtAVariableRate", TFrameRate::Variable, ".ts"}),
    CaseName);

TEST(PreviousFrameOfNoVideo, IsNone) {
    // A missing file and a WAV clip with no video both give no frame.
    EXPECT_FALSE(TFrameTimes("/nonexistent/clip.mp4").Before(1.0).has_value());
    EXPECT_FALSE(TFrameTimes(MakeClip(2, ".wav")).Before(1.0).has_value());
}

// Back one frame at a time over two key frames, then as many on: every
// step shows the frame whose time the graph marks, and the way on ends on
// the frame the way back began from.
TEST_P(FrameSteps, BackShowsEachEarlierFrameAndOnReturnsToTheFirst) {
    const QString source = MakeLevelVideo(GetParam().rate);
    const QVector<double> levels = FrameLevels(source);
    const QVector<double> times = FrameTimes(source);
    ASSERT_EQ(levels.size(), times.size());
    createWindows();
    MainForm->LoadSource(source);
    ASSERT_TRUE(QTest::qWaitFor([] { return MainForm->tkbProgress->Max() > 0; }, 10000));
    MainForm->imgPauseClick();
    TFilterGraph& graph = *MainForm->FilterGraph;
    QWidget* preview = MainForm->VideoWindow;

    Press(Qt::Key_Right, 2);
    Press(Qt::Key_Period, 3);
    const int start = FrameOf(times, graph.MarkPosition());
    // Above 50 leaves room for 40 steps back without reaching frame 0.
    ASSERT_GT(start, 50) << graph.MarkPosition();
    constexpr int Steps = 40;
    for (int step = 1; step <= Steps; ++step) {
        Press(Qt::Key_Comma);
        const int frame = start - step;
        ASSERT_EQ(FrameOf(times, graph.MarkPosition()), frame) << "step back " << step;
        // Around each key frame, and the first and last step.
        if (frame % 30 == 0 || frame % 30 == 29 || step == 1 || step == Steps) {
            EXPECT_EQ(NearestNeighbour(levels, frame, ShownLevel(preview)), frame)
                << "picture of step back " << step;
        }
    }
    Press(Qt::Key_I);
    // The start mark set after 40 steps holds the time of frame start - 40, in whole milliseconds.
    EXPECT_EQ(WholeMilliseconds(TimeCodeToSeconds(MainForm->edtStart->text())),
              WholeMilliseconds(times[start - Steps]))
        << MainForm->edtStart->text().toStdString();

    // 40 steps on must land on the frame the way back began from.
    Press(Qt::Key_Period, Steps);
    EXPECT_EQ(FrameOf(times, graph.MarkPosition()), start);
    EXPECT_EQ(NearestNeighbour(levels, start, ShownLevel(preview)), start);

    Press(Qt::Key_Home);
    // At the first frame a step back stays there instead of leaving the stream.
    Press(Qt::Key_Comma);
    EXPECT_EQ(FrameOf(times, graph.MarkPosition()), 0) << "nothing before the first frame";
    EXPECT_EQ(NearestNeighbour(levels, 0, ShownLevel(preview)), 0);
}

INSTANTIATE_TEST_SUITE_P(Keyboard, FrameSteps,
                         ::testing::Values(SourceCase{"At2997", TFrameRate::Ntsc2997, ".mp4"},
                                           SourceCase{"AtAVariableRate", TFrameRate::Variable,
                                                      ".mp4"}),
                         CaseName);
