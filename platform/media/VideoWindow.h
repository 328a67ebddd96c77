#pragma once

#include <QWidget>
#include <memory>

struct mpv_handle;
class TPreviewRenderer;

// Shows the media graph's picture, black when there is none. Frames are
// rendered at the screen's device pixel ratio (OpenGL where the platform
// offers it, software otherwise) into an image that is painted 1:1, so
// the window works alike on every Qt platform and can be checked with
// grab().
class TVideoWindow final : public QWidget {
    Q_OBJECT
public:
    explicit TVideoWindow(QWidget* parent);
    ~TVideoWindow() override;

    // Called by the graph; the window draws frames from this mpv core.
    // Passing nullptr frees the render context (always before the core).
    void AttachPlayer(mpv_handle* player);

    // Whether frames come through OpenGL; false before a player is attached.
    bool RendersWithOpenGL() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnRenderUpdate();
    void RenderFrame();

    struct Impl;
    std::unique_ptr<Impl> d_;
};
