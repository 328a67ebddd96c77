#pragma once

#include <QString>

// The numbers of the encoder's command line, in the user's decimal format.

// Seconds with one to three decimals, halves away from zero: 12.0, 13.333.
QString FormatSectionStart(double seconds);
// Seconds in general format: up to 15 significant digits, no trailing zeros.
QString FormatSectionLength(double seconds);

// " -y -i <source> -ss <start> -t <length><options> <output>", both paths
// quoted by the shared command-line rule.
QString EncoderCommandLine(const QString& source, const QString& start, const QString& length,
                           const QString& options, const QString& output);
