/*
 * Draws plain tiles in place of artwork: PlaceholderPicture paints one filled, rounded tile with
 * its caption centred and wrapped, and PlaceholderImageList gathers one such tile per caption, in
 * order and all of one size.
 */
#include "app/Placeholders.h"

#include <QPainter>

QPixmap PlaceholderPicture(QSize size, const QString& caption, bool dimmed) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor face = dimmed ? QColor(200, 200, 200) : QColor(70, 110, 170);
    painter.setBrush(face);
    painter.setPen(face.darker(130));
    painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 6, 6);
    painter.setPen(dimmed ? QColor(140, 140, 140) : Qt::white);
    QFont font = painter.font();
    // The caption's pixel size is a third of the height, kept between 9 and 14: a 30-pixel tile
    // gets 10, a 60-pixel tile 14.
    font.setPixelSize(qMax(9, qMin(size.height() / 3, 14)));
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter | Qt::TextWordWrap, caption);
    return picture;
}

TImageList PlaceholderImageList(QSize size, const QStringList& captions, bool dimmed) {
    TImageList list{size, {}};
    for (const QString& caption : captions)
        list.Images.append(PlaceholderPicture(size, caption, dimmed));
    return list;
}
