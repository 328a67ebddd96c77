#pragma once

#include <QString>

// "hh:mm:ss", each field at least two digits; the fraction is dropped.
QString SecondsToTimeCode(double seconds);

// Seconds, or exactly -1.0 when the text is not a time code.
double TimeCodeToSeconds(const QString& text);
