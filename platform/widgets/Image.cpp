#include "platform/widgets/Image.h"

#include <QMouseEvent>
#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TImage::SetPicture(const QPixmap& picture) {
    Picture = picture;
    update();
}

void TImage::SetHint(const QString& hint) {
    setToolTip(hint.section('|', 0, 0).trimmed());
}

void TImage::paintEvent(QPaintEvent*) {
    if (Picture.isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, Picture);
}

void TImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) leftPressed_ = true;
    emit MouseDown(event->button(), event->position().toPoint());
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = event->button() == Qt::LeftButton && leftPressed_ &&
                       rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) leftPressed_ = false;
    emit MouseUp(event->button(), event->position().toPoint());
    if (click) emit Click();
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
    emit MouseMove(event->position().toPoint());
}

void TImageList::Draw(int index, TImage* target) const {
    if (index < 0 || index >= Images.size()) return;
    QPixmap picture = target->Picture.isNull() ? QPixmap(target->size()) : target->Picture;
    if (target->Picture.isNull()) picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(0, 0, Images[index]);
    painter.end();
    target->SetPicture(picture);
}
