#pragma once

#include <QColor>

// Colour contrast as WCAG 2.1 measures it: text needs 4.5:1 against its
// background, the parts of a control 3:1.
constexpr double kTextContrast = 4.5;
constexpr double kControlContrast = 3.0;

// Relative luminance of an sRGB colour, 0 for black to 1 for white.
double RelativeLuminance(const QColor& colour);
// From 1:1 (equal luminance) to 21:1 (black on white), in either order.
double ContrastRatio(const QColor& a, const QColor& b);

// Black or white, whichever reads better on background.
QColor InkOn(const QColor& background);

// The colour between strong and background nearest to background that
// still keeps the given contrast with it: a muted tone that remains
// legible. strong itself when even it falls short.
QColor SoftestWithContrast(const QColor& strong, const QColor& background, double ratio);
