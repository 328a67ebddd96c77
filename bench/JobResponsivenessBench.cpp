// How the main window answers while a split job runs, beside the same
// window idle. Run through bench/responsiveness-bench.sh, which gives it a
// copied application folder and a source clip.
//
// Accessibility: a screen reader walks the window's tree over the
// accessibility bus, and every one of its calls is answered on the window's
// thread. The walk here is made the same way without a bus: a client thread
// asks for each node's name, role, state and children, four requests per
// node, each a round trip through the window thread's event loop, and
// waits for each answer before the next request. Target: a whole walk in
// under 1 s.
//
// Repaint: the client thread asks the right-hand panel (which holds the
// progress bars and is shown idle and busy alike) to repaint and times the request to its
// paint event. Target: 95th percentile under 50 ms.
//
// The job is a real one (the built encoder, the selected profile); once the
// probes are done it is cancelled.

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "app/Look.h"
#include "app/Main.h"
#include "app/Windows.h"
#include "platform/seams/FileDialogs.h"
#include "platform/seams/MessageBox.h"
#include "platform/seams/Shell.h"
#include "platform/system/AppEnvironment.h"
#include "profiles/OptionAssembly.h"
#include "profiles/OutputSettings.h"
#include "profiles/ProfileFile.h"
#include "split/SplitJob.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double WalkTargetMs = 1000;
constexpr double RepaintTargetMs = 50;
constexpr int Walks = 3;
constexpr int Repaints = 100;
constexpr double NoPaintMs = 2000;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs request on the window thread and waits for it, as a bus call does.
template <typename F>
void AskWindow(F request) {
    QMetaObject::invokeMethod(qApp, request, Qt::BlockingQueuedConnection);
}

QAccessibleInterface* Node(QAccessible::Id id) {
    return QAccessible::accessibleInterface(id);
}

struct TWalk {
    int nodes = 0;
    int named = 0;
};

// One walk of the whole tree from the main window.
TWalk WalkTree() {
    std::vector<QAccessible::Id> pending;
    AskWindow([&] {
        pending.push_back(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(MainForm)));
    });
    TWalk walk;
    while (!pending.empty()) {
        const QAccessible::Id id = pending.back();
        pending.pop_back();
        ++walk.nodes;
        AskWindow([&] {
            if (Node(id) && !Node(id)->text(QAccessible::Name).isEmpty()) ++walk.named;
        });
        AskWindow([&] {
            if (Node(id)) Node(id)->role();
        });
        AskWindow([&] {
            if (Node(id)) Node(id)->state();
        });
        AskWindow([&] {
            QAccessibleInterface* node = Node(id);
            for (int i = 0; node && i < node->childCount(); ++i)
                if (QAccessibleInterface* child = node->child(i))
                    pending.push_back(QAccessible::uniqueId(child));
        });
    }
    return walk;
}

// Counts the paints of one widget and tells the client of each.
class TPaintWatch final : public QObject {
public:
    explicit TPaintWatch(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }

    // From the client thread: asks for a repaint, waits for it.
    double RepaintMs() {
        std::unique_lock<std::mutex> lock(mutex_);
        const int before = paints_;
        const Clock::time_point start = Clock::now();
        QMetaObject::invokeMethod(
            widget_, [this] { widget_->update(); }, Qt::QueuedConnection);
        if (!painted_.wait_for(lock, std::chrono::milliseconds(int(NoPaintMs)),
                               [&] { return paints_ > before; }))
            return NoPaintMs;
        return MsSince(start);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const std::lock_guard<std::mutex> lock(mutex_);
            ++paints_;
            painted_.notify_all();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* const widget_;
    std::mutex mutex_;
    std::condition_variable painted_;
    int paints_ = 0;
};

struct TFigures {
    std::vector<double> walkMs;
    std::vector<double> repaintMs;
    TWalk walk;
};

TFigures Probe(TPaintWatch& watch) {
    TFigures figures;
    for (int i = 0; i < Walks; ++i) {
        const Clock::time_point start = Clock::now();
        figures.walk = WalkTree();
        figures.walkMs.push_back(MsSince(start));
    }
    for (int i = 0; i < Repaints; ++i) {
        figures.repaintMs.push_back(watch.RepaintMs());
        // A window that does not paint at all fails at once, not in minutes.
        if (figures.repaintMs.back() >= NoPaintMs) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return figures;
}

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * values.size()))];
}

