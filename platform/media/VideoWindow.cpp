#include "platform/media/VideoWindow.h"

#include <QPainter>
#include <atomic>

#include "platform/media/PreviewRenderer.h"

struct TVideoWindow::Impl {
    std::unique_ptr<TPreviewRenderer> renderer;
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
    d_->renderer.reset();
    d_->frame = QImage();
    update();
    if (!player) return;
    d_->renderer = TPreviewRenderer::Create(player);
    if (!d_->renderer) return;
    // Called on mpv's threads: only hand the work to the GUI thread.
    d_->renderer->SetUpdateCallback(
        [](void* data) {
            auto* window = static_cast<TVideoWindow*>(data);
            if (window->d_->updateQueued.exchange(true)) return;
            QMetaObject::invokeMethod(
                window, [window] { window->OnRenderUpdate(); }, Qt::QueuedConnection);
        },
        this);
}

bool TVideoWindow::RendersWithOpenGL() const {
    return d_->renderer && d_->renderer->UsesOpenGL();
}

void TVideoWindow::OnRenderUpdate() {
    d_->updateQueued = false;
    if (d_->renderer && d_->renderer->FrameWaiting()) RenderFrame();
}

void TVideoWindow::RenderFrame() {
    // One image pixel per device pixel: a scaled screen must not enlarge
    // a picture rendered for a smaller one.
    const qreal ratio = devicePixelRatioF();
    d_->frame = d_->renderer->Render((QSizeF(size()) * ratio).toSize());
    d_->frame.setDevicePixelRatio(ratio);
    update();
}

void TVideoWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // mpv scales to the surface with the aspect kept: draw again at the new size.
    if (d_->renderer && !d_->frame.isNull()) RenderFrame();
}

void TVideoWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (d_->frame.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(QPointF(0, 0), d_->frame);
}
