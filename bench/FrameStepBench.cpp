// How long a frame key and a key-frame key take to show their picture in
// the preview: the real media graph over libmpv drawing into the real
// video window, on the file given (1080p H.264 from
// bench/frame-step-bench.sh). Prints medians; exits non-zero naming the
// target a median misses.

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/media/FilterGraph.h"
#include "platform/media/VideoWindow.h"

namespace {

constexpr double StepTargetMs = 100;
constexpr double JumpTargetMs = 150;

QImage Picture(TVideoWindow& window) {
    return window.grab().toImage();
}

// Milliseconds from the key's action to a new picture in the window.
double TimeToNewPicture(TVideoWindow& window, const std::function<void()>& action) {
    const QImage before = Picture(window);
    QElapsedTimer clock;
    clock.start();
    action();
    while (Picture(window) == before && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return clock.nsecsElapsed() / 1e6;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    if (argc < 2) {
        std::fprintf(stderr, "usage: frame-step-bench VIDEO\n");
        return 2;
    }
    TVideoWindow window(nullptr);
    window.resize(331, 237);
    TFilterGraph graph;
    graph.SetVideoWindow(&window);
    graph.SetActive(true);
    if (!graph.RenderFile(QString::fromLocal8Bit(argv[1]))) return 2;
    graph.Pause();
    QTest::qWait(1500);
    graph.SetPosition(2000);
    QTest::qWait(500);

    // Two on, one back, as a user looks for a frame.
    std::vector<double> forward;
    std::vector<double> back;
    for (int i = 0; i < 45; ++i) {
        const int frames = i % 3 == 2 ? -1 : 1;
        (frames > 0 ? forward : back)
            .push_back(TimeToNewPicture(window, [&] { graph.StepFrames(frames); }));
    }
    const double firstJump = TimeToNewPicture(window, [&] { graph.JumpKeyFrame(1); });
    std::vector<double> jumps;
    for (int i = 0; i < 20; ++i)
        jumps.push_back(TimeToNewPicture(window, [&] { graph.JumpKeyFrame(i % 4 < 2 ? 1 : -1); }));

    // A step back decodes from the key frame before it: most from the end
    // of an interval.
    graph.SetPosition(3960);
    QTest::qWait(500);
    std::vector<double> lateBack;
    for (int i = 0; i < 15; ++i)
        lateBack.push_back(TimeToNewPicture(window, [&] { graph.StepFrames(-1); }));

    std::vector<double> steps = forward;
    steps.insert(steps.end(), back.begin(), back.end());
    const std::pair<const char*, double> results[] = {
        {"frame step, either way", Median(steps)},
        {"frame step forward (.)", Median(forward)},
        {"frame step back (,)", Median(back)},
        {"key-frame jump (Up, Down)", Median(jumps)},
    };
    const double targets[] = {StepTargetMs, StepTargetMs, StepTargetMs, JumpTargetMs};
    int status = 0;
    for (size_t i = 0; i < std::size(results); ++i)
        std::printf("%-28s median %7.1f ms to its picture (target %.0f ms)\n", results[i].first,
                    results[i].second, targets[i]);
    std::printf("%-28s %7.1f ms\n", "first jump, index read", firstJump);
    std::printf("%-28s median %7.1f ms (1.6-1.9 s after a key frame)\n", "frame step back, far",
                Median(lateBack));
    for (size_t i = 0; i < std::size(results); ++i) {
        if (results[i].second <= targets[i]) continue;
        std::printf("MISSED: %s median %.1f ms > %.0f ms\n", results[i].first, results[i].second,
                    targets[i]);
        status = 1;
    }
    return status;
}
