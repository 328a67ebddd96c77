#pragma once

#include <QString>
#include <QStringList>

// The encoder's arguments for one section, built as a list and never
// parsed from text: "-y -i <source> -ss <start> -t <length>", the option
// string split at its blanks, then the output. The source and the output
// are one argument each whatever they hold, and nothing in the options can
// move them; quotes in the options are plain characters.
QStringList EncoderArguments(const QString& source, const QString& start, const QString& length,
                             const QString& options, const QString& output);

// The option string as the encoder receives it: split at blanks, no
// empty items.
QStringList OptionArguments(const QString& options);
