#include "platform/media/FilterGraph.h"

#include <mpv/client.h>

#include <QEventLoop>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "platform/media/FrameTimes.h"
#include "platform/media/KeyFrames.h"
#include "platform/media/MediaFacts.h"
#include "platform/media/VideoWindow.h"
#include "platform/seams/ErrorBox.h"

// mpv's own diagnostics; off unless QT_LOGGING_RULES="vantrel.mpv.debug=true".
Q_LOGGING_CATEGORY(lcMpv, "vantrel.mpv", QtCriticalMsg)

namespace {

// Without these the preview cannot draw or keep a finished file shown.
bool EssentialOption(const char* name) {
    return qstrcmp(name, "vo") == 0 || qstrcmp(name, "keep-open") == 0 ||
           qstrcmp(name, "idle") == 0;
}

void ReportPlayerFailure(QObject* context, const QString& reason) {
    const QString text = QStringLiteral("Unable to start the media player") +
                         (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
    QTimer::singleShot(0, context, [text] { ShowStandardError(text); });
}

// The exact length from the container, read before the player has even
// opened the file. Empty error text on success.
qint32 ReadDuration(const QString& path, QString* error) {
    const TMediaFacts facts = ReadMediaFacts(path);
    *error = facts.problem;
    return static_cast<qint32>(qBound(qint64(0), qRound64(facts.seconds * 1000),
                                      qint64(std::numeric_limits<qint32>::max())));
}

// A step past the last frame shows nothing new: waiting ends here.
constexpr int SettleLimitMs = 1000;
constexpr int StepPollMs = 4;
// An exact seek also shows a frame up to 5 ms before its target.
constexpr double SeekSlack = 0.004;

// Toward the earlier millisecond, after microseconds, so that a frame at
// exactly 1.0 s held as 0.99999... still reads 1000.
qint32 Milliseconds(double seconds) {
    const double microseconds = std::nearbyint(
        qBound(0.0, seconds * 1e6, double(std::numeric_limits<qint32>::max()) * 1000.0));
    return static_cast<qint32>(static_cast<qint64>(microseconds) / 1000);
}

QString RenderError(const QString& path, const QString& reason) {
    return QStringLiteral("Unable to render %1: %2").arg(path, reason);
}

}  // namespace

struct TFilterGraph::Impl {
    mpv_handle* mpv = nullptr;
    QPointer<TVideoWindow> window;
    QString path;
    TState state = TState::Stopped;
    qint32 duration = 0;
    qint32 position = 0;
    // Until mpv restarts playback after our seek, its reports are older
    // than the position we already hold.
    bool seeking = false;
    // A forward frame step is done when the picture's time moves on.
    std::optional<double> steppingFrom;
    // mpv refuses seeks until the file has loaded: one asked for earlier
    // waits here.
    bool loading = false;
    std::optional<qint32> pendingSeek;
    QVector<qint32> keyFrames;
    bool keyFramesRead = false;
    std::unique_ptr<TFrameTimes> frameTimes;
    std::atomic_bool drainQueued{false};

    void Command(std::initializer_list<QByteArray> words) {
        if (!mpv) return;
        QList<const char*> argv;
        for (const QByteArray& word : words) argv.append(word.constData());
        argv.append(nullptr);
        mpv_command_async(mpv, 0, argv.data());
    }

