/*
 * A horizontal position bar drawn by hand. Mouse drags and SeekTo move the position, and seeks are
 * passed to the TFilterGraph. While the graph plays, a one-second timer pulls the graph's duration
 * and position back into the bar. min_ ≤ position_ ≤ max_ always holds: every setter clamps
 * through SetPosition. PixelOf and ValueAt convert between values and x coordinates across a track
 * that is the width less one thumb length.
 */
#include "platform/widgets/DSTrackBar.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "platform/media/FilterGraph.h"
#include "platform/seams/ErrorBox.h"
#include "platform/widgets/Contrast.h"
#include "platform/widgets/TrackBarAccessible.h"

namespace {

// A little above the 3:1 that the parts of a control need.
constexpr double kChannelContrast = 3.5;

}  // namespace

TDSTrackBar::TDSTrackBar(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    InstallTrackBarAccessibility();
    timer_->setInterval(TimerInterval());
    // The timer stays stopped until SetFilterGraph sees the graph change to Playing.
    connect(timer_, &QTimer::timeout, this, Guarded([this] { Poll(); }));
}

void TDSTrackBar::SetFilterGraph(TFilterGraph* graph) {
    // Disconnecting only the old graph's connections to this bar keeps its StateChanged from still
    // starting or stopping the timer.
    if (graph_) disconnect(graph_, nullptr, this, nullptr);
    graph_ = graph;
    timer_->stop();
    // A graph that is already playing when it is set does not start the timer; that waits for its
    // next StateChanged to Playing.
    if (!graph_) return;
    // The bar follows the graph only while it plays.
    connect(graph_, &TFilterGraph::StateChanged, this, Guarded([this](TFilterGraph::TState state) {
                if (state == TFilterGraph::TState::Playing)
                    timer_->start();
                else
                    timer_->stop();
            }));
}

void TDSTrackBar::SetMin(int value) {
    min_ = value;
    // Pulling the other bound along keeps min ≤ max. Example: min 0, max 10, then SetMin(20) makes
    // max 20 and clamps the position to 20.
    max_ = qMax(max_, min_);
    SetPosition(position_);
}

void TDSTrackBar::SetMax(int value) {
    max_ = value;
    min_ = qMin(min_, max_);
    SetPosition(position_);
}

void TDSTrackBar::SetPosition(int value) {
    const int old = position_;
    position_ = qBound(min_, value, max_);
    // The bar repaints even when the value is unchanged, but assistive tools hear only real
    // changes.
    update();
    if (position_ == old) return;
    QAccessibleValueChangeEvent change(this, position_);
    QAccessible::updateAccessibility(&change);
}

void TDSTrackBar::SetSelStart(int value) {
    selStart_ = value;
    update();
}

void TDSTrackBar::SetSelEnd(int value) {
    selEnd_ = value;
    update();
}

int TDSTrackBar::PixelOf(int value) const {
    const int span = max_ - min_;
    const int track = width() - ThumbLength();
    // Example: width 108 with an 8-pixel thumb gives a 100-pixel track; with min 0 and max 10,
    // value 5 gives offset 50 and pixel 54. When min equals max, every value maps to the left end.
    const int offset = span > 0 ? qRound(double(value - min_) * track / span) : 0;
    return ThumbLength() / 2 + qBound(0, offset, track);
}

int TDSTrackBar::ValueAt(int x) const {
    const int track = width() - ThumbLength();
    if (track <= 0) return min_;
    // The inverse of PixelOf: x = 54 on that 100-pixel track gives 5. The result is not clamped
    // here; SetPosition clamps it.
    return min_ + qRound(double(x - ThumbLength() / 2) * (max_ - min_) / track);
}

void TDSTrackBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    const QColor ground = colours.color(QPalette::Window);
    const QColor ink = colours.color(QPalette::WindowText);
    // The channel's edge carries the contrast against the window, so that
    // its inside can stay the field colour and the selection stands out on
    // both.
    const QRect channel(ThumbLength() / 2 - 1, height() / 2 - 3, width() - ThumbLength() + 2, 6);
    painter.fillRect(channel, SoftestWithContrast(ink, ground, kChannelContrast));
    const QRect inside = channel.adjusted(1, 1, -1, -1);
    painter.fillRect(inside, colours.color(QPalette::Base));
    // Both ends at 0 means no selection, so a selection that really spans from 0 to 0 is not
    // drawn.
    if (selStart_ != 0 || selEnd_ != 0) {
        const int left = PixelOf(qMin(selStart_, selEnd_));
        painter.fillRect(QRect(left, inside.top(), PixelOf(qMax(selStart_, selEnd_)) - left + 1,
                               inside.height()),
                         colours.color(QPalette::Highlight));
    }
    painter.setPen(ink);
    // Ticks fall every 60 values from min, and one more is drawn at max even when the spacing does
    // not land on it.
    for (int tick = min_; tick < max_; tick += TickFrequency())
        painter.drawLine(PixelOf(tick), height() - 2, PixelOf(tick), height() - 1);
    painter.drawLine(PixelOf(max_), height() - 2, PixelOf(max_), height() - 1);
    const QRect thumb(PixelOf(position_) - ThumbLength() / 2, 0, ThumbLength(), height() - 3);
    painter.fillRect(thumb, colours.color(QPalette::Button));
    painter.drawRect(thumb.adjusted(0, 0, -1, -1));
}

void TDSTrackBar::mousePressEvent(QMouseEvent* event) {
    // Only the left button moves the thumb. Playback is not sought until release, so a drag sends
    // one seek.
    if (event->button() != Qt::LeftButton) return;
    leftDown_ = true;
    SetPosition(ValueAt(event->position().toPoint().x()));
}

void TDSTrackBar::mouseMoveEvent(QMouseEvent* event) {
    if (leftDown_) SetPosition(ValueAt(event->position().toPoint().x()));
}

void TDSTrackBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !leftDown_) return;
    leftDown_ = false;
    SeekGraph();
}

void TDSTrackBar::SeekTo(int value) {
    SetPosition(value);
    SeekGraph();
}

void TDSTrackBar::SeekGraph() {
    // The product is computed in 64 bits so that it cannot overflow. Example: Duration 120000, max
    // 120 and position 30 seek to 30000. A max of 0 or less sends no seek.
    if (graph_ && max_ > 0)
        graph_->SetPosition(static_cast<qint32>(qint64(graph_->Duration()) * position_ / max_));
}

void TDSTrackBar::SetValueTextSource(std::function<QString(int position)> source) {
    valueText_ = std::move(source);
}

QString TDSTrackBar::ValueText() const {
    return valueText_ ? valueText_(position_) : QString::number(position_);
}

void TDSTrackBar::FollowGraph() {
    if (!graph_) return;
    SetMin(0);
    // Duration and position are divided by 1000, truncating; SetMax comes before SetPosition so
    // that the new position is not clamped by the old maximum.
    SetMax(graph_->Duration() / 1000);
    SetPosition(graph_->Position() / 1000);
}

void TDSTrackBar::Poll() {
    // Polling stops while the left button is held, so the graph does not pull the thumb away from
    // the user's drag.
    if (leftDown_ || !graph_ || graph_->State() != TFilterGraph::TState::Playing) return;
    FollowGraph();
    emit Timer();
}
