/*
 * Converts seconds to "hh:mm:ss" text, with or without milliseconds, and parses such text back.
 * SecondsToExactTimeCode builds on WholeMilliseconds and SecondsToTimeCode.
 */
#include "source/TimeCode.h"

#include <QtGlobal>

#include "platform/logic/Numbers.h"

namespace {

QString Field(qint64 value) {
    // Pads but never cuts: 5 gives "05", 123 gives "123" and -5 gives "-05".
    const QString digits = QString::number(qAbs(value)).rightJustified(2, '0');
    return value < 0 ? '-' + digits : digits;
}

}  // namespace

QString SecondsToTimeCode(double seconds) {
    const qint64 t = TruncateToInt64(seconds);
    // Integer division truncates toward zero, so a negative time puts the sign on each field:
    // -3661 gives hours, minutes and seconds of -1 each, "-01:-01:-01".
    const qint64 hours = t / 3600;
    const qint64 minutes = (t - hours * 3600) / 60;
    const qint64 secs = t - hours * 3600 - minutes * 60;
    return Field(hours) + ':' + Field(minutes) + ':' + Field(secs);
}

qint64 WholeMilliseconds(double seconds) {
    // Microseconds first, so that the binary noise of a sum does not take
    // off a whole millisecond.
    return TruncateToInt64(static_cast<double>(RoundHalfEven(seconds * 1e6)) / 1000.0);
}

QString SecondsToExactTimeCode(double seconds) {
    const qint64 milliseconds = WholeMilliseconds(seconds);
    // For 7.7 s the count is 7700, the fraction 700 and the whole part 7, giving "00:00:07"
    // followed by the separator and "700".
    const qint64 fraction = milliseconds % 1000;
    const QString whole = SecondsToTimeCode(static_cast<double>(milliseconds / 1000));
    if (fraction == 0) return whole;
    // A time between 0 and -1 has no minus sign in its whole seconds.
    const QString sign = milliseconds < 0 && milliseconds > -1000 ? QStringLiteral("-") : QString();
    // The sign and the fraction join the seconds field: -0.5 gives "00:00:" + "-" + "00" +
    // separator + "500".
    const int secondsAt = whole.lastIndexOf(':') + 1;
    return whole.left(secondsAt) + sign + whole.mid(secondsAt) + LocaleDecimalSeparator() +
           QString::number(qAbs(fraction)).rightJustified(3, '0');
}

double TimeCodeToSeconds(const QString& text) {
    const int first = text.indexOf(':');
    if (first < 0) return -1.0;
    const QString rest = text.mid(first + 1);
    const int second = rest.indexOf(':');
    if (second < 0) return -1.0;
    const QString secondsText = rest.mid(second + 1);
    qint32 hours = 0;
    qint32 minutes = 0;
    double seconds = 0;
    // A seconds part that starts with a point is refused, even where the float parser would take
    // it.
    if (!TryParseInt32(text.left(first), &hours) || !TryParseInt32(rest.left(second), &minutes) ||
        !TryParseLocaleFloat(secondsText, &seconds) || secondsText.startsWith('.'))
        return -1.0;
    // The whole-minute part is 32-bit arithmetic, as the format defines it.
    const qint32 whole = static_cast<qint32>(static_cast<quint32>(hours) * 3600u +
                                             static_cast<quint32>(minutes) * 60u);
    return static_cast<double>(whole) + seconds;
}