    void Seek(double seconds) {
        Command({"seek", QByteArray::number(seconds, 'f', 6), "absolute+exact"});
    }
};

TFilterGraph::TFilterGraph(QObject* parent) : QObject(parent), d_(std::make_unique<Impl>()) {}

TFilterGraph::~TFilterGraph() {
    SetActive(false);
}

bool TFilterGraph::Active() const {
    return d_->mpv != nullptr;
}

void TFilterGraph::SetActive(bool active) {
    if (active == Active()) return;
    if (!active) {
        ShutDownPlayer();
        return;
    }
    mpv_handle* mpv = mpv_create();
    if (!mpv) {
        ReportPlayerFailure(this, QString());
        return;
    }
    const std::pair<const char*, const char*> options[] = {{"config", "no"},
                                                           {"vo", "libmpv"},
                                                           {"hwdec", "no"},
                                                           {"ao", "pulse,alsa,null"},
                                                           {"audio-fallback-to-null", "yes"},
                                                           {"keep-open", "yes"},
                                                           {"idle", "yes"},
                                                           {"osd-level", "0"},
                                                           {"input-default-bindings", "no"},
                                                           {"input-vo-keyboard", "no"},
                                                           {"load-scripts", "no"},
                                                           {"ytdl", "no"},
                                                           {"terminal", "no"}};
    QString rejected;
    for (const auto& [name, value] : options) {
        const int status = mpv_set_option_string(mpv, name, value);
        if (status >= 0) continue;
        qCWarning(lcMpv) << "option" << name << "rejected:" << mpv_error_string(status);
        if (EssentialOption(name) && rejected.isEmpty())
            rejected = QStringLiteral("option %1 rejected").arg(QLatin1String(name));
    }
    if (!rejected.isEmpty() || mpv_initialize(mpv) < 0) {
        mpv_terminate_destroy(mpv);
        ReportPlayerFailure(this, rejected);
        return;
    }
    d_->mpv = mpv;
    if (lcMpv().isWarningEnabled())
        mpv_request_log_messages(mpv, lcMpv().isDebugEnabled() ? "v" : "warn");
    mpv_observe_property(mpv, 0, "time-pos", MPV_FORMAT_DOUBLE);
    // Called on mpv's threads: only hand the work to the GUI thread.
    mpv_set_wakeup_callback(
        mpv,
        [](void* data) {
            auto* graph = static_cast<TFilterGraph*>(data);
            if (graph->d_->drainQueued.exchange(true)) return;
            QMetaObject::invokeMethod(
                graph, [graph] { graph->DrainEvents(); }, Qt::QueuedConnection);
        },
        this);
    if (d_->window) d_->window->AttachPlayer(mpv);
}

void TFilterGraph::ShutDownPlayer() {
    // The render context must go before the core.
    if (d_->window) d_->window->AttachPlayer(nullptr);
    mpv_set_wakeup_callback(d_->mpv, nullptr, nullptr);
    mpv_terminate_destroy(d_->mpv);
    d_->mpv = nullptr;
    d_->path.clear();
    d_->duration = d_->position = 0;
    SetState(TState::Stopped);
}

void TFilterGraph::DrainEvents() {
    d_->drainQueued = false;
    while (d_->mpv) {
        const mpv_event* event = mpv_wait_event(d_->mpv, 0);
        if (event->event_id == MPV_EVENT_NONE) break;
        if (event->event_id == MPV_EVENT_SHUTDOWN) {
            // The core is going away on its own: let go of it as on close.
            ShutDownPlayer();
            break;
        }
        if (event->event_id == MPV_EVENT_LOG_MESSAGE) {
            const auto* message = static_cast<const mpv_event_log_message*>(event->data);
            qCWarning(lcMpv).noquote()
                << message->prefix << message->level << QString::fromUtf8(message->text).trimmed();
        } else if (event->event_id == MPV_EVENT_PROPERTY_CHANGE) {
            const auto* property = static_cast<const mpv_event_property*>(event->data);
            if (property->format != MPV_FORMAT_DOUBLE || d_->seeking ||
                qstrcmp(property->name, "time-pos") != 0)
                continue;
            const double seconds = *static_cast<const double*>(property->data);
            d_->position = Milliseconds(seconds);
            if (d_->steppingFrom && *d_->steppingFrom != seconds) {
                d_->steppingFrom.reset();
                emit Settled();
            }
        } else if (event->event_id == MPV_EVENT_FILE_LOADED) {
            d_->loading = false;
            if (const std::optional<qint32> seek = std::exchange(d_->pendingSeek, std::nullopt))
                d_->Seek(*seek / 1000.0);
        } else if (event->event_id == MPV_EVENT_PLAYBACK_RESTART) {
            // The time reported before the picture came may be stale.
            const bool wasSeeking = std::exchange(d_->seeking, false);
            RefreshPosition();
            if (wasSeeking) emit Settled();
        } else if (event->event_id == MPV_EVENT_END_FILE) {
            const auto* end = static_cast<const mpv_event_end_file*>(event->data);
            if (end->reason == MPV_END_FILE_REASON_ERROR) {
                d_->loading = d_->seeking = false;
                d_->pendingSeek.reset();
                const QString text =
                    RenderError(d_->path, QString::fromUtf8(mpv_error_string(end->error)));
                // Shown from the loop, not from inside the drain.
                QTimer::singleShot(0, this, [text] { ShowStandardError(text); });
            }
        }
    }
}

void TFilterGraph::SetState(TState state) {
    if (d_->state == state) return;
    d_->state = state;
    emit StateChanged(state);
}

void TFilterGraph::ClearGraph() {
    d_->Command({"stop"});
    d_->path.clear();
    d_->duration = d_->position = 0;
    d_->seeking = d_->loading = false;
    d_->pendingSeek.reset();
    d_->steppingFrom.reset();
    d_->keyFrames.clear();
    d_->keyFramesRead = false;
    d_->frameTimes.reset();
    SetState(TState::Stopped);
}

bool TFilterGraph::RenderFile(const QString& path) {
    ClearGraph();
    QString error;
    d_->duration = ReadDuration(path, &error);
    if (!error.isEmpty() || !Active()) {
        if (!error.isEmpty())
            QTimer::singleShot(0, this,
                               [text = RenderError(path, error)] { ShowStandardError(text); });
        return false;
    }
    d_->path = path;
    d_->Command({"set", "pause", "yes"});
    d_->Command({"loadfile", path.toUtf8(), "replace"});
    // Settled once the first picture is shown.
    d_->loading = d_->seeking = true;
    return true;
}

bool TFilterGraph::Play() {
    if (d_->path.isEmpty()) return false;
    d_->Command({"set", "pause", "no"});
    SetState(TState::Playing);
    return true;
}

bool TFilterGraph::Pause() {
    if (d_->path.isEmpty()) return false;
    d_->Command({"set", "pause", "yes"});
    SetState(TState::Paused);
    return true;
}

bool TFilterGraph::Stop() {
    if (d_->path.isEmpty()) return false;
    d_->Command({"set", "pause", "yes"});
    SetPosition(0);
    SetState(TState::Stopped);
    return true;
}

TFilterGraph::TState TFilterGraph::State() const {
    return d_->state;
}
qint32 TFilterGraph::Duration() const {
    return d_->duration;
}
qint32 TFilterGraph::Position() const {
    return d_->position;
}

void TFilterGraph::SetPosition(qint32 milliseconds) {
    if (d_->path.isEmpty()) return;
    d_->steppingFrom.reset();
    if (d_->loading)
        d_->pendingSeek = milliseconds;
    else
        d_->Seek(milliseconds / 1000.0);
    // Readers see the new place before mpv reports it.
    d_->position = milliseconds;
    d_->seeking = true;
}

bool TFilterGraph::Settling() const {
    return d_->mpv && (d_->seeking || d_->steppingFrom);
}

// Window events go on (the picture is drawn meanwhile); the user's input
// waits, so that no key acts on a frame not yet shown.
void TFilterGraph::WaitUntilSettled() {
    if (!Settling()) return;
    QEventLoop loop;
    connect(this, &TFilterGraph::Settled, &loop, &QEventLoop::quit);
    QTimer::singleShot(SettleLimitMs, &loop, &QEventLoop::quit);
    // mpv reports a property only when it differs from its last report, so
    // a step back to a time it last reported stays silent: look instead.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [this] {
        double seconds = 0;
        if (d_->steppingFrom &&
            mpv_get_property(d_->mpv, "time-pos", MPV_FORMAT_DOUBLE, &seconds) >= 0 &&
            seconds != *d_->steppingFrom) {
            d_->steppingFrom.reset();
            d_->position = Milliseconds(seconds);
            emit Settled();
        }
    });
    poll.start(StepPollMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!Settling()) return;
    d_->seeking = false;
    d_->steppingFrom.reset();
    RefreshPosition();
}

