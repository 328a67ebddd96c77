#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

#include "platform/widgets/Image.h"

// The program's pictures, drawn from the SVG sources built into it, at the
// screen's device pixel ratio and in the colours of the look in effect.

// Up images 0..2 and down images 3..5 of three small buttons, 63 by 35,
// from the glyphs named (such as "play").
TImageList SmallButtonImages(const QString& first, const QString& second, const QString& third);
// Start normal, hover and pressed (0..2), Cancel the same (3..5), 110 by 110.
TImageList CircleImages();
// The seven tool bar images, 48 by 48; greyed for disabled buttons.
TImageList ToolbarImages(bool greyed);

QPixmap ScreenPicture();      // 390 by 290, the preview's frame
QPixmap BannerPicture();      // 320 by 80, before the first source
QPixmap DecorationPicture();  // 263 by 99, behind the Start circle
QPixmap LogoPicture();        // 137 by 63
