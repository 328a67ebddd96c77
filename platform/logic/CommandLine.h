#pragma once

#include <QString>
#include <QStringList>

// The encoder's command line is one string, shared by the program (which
// builds it) and the encoder (which splits it), by the Windows rule:
// blanks separate arguments, double quotes group, a backslash before a
// quote makes a literal quote, backslashes elsewhere are literal.

QStringList SplitCommandLine(const QString& commandLine);

// A path as one quoted argument: quotes inside it (and the backslashes
// before them) escaped, so that SplitCommandLine gives the path back whole.
QString QuoteCommandLineArgument(const QString& argument);