void TFilterGraph::RefreshPosition() {
    double seconds = 0;
    if (d_->mpv && !d_->path.isEmpty() &&
        mpv_get_property(d_->mpv, "time-pos", MPV_FORMAT_DOUBLE, &seconds) >= 0)
        d_->position = Milliseconds(seconds);
}

qint32 TFilterGraph::MarkPosition() {
    WaitUntilSettled();
    if (d_->state != TState::Playing) RefreshPosition();
    return d_->position;
}

void TFilterGraph::StepFrames(int frames) {
    if (d_->path.isEmpty()) return;
    Pause();
    for (int i = 0; i < qAbs(frames); ++i) {
        WaitUntilSettled();
        RefreshPosition();
        if (frames > 0) {
            int ended = 0;
            mpv_get_property(d_->mpv, "eof-reached", MPV_FORMAT_FLAG, &ended);
            double seconds = 0;
            if (ended || mpv_get_property(d_->mpv, "time-pos", MPV_FORMAT_DOUBLE, &seconds) < 0)
                break;
            d_->steppingFrom = seconds;
            d_->Command({"frame-step"});
        } else if (!StepBack()) {
            break;
        }
    }
    WaitUntilSettled();
}

// mpv's own step back decodes from a key frame at least half a second
// earlier each time; an exact seek to the frame before, found in the
// file's packets, decodes from the nearest.
bool TFilterGraph::StepBack() {
    double seconds = 0;
    if (d_->loading || mpv_get_property(d_->mpv, "time-pos", MPV_FORMAT_DOUBLE, &seconds) < 0)
        return false;
    if (!d_->frameTimes) d_->frameTimes = std::make_unique<TFrameTimes>(d_->path);
    const std::optional<double> previous = d_->frameTimes->Before(seconds);
    if (!previous) return false;
    // Aimed just after the frame, so that the one before it is not shown.
    d_->Seek(*previous + std::min(SeekSlack, (seconds - *previous) / 2));
    d_->position = Milliseconds(*previous);
    d_->seeking = true;
    return true;
}

void TFilterGraph::JumpKeyFrame(int direction) {
    if (d_->path.isEmpty() || direction == 0) return;
    if (!d_->keyFramesRead) {
        d_->keyFrames = ReadKeyFrameTimes(d_->path);
        d_->keyFramesRead = true;
    }
    const qint32 now = MarkPosition();
    const QVector<qint32>& keys = d_->keyFrames;
    if (direction > 0) {
        const auto next = std::upper_bound(keys.begin(), keys.end(), now);
        if (next == keys.end()) return;
        SetPosition(*next);
    } else {
        const auto after = std::lower_bound(keys.begin(), keys.end(), now);
        if (after == keys.begin()) return;
        SetPosition(*(after - 1));
    }
    WaitUntilSettled();
}

void TFilterGraph::SetVideoWindow(TVideoWindow* window) {
    if (d_->window && d_->mpv) d_->window->AttachPlayer(nullptr);
    d_->window = window;
    if (d_->window && d_->mpv) d_->window->AttachPlayer(d_->mpv);
}
