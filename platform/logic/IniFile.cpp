#include "platform/logic/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <optional>

#include "platform/logic/Numbers.h"
#include "platform/logic/PlatformError.h"

namespace {

constexpr int kMaxValueLength = 2047;

QStringList ReadLines(const QString& path, QString* lineEnd = nullptr) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(file.readAll());
    // A rewrite keeps the file's own line ends.
    if (lineEnd)
        *lineEnd =
            text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lines = text.split('\n');
    for (QString& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// The name of the section a line opens, if it opens one.
std::optional<QString> SectionOf(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith('[')) return std::nullopt;
    const int close = t.indexOf(']');
    if (close < 0) return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

// The key of a "key=value" line, if it is one.
std::optional<QString> KeyOf(const QString& line) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(';')) return std::nullopt;
    const int eq = line.indexOf('=');
    if (eq < 0) return std::nullopt;
    return line.left(eq).trimmed();
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

std::optional<QString> FindValue(const QStringList& lines, const QString& section,
                                 const QString& key) {
    bool inSection = false;
    for (const QString& line : lines) {
        if (const auto name = SectionOf(line)) {
            inSection = SameName(*name, section);
            continue;
        }
        if (!inSection) continue;
        const auto lineKey = KeyOf(line);
        if (!lineKey || !SameName(*lineKey, key)) continue;
        QString value = line.mid(line.indexOf('=') + 1).trimmed();
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value.left(kMaxValueLength);
    }
    return std::nullopt;
}

bool IsReadOnlyFile(const QString& path) {
    // Read-only means no write bit for anyone, as a read-only attribute
    // would; this also holds for a user who could override the bits, so
    // WriteUser (the current user's access, always set for root) is left out.
    const QFileInfo info(path);
    if (!info.exists()) return false;
    // WriteUser is left out: it reports what the current user may do, and
    // root may always write.
    const auto writeBits =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return (info.permissions() & writeBits) == 0;
}

}  // namespace

TIniFile::TIniFile(QString path) : path_(std::move(path)) {}

QString TIniFile::ReadString(const QString& section, const QString& key,
                             const QString& fallback) const {
    return FindValue(ReadLines(path_), section, key).value_or(fallback);
}

qint32 TIniFile::ReadInteger(const QString& section, const QString& key, qint32 fallback) const {
    const auto value = FindValue(ReadLines(path_), section, key);
    return value ? ParseInt32Or(*value, fallback) : fallback;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const QString& section) const {
    for (const QString& line : ReadLines(path_))
        if (const auto name = SectionOf(line); name && SameName(*name, section)) return true;
    return false;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    const EPlatformError failure(QStringLiteral("Unable to write to %1").arg(path_));
    if (IsReadOnlyFile(path_)) throw failure;

    QString lineEnd = QStringLiteral("\n");
    QStringList lines = ReadLines(path_, &lineEnd);
    const QString entry = key + '=' + value;
    int sectionLine = -1;
    int lastInSection = -1;  // last non-blank line of the section
    bool inSection = false;
    bool written = false;
    for (int i = 0; i < lines.size() && !written; ++i) {
        if (const auto name = SectionOf(lines[i])) {
            if (inSection) break;
            inSection = SameName(*name, section);
            if (inSection) sectionLine = lastInSection = i;
            continue;
        }
        if (!inSection) continue;
        if (!lines[i].trimmed().isEmpty()) lastInSection = i;
        if (const auto lineKey = KeyOf(lines[i]); lineKey && SameName(*lineKey, key)) {
            lines[i] = entry;
            written = true;
        }
    }
    if (!written) {
        if (sectionLine >= 0) {
            lines.insert(lastInSection + 1, entry);
        } else {
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines.append(QString());
            lines.append('[' + section + ']');
            lines.append(entry);
        }
    }

    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) throw failure;
    const QByteArray bytes = (lines.join(lineEnd) + lineEnd).toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit()) throw failure;
}

void TIniFile::WriteInteger(const QString& section, const QString& key, qint32 value) {
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
