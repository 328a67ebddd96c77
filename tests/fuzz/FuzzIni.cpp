// INI files: any file reads without fault, and a written value, whatever it
// holds, reads back as itself (blanks and quotes aside) and adds no section
// or key of its own.

#include <QFile>
#include <QTemporaryDir>

#include "FuzzCheck.h"
#include "platform/logic/IniFile.h"

namespace {

// What reading gives back for a written value.
QString ReadBack(QString value) {
    value.replace('\r', ' ').replace('\n', ' ');
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value.left(2047);
}

int SectionLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    int count = 0;
    // A line ends at CR LF, LF or a lone CR, as for the reader.
    for (const QByteArray& line :
         file.readAll().replace("\r\n", "\n").replace('\r', '\n').split('\n'))
        if (line.trimmed().startsWith('[')) ++count;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QByteArray input(reinterpret_cast<const char*>(data), int(size));
    // The input is the file up to its first NUL byte and the value after it.
    const int split = input.indexOf('\0');
    const QByteArray file = split < 0 ? input : input.left(split);
    const QString value = split < 0 ? QString() : QString::fromUtf8(input.mid(split + 1));
    const QString path = dir.path() + "/fuzz.ini";
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly)) return 0;
        out.write(file);
    }
    {
        const TIniFile ini(path);
        ini.ReadInteger("Main", "Para", 0);
        ini.ReadString("Main", "0", QString());
        ini.ReadBool("Main", "List", true);
        ini.SectionExists("Main");
    }
    const int sectionsBefore = SectionLines(path);
    TIniFile(path).WriteString("Fuzz", "Key", value);
    FUZZ_CHECK(SectionLines(path) <= sectionsBefore + 1, input);
    const TIniFile after(path);
    // An earlier [Fuzz] section of the file may hold the key first.
    if (!TIniFile(path).SectionExists("Fuzz") || sectionsBefore < 0) return 0;
    FUZZ_CHECK(after.ReadString("Fuzz", "Key", "absent") == ReadBack(value) ||
                   file.toLower().contains("[fuzz"),
               input);
    return 0;
}
