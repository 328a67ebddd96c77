#pragma once

#include <QImage>
#include <QSize>
#include <memory>

struct mpv_handle;
struct mpv_render_context;
class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

// Draws the frames of one mpv core into images of a given size in device
// pixels: through OpenGL where the platform can make a context, in
// software where it cannot. The context is the renderer's own, so it
// exists before the preview is first shown and the core can load a file
// at once. Freed before the core.
class TPreviewRenderer final {
public:
    // nullptr when the core refuses both ways of rendering.
    static std::unique_ptr<TPreviewRenderer> Create(mpv_handle* player);
    ~TPreviewRenderer();

    TPreviewRenderer(const TPreviewRenderer&) = delete;
    TPreviewRenderer& operator=(const TPreviewRenderer&) = delete;

    bool UsesOpenGL() const { return gl_ != nullptr; }

    // Called on mpv's own threads when a new frame may be waiting.
    void SetUpdateCallback(void (*callback)(void* data), void* data);
    // Whether a new frame waits; call on the GUI thread after the callback.
    bool FrameWaiting();
    // The current frame scaled into pixels with its aspect kept, black
    // around it; a null image when rendering fails.
    QImage Render(QSize pixels);

private:
    TPreviewRenderer() = default;
    bool CreateOpenGL(mpv_handle* player);
    bool CreateSoftware(mpv_handle* player);
    QImage RenderOpenGL(QSize pixels);
    QImage RenderSoftware(QSize pixels);

    mpv_render_context* context_ = nullptr;
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLContext> gl_;
    std::unique_ptr<QOpenGLFramebufferObject> target_;
};
