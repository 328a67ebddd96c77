/*
 * A widget that keeps a trackbar's range, position, selection and filter graph. The setters only
 * store values, and the paint, mouse and Poll handlers do nothing.
 */
#include "platform/DSTrackBar.h"

#include <QPainter>

// Placeholder until the bound bar lands.
TDSTrackBar::TDSTrackBar(QWidget* parent) : QWidget(parent) {}
void TDSTrackBar::SetFilterGraph(TFilterGraph* graph) {
    graph_ = graph;
}
void TDSTrackBar::SetMin(int value) {
    min_ = value;
}
void TDSTrackBar::SetMax(int value) {
    max_ = value;
}
void TDSTrackBar::SetPosition(int value) {
    // The position is clamped to the current range when set, so the range should be set first;
    // later SetMin or SetMax calls do not clamp it again.
    position_ = qBound(min_, value, max_);
}
void TDSTrackBar::SetSelStart(int value) {
    selStart_ = value;
}
void TDSTrackBar::SetSelEnd(int value) {
    selEnd_ = value;
}
void TDSTrackBar::paintEvent(QPaintEvent*) {}
void TDSTrackBar::mousePressEvent(QMouseEvent*) {}
void TDSTrackBar::mouseMoveEvent(QMouseEvent*) {}
void TDSTrackBar::mouseReleaseEvent(QMouseEvent*) {}
void TDSTrackBar::Poll() {}
