// Option assembly from any profile file: it ends (a hostile row count is
// skipped, not walked), and the options it yields cannot move the files
// the encoder reads and writes.

#include <QFile>
#include <QTemporaryDir>

#include "FuzzCheck.h"
#include "platform/logic/IniFile.h"
#include "profiles/OptionRows.h"
#include "split/EncoderArguments.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QByteArray input(reinterpret_cast<const char*>(data), int(size));
    const QString path = dir.path() + "/fuzz.apf";
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly)) return 0;
        out.write(input);
    }
    const TIniFile profile(path);
    int rows = 0;
    // What the editor would show: the caption at Index, or the row's text.
    const QString options = AssembleOptions(profile, [&](TRowGroup, const QString& row) {
        ++rows;
        const QStringList captions = SplitCommaList(ProfileKeys::Caption(profile, row));
        return captions.value(ProfileKeys::Index(profile, row), ProfileKeys::Caption(profile, row));
    });
    FUZZ_CHECK(rows <= MaxProfileRows, input);
    const QStringList arguments = EncoderArguments("/in/source.mov", "0.0", "1", options, "/out/x");
    FUZZ_CHECK(arguments[2] == "/in/source.mov" && arguments.last() == "/out/x", input);
    return 0;
}
