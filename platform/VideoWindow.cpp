/*
 * Gives TVideoWindow an empty private Impl; AttachPlayer ignores its argument, and each repaint
 * fills the whole widget with black.
 */
#include "platform/VideoWindow.h"

#include <QPainter>

// Placeholder until the libmpv renderer lands.
struct TVideoWindow::Impl {};

TVideoWindow::TVideoWindow(QWidget* parent) : QWidget(parent), d_(new Impl) {}
TVideoWindow::~TVideoWindow() {
    delete d_;
}
void TVideoWindow::AttachPlayer(void*) {}
void TVideoWindow::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Qt::black);
}
