#pragma once

#include <QPixmap>
#include <QStringList>

#include "platform/widgets/Image.h"

// Plain pictures that stand in for the artwork: a framed tile with a caption.
QPixmap PlaceholderPicture(QSize size, const QString& caption, bool dimmed = false);
TImageList PlaceholderImageList(QSize size, const QStringList& captions, bool dimmed = false);
