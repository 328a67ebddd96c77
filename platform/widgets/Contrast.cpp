/*
 * Computes WCAG relative luminance and contrast ratios for QColors, and uses them to choose black
 * or white ink or the palest blend of two colours that still reaches a target ratio.
 */
#include "platform/widgets/Contrast.h"

#include <QtMath>

namespace {

double Linear(double channel) {
    // Undoes the sRGB transfer curve: values up to 0.04045 are linear, higher ones follow a 2.4
    // power.
    return channel <= 0.04045 ? channel / 12.92 : qPow((channel + 0.055) / 1.055, 2.4);
}

QColor Mix(const QColor& from, const QColor& to, double share) {
    // A share of 0 gives from and 1 gives to; each channel is rounded to the nearest integer.
    auto channel = [share](int a, int b) { return qRound(a + (b - a) * share); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

}  // namespace

double RelativeLuminance(const QColor& colour) {
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
           0.0722 * Linear(colour.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Example: black on white gives (1 + 0.05) / (0 + 0.05) = 21.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor InkOn(const QColor& background) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // On a tie, black is chosen.
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

QColor SoftestWithContrast(const QColor& strong, const QColor& background, double ratio) {
    constexpr int kSteps = 64;
    for (int step = kSteps; step > 0; --step) {
        // Share runs from 64/65, about 0.985 and nearest to background, down to 1/65, so the first
        // candidate that passes is the softest one.
        const QColor candidate = Mix(strong, background, double(step) / (kSteps + 1));
        if (ContrastRatio(candidate, background) >= ratio) return candidate;
    }
    return strong;
}
