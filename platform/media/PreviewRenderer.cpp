/*
 * Creates an mpv render context for one core, trying OpenGL on a private offscreen surface first
 * and mpv's software renderer second. Render then draws the current frame either into a
 * framebuffer object that is read back into an image, or straight into an image's pixel buffer.
 * gl_ decides the path, because it is set only when the OpenGL setup succeeded. The update
 * callback runs on mpv's threads, while FrameWaiting and Render are meant for the GUI thread.
 */
#include "platform/media/PreviewRenderer.h"

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

namespace {

// mpv resolves OpenGL functions through this, with the QOpenGLContext given in the init params as
// context.
void* ProcAddress(void* context, const char* name) {
    return reinterpret_cast<void*>(static_cast<QOpenGLContext*>(context)->getProcAddress(name));
}

}  // namespace

std::unique_ptr<TPreviewRenderer> TPreviewRenderer::Create(mpv_handle* player) {
    std::unique_ptr<TPreviewRenderer> renderer(new TPreviewRenderer);
    // Software rendering is tried only when no OpenGL context or surface can be made, or when mpv
    // refuses OpenGL.
    if (renderer->CreateOpenGL(player) || renderer->CreateSoftware(player)) return renderer;
    return nullptr;
}

bool TPreviewRenderer::CreateOpenGL(mpv_handle* player) {
    auto gl = std::make_unique<QOpenGLContext>();
    if (!gl->create()) return false;
    auto surface = std::make_unique<QOffscreenSurface>();
    surface->setFormat(gl->format());
    surface->create();
    // The context must be current while mpv creates its OpenGL objects.
    if (!surface->isValid() || !gl->makeCurrent(surface.get())) return false;
    mpv_opengl_init_params init{ProcAddress, gl.get()};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &init},
        {MPV_RENDER_PARAM_INVALID, nullptr}};
    const bool created = mpv_render_context_create(&context_, player, params) >= 0;
    // Released whether or not creation succeeded, so the GUI thread is not left with this context
    // current.
    gl->doneCurrent();
    if (!created) {
        // Reset so that CreateSoftware and the destructor start from a null context.
        context_ = nullptr;
        return false;
    }
    // Kept only on success, since UsesOpenGL and Render choose the path by gl_.
    gl_ = std::move(gl);
    surface_ = std::move(surface);
    return true;
}

bool TPreviewRenderer::CreateSoftware(mpv_handle* player) {
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_render_context_create(&context_, player, params) >= 0) return true;
    context_ = nullptr;
    return false;
}

TPreviewRenderer::~TPreviewRenderer() {
    if (!context_) return;
    // Cleared first so mpv's threads stop calling back into the window while the context is freed.
    mpv_render_context_set_update_callback(context_, nullptr, nullptr);
    // The OpenGL objects of the render context go with their context.
    if (gl_) gl_->makeCurrent(surface_.get());
    mpv_render_context_free(context_);
    if (!gl_) return;
    // The framebuffer object is deleted while its context is still current.
    target_.reset();
    gl_->doneCurrent();
}

void TPreviewRenderer::SetUpdateCallback(void (*callback)(void* data), void* data) {
    mpv_render_context_set_update_callback(context_, callback, data);
}

bool TPreviewRenderer::FrameWaiting() {
    return mpv_render_context_update(context_) & MPV_RENDER_UPDATE_FRAME;
}

QImage TPreviewRenderer::Render(QSize pixels) {
    // A zero-size widget gets a null image without asking mpv to render.
    if (pixels.isEmpty()) return QImage();
    return gl_ ? RenderOpenGL(pixels) : RenderSoftware(pixels);
}

QImage TPreviewRenderer::RenderOpenGL(QSize pixels) {
    if (!gl_->makeCurrent(surface_.get())) return QImage();
    // The framebuffer is reused while the size stays the same and recreated when it changes.
    if (!target_ || target_->size() != pixels)
        target_ = std::make_unique<QOpenGLFramebufferObject>(pixels);
    // An internal format of 0 leaves the choice of format to mpv.
    mpv_opengl_fbo fbo{static_cast<int>(target_->handle()), pixels.width(), pixels.height(), 0};
    int flip = 1;   // the framebuffer's first row is the picture's bottom
    int block = 0;  // the GUI thread never waits for a frame's time
    mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
                                 {MPV_RENDER_PARAM_FLIP_Y, &flip},
                                 {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    QImage frame;
    // The pixels are read back while the context is still current.
    if (mpv_render_context_render(context_, params) >= 0) frame = target_->toImage();
    gl_->doneCurrent();
    return frame;
}

QImage TPreviewRenderer::RenderSoftware(QSize pixels) {
    // mpv writes straight into this image's buffer, row by row at the image's own stride.
    QImage frame(pixels, QImage::Format_RGB32);
    int surface[2] = {pixels.width(), pixels.height()};
    size_t stride = static_cast<size_t>(frame.bytesPerLine());
    int block = 0;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, surface},
                                 {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("bgr0")},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, frame.bits()},
                                 {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    // A failed render returns a null image rather than the unwritten buffer.
    if (mpv_render_context_render(context_, params) < 0) return QImage();
    return frame;
}
