/*
 * Builds one section's encoder arguments from fixed flags, the start and length, the option string
 * split at blanks, and the output path.
 */
#include "split/EncoderArguments.h"

QStringList OptionArguments(const QString& options) {
    // Runs of blanks give no empty items: "-an  -c copy" gives three.
    return options.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList EncoderArguments(const QString& source, const QString& start, const QString& length,
                             const QString& options, const QString& output) {
    return QStringList{QStringLiteral("-y"),
                       QStringLiteral("-i"),
                       source,
                       QStringLiteral("-ss"),
                       start,
                       QStringLiteral("-t"),
                       length} +
           OptionArguments(options) + QStringList{output};
}
