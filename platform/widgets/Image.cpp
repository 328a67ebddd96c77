/*
 * A widget that paints a pixmap and reports mouse presses, releases, moves and clicks as signals.
 * After ActAsButton it can also take Tab focus and be pressed with Space or Enter. Whether it acts
 * as a button is read from its focus policy, not from a flag. An accessibility factory, installed
 * with the first TImage, shows it to assistive tools as a pressable button or as a plain graphic.
 * TImageList draws one of its images into a TImage's picture.
 */
#include "platform/widgets/Image.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

bool IsPressKey(const QKeyEvent* event) {
    const int key = event->key();
    // The keypad modifier is ignored so that the numeric keypad's Enter counts; any other modifier
    // means the key is not a press.
    return (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// What assistive tools see of an image: a button that can be pressed, or a
// plain graphic.
class TImageAccessible final : public QAccessibleWidget {
public:
    explicit TImageAccessible(TImage* image)
        : QAccessibleWidget(image,
                            image->ActsAsButton() ? QAccessible::Button : QAccessible::Graphic) {}

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        // The press action is offered only while the image is enabled.
        if (Image()->ActsAsButton() && Image()->isEnabled()) names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& actionName) override {
        if (actionName == pressAction() && Image()->ActsAsButton() && Image()->isEnabled())
            Image()->ClickByKey();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    TImage* Image() const { return static_cast<TImage*>(widget()); }
};

QAccessibleInterface* ImageAccessibleFactory(const QString& className, QObject* object) {
    // Returning nullptr for any other class lets Qt's other factories answer.
    if (className == QLatin1String("TImage") && object && object->isWidgetType())
        return new TImageAccessible(static_cast<TImage*>(object));
    return nullptr;
}

}  // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) {
    // The static initialiser runs once, so the factory is installed a single time for the whole
    // program.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(ImageAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TImage::SetPicture(const QPixmap& picture) {
    Picture = picture;
    update();
}

void TImage::SetHint(const QString& hint) {
    // Only the text before the first "|" becomes the tooltip: "Play|Starts playback" shows "Play".
    setToolTip(hint.section('|', 0, 0).trimmed());
}

void TImage::ActAsButton(const QString& accessibleName) {
    // Tab only: a mouse click must not take the focus from a field.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(accessibleName);
}

bool TImage::ActsAsButton() const {
    // Any focus policy other than NoFocus counts as acting as a button.
    return focusPolicy() != Qt::NoFocus;
}

void TImage::ClickByKey() {
    // Clearing the position tells Click handlers that this click came from the keyboard and has no
    // point.
    LastClickPosition.reset();
    emit Click();
}

bool TImage::event(QEvent* event) {
    // A focused button takes Space and Enter before any window shortcut.
    if (event->type() == QEvent::ShortcutOverride && ActsAsButton() &&
        IsPressKey(static_cast<QKeyEvent*>(event))) {
        // Accepting ShortcutOverride makes Qt send the key to keyPressEvent instead of to a window
        // shortcut.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void TImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!Picture.isNull()) painter.drawPixmap(0, 0, Picture);
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
}

void TImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) leftPressed_ = true;
    emit MouseDown(event->button(), event->position().toPoint());
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    const bool click =
        event->button() == Qt::LeftButton && leftPressed_ && rect().contains(position);
    if (event->button() == Qt::LeftButton) leftPressed_ = false;
    // MouseUp is emitted before Click, and LastClickPosition is set just before Click.
    emit MouseUp(event->button(), position);
    if (click) {
        LastClickPosition = position;
        emit Click();
    }
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
    emit MouseMove(event->position().toPoint());
}

void TImage::keyPressEvent(QKeyEvent* event) {
    if (ActsAsButton() && IsPressKey(event)) {
        // Auto-repeat presses are swallowed without a click, so holding the key gives only one.
        if (!event->isAutoRepeat()) ClickByKey();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TImageList::Draw(int index, TImage* target) const {
    if (index < 0 || index >= Images.size()) return;
    const QPixmap& image = Images[index];
    QPixmap picture = target->Picture;
    // The target's picture is reused, so earlier images drawn into it stay outside the new one's
    // area. A new transparent pixmap of the target's size in device pixels is made when there is
    // no picture or the pixel ratio differs.
    if (picture.isNull() || picture.devicePixelRatio() != image.devicePixelRatio()) {
        picture = QPixmap(target->size() * image.devicePixelRatio());
        picture.setDevicePixelRatio(image.devicePixelRatio());
        picture.fill(Qt::transparent);
    }
    QPainter painter(&picture);
    // Source mode replaces pixels, alpha included, so transparent parts of the image clear what
    // was drawn there before.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(0, 0, image);
    painter.end();
    target->SetPicture(picture);
}
