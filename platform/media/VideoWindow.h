#pragma once

#include <QImage>
#include <QWidget>
#include <memory>

struct mpv_handle;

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
    void AttachPlayer(mpv_handle* player);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnRenderUpdate();
    void RenderFrame();

    struct Impl;
    std::unique_ptr<Impl> d_;
};
