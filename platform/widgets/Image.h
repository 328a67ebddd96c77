#pragma once

#include <QPixmap>
#include <QVector>
#include <QWidget>
#include <optional>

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
    // Where the last click's release was; empty when a key pressed it.
    std::optional<QPoint> LastClickPosition;

    void SetPicture(const QPixmap& picture);
    // The tooltip shows the hint up to its first "|".
    void SetHint(const QString& hint);
    // Makes the picture a button for the keyboard and for assistive tools:
    // reached with Tab, pressed with Space or Enter, named accessibleName.
    void ActAsButton(const QString& accessibleName);
    bool ActsAsButton() const;
    // A click with no pointer, as Space, Enter or an assistive tool gives.
    void ClickByKey();

signals:
    void Click();
    void MouseDown(Qt::MouseButton button, QPoint position);
    void MouseUp(Qt::MouseButton button, QPoint position);
    void MouseMove(QPoint position);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool leftPressed_ = false;
};

// Images of one size, addressed from 0. Each image may carry a device pixel
// ratio above 1; its size in window pixels is ImageSize all the same.
struct TImageList {
    QSize ImageSize;
    QVector<QPixmap> Images;

    // Copies image index onto the target's picture at its top-left corner.
    void Draw(int index, TImage* target) const;
};
