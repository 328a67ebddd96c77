// Option assembly from any profile file: it ends (a hostile row count is
// skipped, not walked), and the options it yields cannot move the files
// the encoder reads and writes.

#include <QFile>
#include <QTemporaryDir>

#include "FuzzCheck.h"
#include "platform/logic/IniFile.h"
#include "profiles/OptionRows.h"
#include "profiles/Profile.h"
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
    // Assembled with the values the profile shows once loaded.
    const TProfile profile = ProfileFromFile(TIniFile(path));
    FUZZ_CHECK(profile.rows.size() <= size_t(MaxProfileRows), input);
    const QString options = AssembleOptions(profile, profile);
    const QStringList arguments = EncoderArguments("/in/source.mov", "0.0", "1", options, "/out/x");
    FUZZ_CHECK(arguments[2] == "/in/source.mov" && arguments.last() == "/out/x", input);
    return 0;
}
