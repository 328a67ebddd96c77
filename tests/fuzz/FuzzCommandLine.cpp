// The encoder's arguments: whatever the source, the options and the output
// hold, the source and the output are one argument each in their places,
// the options cannot add blanks or empty arguments, and the CommandLine
// text reads back to the same files.

#include <QList>

#include "FuzzCheck.h"
#include "platform/logic/CommandLine.h"
#include "split/EncoderArguments.h"
#include "split/EncoderCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), int(size));
    const QList<QByteArray> parts = input.split('\0');
    const QString source = QString::fromUtf8(parts.value(0));
    const QString options = QString::fromUtf8(parts.value(1));
    const QString output = QString::fromUtf8(parts.value(2));
    const QStringList arguments = EncoderArguments(source, "1.0", "2", options, output);
    const QStringList optionArguments = OptionArguments(options);
    FUZZ_CHECK(arguments.size() == 8 + optionArguments.size(), input);
    FUZZ_CHECK(arguments[2] == source && arguments.last() == output, input);
    FUZZ_CHECK(arguments.mid(7, optionArguments.size()) == optionArguments, input);
    for (const QString& item : optionArguments)
        FUZZ_CHECK(!item.isEmpty() && !item.contains(' '), input);
    const QStringList text = SplitCommandLine(EncoderCommandLine(source, "1.0", "2", "", output));
    FUZZ_CHECK(text == (QStringList{"-y", "-i", source, "-ss", "1.0", "-t", "2", output}), input);
    return 0;
}
