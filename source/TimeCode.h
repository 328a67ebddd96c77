#pragma once

#include <QString>

// "hh:mm:ss", each field at least two digits; the fraction is dropped.
QString SecondsToTimeCode(double seconds);

// The same for a mark: a time that is not a whole second keeps its
// milliseconds, "hh:mm:ss.mmm" with the locale's decimal separator, so that
// TimeCodeToSeconds reads back exactly what is shown.
QString SecondsToExactTimeCode(double seconds);

// Toward zero to the millisecond, as SecondsToExactTimeCode shows it; a
// sum such as 10.7 - 3 still counts as 7.7.
qint64 WholeMilliseconds(double seconds);

// Seconds, or exactly -1.0 when the text is not a time code.
double TimeCodeToSeconds(const QString& text);
