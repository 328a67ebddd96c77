#pragma once

#include <QPixmap>
#include <QWidget>

// A picture that can act as a button: it draws its Picture with a
// transparent background and reports presses, releases, moves and clicks
// (a left press and release on it) with positions in its own coordinates.
// A disabled image receives no mouse events.
class TImage final : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent);

    QPixmap Picture;
    qint32 Tag = 0;

    void SetPicture(const QPixmap& picture);
    // The tooltip shows the hint up to its first "|".
    void SetHint(const QString& hint);

signals:
    void Click();
    void MouseDown(Qt::MouseButton button, QPoint position);
    void MouseUp(Qt::MouseButton button, QPoint position);
    void MouseMove(QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool leftPressed_ = false;
};

// Images of one size, addressed from 0.
struct TImageList {
    QSize ImageSize;
    QVector<QPixmap> Images;

    // Copies image index onto the target's picture at its top-left corner.
    void Draw(int index, TImage* target) const;
};
