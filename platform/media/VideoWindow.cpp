#include "platform/media/VideoWindow.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <QPainter>
#include <atomic>

struct TVideoWindow::Impl {
    mpv_render_context* context = nullptr;
    QImage frame;
    std::atomic_bool updateQueued{false};
};

TVideoWindow::TVideoWindow(QWidget* parent) : QWidget(parent), d_(std::make_unique<Impl>()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
}

TVideoWindow::~TVideoWindow() {
    AttachPlayer(nullptr);
}

void TVideoWindow::AttachPlayer(mpv_handle* player) {
    if (d_->context) {
        mpv_render_context_set_update_callback(d_->context, nullptr, nullptr);
        mpv_render_context_free(d_->context);
        d_->context = nullptr;
    }
    d_->frame = QImage();
    update();
    if (!player) return;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_render_context_create(&d_->context, player, params) < 0) {
        d_->context = nullptr;
        return;
    }
    // Called on mpv's threads: only hand the work to the GUI thread.
    mpv_render_context_set_update_callback(
        d_->context,
        [](void* data) {
            auto* window = static_cast<TVideoWindow*>(data);
            if (window->d_->updateQueued.exchange(true)) return;
            QMetaObject::invokeMethod(
                window, [window] { window->OnRenderUpdate(); }, Qt::QueuedConnection);
        },
        this);
}

void TVideoWindow::OnRenderUpdate() {
    d_->updateQueued = false;
    if (d_->context && (mpv_render_context_update(d_->context) & MPV_RENDER_UPDATE_FRAME))
        RenderFrame();
}

void TVideoWindow::RenderFrame() {
    if (size().isEmpty()) return;
    if (d_->frame.size() != size()) d_->frame = QImage(size(), QImage::Format_RGB32);
    int surface[2] = {d_->frame.width(), d_->frame.height()};
    size_t stride = static_cast<size_t>(d_->frame.bytesPerLine());
    int block = 0;  // the GUI thread never waits for a frame's time
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, surface},
                                 {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("bgr0")},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, d_->frame.bits()},
                                 {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_render_context_render(d_->context, params) < 0) d_->frame = QImage();
    update();
}

void TVideoWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // mpv scales to the surface with the aspect kept: draw again at the new size.
    if (d_->context && !d_->frame.isNull()) RenderFrame();
}

void TVideoWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (d_->frame.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(0, 0, d_->frame);
}
