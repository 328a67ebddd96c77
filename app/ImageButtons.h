#pragma once

#include <QPoint>
#include <QSize>

// The hot circle of the round Start image, in the image's coordinates. The
// Cancel image in its place shares it.
bool InsideStartCircle(QPoint position, QSize imageSize);
