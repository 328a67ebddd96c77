#pragma once

#include <QImage>
#include <QWidget>

// Shows the media graph's picture, black when there is none. Frames are
// drawn by libmpv's software renderer into a QImage, so the window works
// alike on every Qt platform and can be checked with grab().
class TVideoWindow final : public QWidget {
    Q_OBJECT
public:
    explicit TVideoWindow(QWidget* parent);
    ~TVideoWindow() override;

    // Called by the graph; the window draws frames from this mpv core.
    // Passing nullptr frees the render context (always before the core).
    void AttachPlayer(void* mpvHandle);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnRenderUpdate();
    void RenderFrame();

    struct Impl;
    Impl* d_;
};
