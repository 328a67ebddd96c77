/*
 * Exercises the player graph and its track bar directly, without the main window. The fixture
 * gives each test an active graph that draws into a small video window. Clips are made by
 * MakeClip, and their durations are cross-checked against ProbeDuration. The tests cover: an exact
 * duration once a file is rendered; refusing play, pause and stop with no source; reporting an
 * unreadable file through the message-box seam after the call returns; a position that moves only
 * while playing; and how the bar's timer ticks, dragging and releasing work with the graph.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "platform/media/FilterGraph.h"
#include "platform/media/VideoWindow.h"
#include "platform/seams/MessageBox.h"
#include "platform/widgets/DSTrackBar.h"
#include "support/Media.h"

namespace {

class MediaGraph : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears boxes recorded by earlier tests, so each test counts only its own.
        MessageBoxSeam::Clear();
        window.resize(160, 120);
        // The window is attached before activation, and activation must succeed for any test to
        // run.
        graph.SetVideoWindow(&window);
        graph.SetActive(true);
        ASSERT_TRUE(graph.Active());
    }
    // Declared first: the window outlives the graph, as in the program.
    TVideoWindow window{nullptr};
    // Declared after window, so it is destroyed first.
    TFilterGraph graph;
};

}  // namespace

TEST_F(MediaGraph, DurationIsExactAsSoonAsRendered) {
    // Three containers of different lengths check the duration across formats.
    const std::pair<double, const char*> clips[] = {{2.0, ".mp4"}, {1.5, ".avi"}, {2.3, ".mov"}};
    for (const auto& [seconds, extension] : clips) {
        const QString clip = MakeClip(seconds, extension);
        EXPECT_TRUE(graph.RenderFile(clip)) << extension;
        // Within half a millisecond of the probed length, and within 100 ms of the requested one.
        EXPECT_NEAR(graph.Duration(), ProbeDuration(clip) * 1000, 0.5) << extension;
        EXPECT_NEAR(graph.Duration(), seconds * 1000, 100) << extension;
    }
    graph.ClearGraph();
    // Clearing the graph brings the duration back to 0.
    EXPECT_EQ(graph.Duration(), 0);
}

TEST_F(MediaGraph, NothingPlaysWithoutASource) {
    QSignalSpy states(&graph, &TFilterGraph::StateChanged);
    EXPECT_FALSE(graph.Play());
    EXPECT_FALSE(graph.Pause());
    EXPECT_FALSE(graph.Stop());
    EXPECT_EQ(graph.State(), TFilterGraph::TState::Stopped);
    // The refused calls emit no state change.
    EXPECT_EQ(states.count(), 0);
}

TEST_F(MediaGraph, UnreadableFileIsReportedFromTheLoop) {
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.avi");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no video");
    file.close();

    EXPECT_FALSE(graph.RenderFile(path));
    EXPECT_EQ(graph.Duration(), 0);
    // Rendering fails at once, but the error box appears only later from the event loop. The extra
    // 300 ms wait confirms that it appears only once.
    EXPECT_TRUE(MessageBoxSeam::ShownBoxes().isEmpty()) << "shown inside the call";
    EXPECT_TRUE(QTest::qWaitFor([&] { return MessageBoxSeam::ShownBoxes().size() == 1; }, 3000));
    QTest::qWait(300);
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1);
    EXPECT_EQ(MessageBoxSeam::ShownBoxes()[0].kind, TMessageKind::Error);
    EXPECT_TRUE(MessageBoxSeam::ShownBoxes()[0].text.contains(path));
    EXPECT_FALSE(graph.Play());
}

TEST_F(MediaGraph, PositionAdvancesOnlyWhilePlaying) {
    ASSERT_TRUE(graph.RenderFile(MakeClip(4.0)));
    QTest::qWait(400);
    // After rendering, the position stays at 0 until Play is called.
    EXPECT_EQ(graph.Position(), 0) << "rendered, not yet playing";
    ASSERT_TRUE(graph.Play());
    EXPECT_TRUE(QTest::qWaitFor([&] { return graph.Position() >= 500; }, 4000));
    graph.Pause();
    // The 300 ms wait lets the pause settle before the position is read. After that it must not
    // move for 600 ms.
    QTest::qWait(300);
    const qint32 paused = graph.Position();
    QTest::qWait(600);
    EXPECT_EQ(graph.Position(), paused);
    graph.Stop();
    EXPECT_EQ(graph.State(), TFilterGraph::TState::Stopped);
    QTest::qWait(300);
    // Stopping brings the position back to within 100 ms of the start.
    EXPECT_LT(graph.Position(), 100);
}

TEST_F(MediaGraph, BarFollowsPlaybackAndSeeksOnRelease) {
    QWidget host;
    TDSTrackBar bar(&host);
    bar.setGeometry(0, 0, 326, 13);
    host.show();
    bar.SetFilterGraph(&graph);
    EXPECT_EQ(bar.Min(), 0);
    // Before any source, the bar's range is 0 to 10.
    EXPECT_EQ(bar.Max(), 10);
    QSignalSpy ticks(&bar, &TDSTrackBar::Timer);

    ASSERT_TRUE(graph.RenderFile(MakeClip(6.0)));
    graph.Play();
    EXPECT_EQ(bar.Max(), 10) << "the range changes at the first tick";
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 1; }, 2500));
    // At the first tick, the range becomes the duration in whole seconds, 6 for this clip.
    EXPECT_EQ(bar.Max(), graph.Duration() / 1000);

    // Held down: the timer leaves the dragged thumb alone.
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(4, 6));
    // Drags the thumb most of the way along the 326-pixel bar.
    QTest::mouseMove(&bar, QPoint(300, 6));
    const int dragged = bar.Position();
    EXPECT_GE(dragged, 5);
    const int ticksBefore = ticks.count();
    QTest::qWait(1300);
    EXPECT_EQ(bar.Position(), dragged);
    EXPECT_EQ(ticks.count(), ticksBefore);

    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(300, 6));
    // The release seeks in proportion, computed in 64 bits. For example, 5 of a maximum of 6 on a
    // 6000 ms clip gives 5000 ms.
    EXPECT_EQ(graph.Position(), qint64(graph.Duration()) * dragged / bar.Max());

    // Paused: no more ticks.
    graph.Pause();
    const int ticksPaused = ticks.count();
    QTest::qWait(1300);
    EXPECT_EQ(ticks.count(), ticksPaused);
}

// A selection of 3 to 7 on the 0 to 10 range covers the middle pixel. A point 20 pixels from the
// right end lies outside it and must look the same as before.
TEST(DSTrackBar, DrawsTheSelectionOnTheChannel) {
    TDSTrackBar bar(nullptr);
    bar.resize(326, 13);
    bar.SetPosition(0);
    const QImage before = bar.grab().toImage();
    bar.SetSelStart(3);
    bar.SetSelEnd(7);
    const QImage after = bar.grab().toImage();
    const int inside = bar.width() / 2;
    const int y = bar.height() / 2;
    EXPECT_NE(before.pixel(inside, y), after.pixel(inside, y));
    EXPECT_EQ(before.pixel(bar.width() - 20, y), after.pixel(bar.width() - 20, y));
}

TEST(DSTrackBar, PositionStaysInsideTheRange) {
    TDSTrackBar bar(nullptr);
    bar.SetPosition(25);
    // Positions are clamped to the range: 25 becomes 10. Lowering the maximum to 4 pulls the
    // position down with it, and -3 becomes 0.
    EXPECT_EQ(bar.Position(), 10);
    bar.SetMax(4);
    EXPECT_EQ(bar.Position(), 4);
    bar.SetPosition(-3);
    EXPECT_EQ(bar.Position(), 0);
}
