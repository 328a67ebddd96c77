#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class TFilterGraph;
class QTimer;

// The preview's position bar, bound to the media graph. While the graph
// plays, every TimerInterval ms it sets its maximum to the duration / 1000
// and its position to the playback position / 1000 (both truncated), then
// emits Timer. Nothing happens while the left button is held on it;
// releasing the left button seeks to duration x position / maximum. It
// draws a tick every TickFrequency positions and the selection between its
// two ends, in either order, unless both are 0. Assistive technology sees
// it as a slider whose value is the position.
class TDSTrackBar final : public QWidget {
    Q_OBJECT
public:
    explicit TDSTrackBar(QWidget* parent);

    void SetFilterGraph(TFilterGraph* graph);

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    int SelStart() const { return selStart_; }
    int SelEnd() const { return selEnd_; }
    int TickFrequency() const { return 60; }
    int ThumbLength() const { return 8; }
    int TimerInterval() const { return 1000; }

    void SetMin(int value);
    void SetMax(int value);
    void SetPosition(int value);  // limited to Min..Max
    void SetSelStart(int value);
    void SetSelEnd(int value);

    // What the timer does, at once and whatever the graph's state: for a
    // seek the user should see without waiting for the next tick.
    void FollowGraph();

    // Moves the position and playback there, as releasing the mouse does.
    void SeekTo(int value);

    // How the position reads aloud; the plain number without a source.
    void SetValueTextSource(std::function<QString(int position)> source);
    QString ValueText() const;

signals:
    void Timer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Poll();
    void SeekGraph();
    int PixelOf(int value) const;
    int ValueAt(int x) const;

    TFilterGraph* graph_ = nullptr;
    QTimer* timer_ = nullptr;
    int min_ = 0;
    int max_ = 10;
    int position_ = 0;
    int selStart_ = 0;
    int selEnd_ = 0;
    bool leftDown_ = false;
    std::function<QString(int position)> valueText_;
};
