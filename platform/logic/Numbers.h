#pragma once

#include <QString>
#include <QtGlobal>

// The number rules shared by every part of the program and by the encoder:
// INI integers and switches, time-code fields, progress values.

// Decimal with optional leading blanks and sign, or hexadecimal after
// "0x", "0X" or "$"; nothing may follow the digits. Fails outside 32 bits.
bool TryParseInt32(const QString& text, qint32* value);
qint32 ParseInt32Or(const QString& text, qint32 fallback);

// Decimal number in the user's locale: optional blanks, sign, digits with an
// optional fraction after the locale's separator, optional exponent,
// optional trailing blanks.
bool TryParseLocaleFloat(const QString& text, double* value);
// The same with an explicit separator (the encoder also accepts ".").
bool TryParseFloat(const QString& text, QChar decimalSeparator, double* value);

// From the desktop's locale settings, not from LC_NUMERIC (which libmpv
// needs to stay "C").
QChar LocaleDecimalSeparator();

// Toward zero; values beyond 64 bits clamp to the nearest end, NaN gives 0.
qint64 TruncateToInt64(double value);

// Nearest integer, halves to even (banker's rounding); clamped the same way.
qint64 RoundHalfEven(double value);
