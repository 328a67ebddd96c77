/*
 * Divides a range into sections whose lengths are measured between the starts as written, so the
 * written sections meet with no gap.
 */
#include "split/Sections.h"

#include "platform/logic/Numbers.h"
#include "split/EncoderCommand.h"

namespace {

// The value the encoder reads back from a written start.
double WrittenValue(const QString& text) {
    double value = 0;
    TryParseLocaleFloat(text, &value);
    return value;
}

}  // namespace

QVector<TSection> PlanSections(double start, double end, int count) {
    QVector<TSection> sections;
    if (count < 1) return sections;
    const double step = (end - start) / count;
    QVector<QString> starts;
    for (int i = 0; i < count; ++i) starts.append(FormatSectionStart(i * step + start));
    for (int i = 0; i < count; ++i) {
        // Example: 0 to 10 in 3 writes starts "0.0", "3.333" and "6.667", giving lengths of 3.333,
        // 3.334 and 3.333. A single section uses the unrounded start.
        const double from = count == 1 ? start : WrittenValue(starts[i]);
        const double to = i + 1 < count ? WrittenValue(starts[i + 1]) : end;
        const double length = to - from;
        sections.append({starts[i], FormatSectionLength(length), length});
    }
    return sections;
}
