/*
 * Formats section times with the user's decimal separator and assembles the encoder's command line
 * as one text, with both paths quoted.
 */
#include "split/EncoderCommand.h"

#include <cmath>

#include "platform/logic/CommandLine.h"
#include "platform/logic/Numbers.h"

namespace {

QString WithLocaleSeparator(QString number) {
    return number.replace(QLatin1Char('.'), LocaleDecimalSeparator());
}

}  // namespace

QString FormatSectionStart(double seconds) {
    // Rounds to milliseconds, then drops trailing zeros but keeps one decimal: 12.5004 gives
    // "12.500" and then "12.5", while 12 gives "12.000" and then "12.0".
    QString text = QString::number(std::round(seconds * 1000.0) / 1000.0, 'f', 3);
    while (text.endsWith(QLatin1Char('0')) && text.at(text.size() - 2) != QLatin1Char('.'))
        text.chop(1);
    return WithLocaleSeparator(text);
}

QString FormatSectionLength(double seconds) {
    return WithLocaleSeparator(QString::number(seconds, 'g', 15));
}

QString EncoderCommandLine(const QString& source, const QString& start, const QString& length,
                           const QString& options, const QString& output) {
    // options follows the length with no blank added, so a leading blank in options is what
    // separates them.
    return QStringLiteral(" -y -i ") + QuoteCommandLineArgument(source) + QStringLiteral(" -ss ") +
           start + QStringLiteral(" -t ") + length + options + QLatin1Char(' ') +
           QuoteCommandLineArgument(output);
}
