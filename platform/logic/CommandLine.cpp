/*
 * Splits one command-line string into arguments, and quotes one argument so that the split gives
 * it back. SplitCommandLine walks the text once. It tracks whether a quote is open and whether an
 * argument has started, so a bare "" still yields one empty argument.
 */
#include "platform/logic/CommandLine.h"

namespace {

bool IsBlank(QChar c) {
    return c == ' ' || c == '\t';
}

}  // namespace

QStringList SplitCommandLine(const QString& commandLine) {
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    const int n = commandLine.size();
    for (int i = 0; i < n;) {
        const QChar c = commandLine[i];
        if (c == '\\') {
            int backslashes = 0;
            while (i < n && commandLine[i] == '\\') ++backslashes, ++i;
            inArgument = true;
            if (i < n && commandLine[i] == '"') {
                // 2n backslashes and a quote: n backslashes, the quote groups;
                // 2n+1: n backslashes and a literal quote.
                current += QString(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    current += '"';
                    ++i;
                }
            } else {
                current += QString(backslashes, '\\');
            }
        } else if (c == '"') {
            quoted = !quoted;
            inArgument = true;
            ++i;
        } else if (IsBlank(c) && !quoted) {
            // Only a blank outside quotes ends an argument; a run of blanks adds nothing more,
            // since inArgument is false after the first.
            if (inArgument) arguments << current;
            current.clear();
            inArgument = false;
            ++i;
        } else {
            current += c;
            inArgument = true;
            ++i;
        }
    }
    if (inArgument) arguments << current;
    return arguments;
}

QString QuoteCommandLineArgument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    int backslashes = 0;
    for (const QChar c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count double only where a quote follows them.
        quoted += QString(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        quoted += c;
        backslashes = 0;
    }
    quoted += QString(2 * backslashes, '\\');
    quoted += '"';
    return quoted;
}
