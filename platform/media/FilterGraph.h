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
    qint32 Position() const;
    void SetPosition(qint32 milliseconds);
    // Pauses and moves by whole frames of the video (negative: back), to
    // the exact frame; nothing without a frame rate.
    void StepFrames(int frames);

    void SetVideoWindow(TVideoWindow* window);

signals:
    void StateChanged(TFilterGraph::TState state);

private:
    void DrainEvents();
    void SetState(TState state);
    void ShutDownPlayer();

    struct Impl;
    std::unique_ptr<Impl> d_;
};