double Largest(const std::vector<double>& values) {
    return *std::max_element(values.begin(), values.end());
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s APP_FOLDER SOURCE PROFILE\n", argv[0]);
        return 2;
    }
    const QString appFolder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString source = QString::fromLocal8Bit(argv[2]);
    const QString profile = QString::fromLocal8Bit(argv[3]);
    ApplyLook(application);
    MessageBoxSeam::Install();
    FileDialogSeam::Install();
    ShellSeam::Install();
    AppEnvironmentSeam::Override(appFolder, QString());
    CreateApplicationWindows();
    MainForm->show();
    MainForm->edtSource->setText(source);
    MainForm->edtStart->setText(QStringLiteral("00:00:00"));
    MainForm->edtEnd->setText(QStringLiteral("00:01:00"));
    MainForm->edtOutputDir->setText(appFolder + QStringLiteral("/out/"));
    QDir().mkpath(appFolder + QStringLiteral("/out"));
    MainForm->cmbProfile->setCurrentText(profile);
    MainForm->cmbProfileChange();
    QString options;
    BuildEncoderOptions(ProfileFilePath(profile), opSettingForm->Profile(), options);

    TPaintWatch watch(MainForm->panRight);
    TFigures idle;
    TFigures busy;
    std::atomic<bool> jobRanThrough{false};
    std::thread client([&] {
        WalkTree();  // the first walk also builds the tree's interfaces
        idle = Probe(watch);
        QMetaObject::invokeMethod(
            qApp, [&] { RunSplitJobWithDuration(*MainForm, options, 60000); },
            Qt::QueuedConnection);
        // The encoder under way before the probes begin.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        busy = Probe(watch);
        AskWindow([&] {
            jobRanThrough = MainForm->JobState() == TJobState::Running;
            MessageBoxSeam::QueueAnswer(TMessageAnswer::Yes);
            MainForm->imgCancelClick();
        });
        // Whether or not the job was still running: the window thread ends
        // only once the client needs it no more.
        QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
    });
    application.exec();
    client.join();
    DestroyApplicationWindows();

    std::printf(
        "accessibility walk (%d nodes, %d named, %d requests): idle %.1f ms, during a "
        "job %.1f ms (slowest of %d; ratio %.1f)\n",
        busy.walk.nodes, busy.walk.named, busy.walk.nodes * 4, Largest(idle.walkMs),
        Largest(busy.walkMs), Walks, Largest(busy.walkMs) / Largest(idle.walkMs));
    std::printf(
        "repaint latency p95: idle %.1f ms, during a job %.1f ms (largest %.1f ms; %d "
        "repaints)\n",
        Percentile(idle.repaintMs, 0.95), Percentile(busy.repaintMs, 0.95), Largest(busy.repaintMs),
        Repaints);
    int status = 0;
    if (!jobRanThrough) {
        std::printf("MISSED: the job ended before the probes did; give it a longer source\n");
        status = 1;
    }
    if (Largest(busy.walkMs) > WalkTargetMs) {
        std::printf("MISSED: accessibility walk during a job within %.0f ms\n", WalkTargetMs);
        status = 1;
    }
    if (Percentile(busy.repaintMs, 0.95) > RepaintTargetMs) {
        std::printf("MISSED: repaint during a job within %.0f ms at the 95th percentile\n",
                    RepaintTargetMs);
        status = 1;
    }
    return status;
}
