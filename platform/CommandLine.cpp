#include "platform/CommandLine.h"

// Placeholder until the encoder's rule lands.
QStringList SplitCommandLine(const QString& commandLine) {
    return commandLine.split(' ', Qt::SkipEmptyParts);
}

QString QuoteCommandLineArgument(const QString& argument) {
    return '"' + argument + '"';
}
