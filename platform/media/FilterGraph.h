#pragma once

#include <QObject>
#include <QString>
#include <memory>

class TVideoWindow;

// The preview's media graph over libmpv: at most one source at a time.
// The duration is read with libavformat when the file is rendered, so it
// is exact and known as soon as RenderFile returns.
class TFilterGraph final : public QObject {
    Q_OBJECT
public:
    enum class TState { Stopped, Paused, Playing };

    explicit TFilterGraph(QObject* parent = nullptr);
    ~TFilterGraph() override;

    bool Active() const;
    void SetActive(bool active);

    // Stops and removes the current source.
    void ClearGraph();
    // Builds playback for the file and shows its picture in the bound
    // video window. Never raises: a file that cannot be opened is reported
    // through the standard error box from the message loop and plays
    // nothing, with a duration of 0.
    bool RenderFile(const QString& path);

    bool Play();
    bool Pause();
    bool Stop();
    TState State() const;

    // Milliseconds; 0 when unknown.
    qint32 Duration() const;
    // Where playback is, toward the earlier millisecond; right after a
    // seek, where it is going.
    qint32 Position() const;
    // Exact: the picture shown at the time asked, or the first after it.
    void SetPosition(qint32 milliseconds);
    // The time of the picture on the screen once any seek or step has
    // shown it; while playing, the position now.
    qint32 MarkPosition();
    // Pauses and moves by whole frames of the video (negative: back), by
    // the stream's own times, and returns once the frame is shown.
    void StepFrames(int frames);
    // Moves to the previous (negative) or next key frame of the video, and
    // returns once it is shown; nothing beyond the first or last.
    void JumpKeyFrame(int direction);

    void SetVideoWindow(TVideoWindow* window);

signals:
    void StateChanged(TFilterGraph::TState state);
    // A seek or frame step has shown its picture.
    void Settled();

private:
    void DrainEvents();
    bool Settling() const;
    void WaitUntilSettled();
    void RefreshPosition();
    bool StepBack();
    void SetState(TState state);
    void ShutDownPlayer();

    struct Impl;
    std::unique_ptr<Impl> d_;
};
