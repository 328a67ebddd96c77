#include "platform/logic/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>

#include "platform/logic/Numbers.h"
#include "platform/logic/PlatformError.h"
#include "platform/logic/RawText.h"
#include "platform/logic/WholeFile.h"

namespace {

constexpr int kMaxValueLength = 2047;

QString Fold(const QString& name) {
    return name.toCaseFolded();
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

QString ValueOf(const QString& line) {
    QString value = line.mid(line.indexOf('=') + 1).trimmed();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value.left(kMaxValueLength);
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.append(text.mid(start));
    return lines;
}

bool IsReadOnlyFile(const QString& path) {
    // Read-only means no write bit for anyone, as a read-only attribute
    // would; WriteUser is left out: it reports what the current user may do,
    // and root may always write.
    const QFileInfo info(path);
    if (!info.exists()) return false;
    const auto writeBits =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return (info.permissions() & writeBits) == 0;
}

}  // namespace

TIniFile::TIniFile(QString path) : path_(std::move(path)), lineEnd_(QStringLiteral("\n")) {
    std::optional<QByteArray> bytes = ReadWholeFile(path_, kMaxSettingsFileBytes, &tooLarge_);
    // Every write rewrites and rescans the whole file: a bound on the lines
    // keeps a hostile file from making each one take seconds.
    if (bytes && std::max(bytes->count('\n'), bytes->count('\r')) > kMaxSettingsFileLines) {
        tooLarge_ = true;
        bytes.reset();
    }
    if (!bytes) {
        // A file that is there but cannot be read must not be taken for an
        // empty one: the next write would wipe it.
        unreadable_ = QFileInfo::exists(path_);
        return;
    }
    const QString text = DecodeKeepingBytes(*bytes);
    // A rewrite keeps the file's own line ends; a line ends at CR LF, LF or
    // a lone CR.
    // (No regular expression: text that kept bytes holds lone surrogates.)
    const auto isBreak = [](QChar c) { return c == '\r' || c == '\n'; };
    const qsizetype firstBreak = std::find_if(text.cbegin(), text.cend(), isBreak) - text.cbegin();
    if (firstBreak < text.size() && text[firstBreak] == '\r')
        lineEnd_ = text.mid(firstBreak, 2) == QLatin1String("\r\n") ? QStringLiteral("\r\n")
                                                                    : QStringLiteral("\r");
    lines_ = SplitLines(text);
    Index();
}

void TIniFile::Index() {
    sectionAt_.clear();
    sections_.clear();
    int current = -1;
    for (const QString& line : lines_) {
        if (const auto name = SectionOf(line)) {
            const QString folded = Fold(*name);
            current = sectionAt_.value(folded, -1);
            if (current < 0) {
                current = int(sections_.size());
                sectionAt_.insert(folded, current);
                sections_.emplace_back();
            }
            continue;
        }
        if (current < 0) continue;
        if (const auto key = KeyOf(line)) {
            QHash<QString, QString>& keys = sections_[current];
            const QString folded = Fold(*key);
            if (!keys.contains(folded)) keys.insert(folded, ValueOf(line));
        }
    }
}

const QString* TIniFile::Find(const QString& section, const QString& key) const {
    const int at = sectionAt_.value(Fold(section), -1);
    if (at < 0) return nullptr;
    const QHash<QString, QString>& keys = sections_[at];
    const auto value = keys.constFind(Fold(key));
    return value == keys.constEnd() ? nullptr : &*value;
}

QString TIniFile::ReadString(const QString& section, const QString& key,
                             const QString& fallback) const {
    const QString* value = Find(section, key);
    return value ? *value : fallback;
}

qint32 TIniFile::ReadInteger(const QString& section, const QString& key, qint32 fallback) const {
    const QString* value = Find(section, key);
    return value ? ParseInt32Or(*value, fallback) : fallback;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const QString& section) const {
    return sectionAt_.contains(Fold(section));
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    const EPlatformError failure(QStringLiteral("Unable to write to %1").arg(path_));
    if (unreadable_ || IsReadOnlyFile(path_)) throw failure;

    QString safeValue = value;
    safeValue.replace('\r', ' ').replace('\n', ' ');
    const QString entry = key + '=' + safeValue;
    QStringList lines = lines_;
    const QString foldedSection = Fold(section);
    const QString foldedKey = Fold(key);
    int sectionLine = -1;
    int lastInSection = -1;  // last non-blank line of the section
    bool inSection = false;
    bool written = false;
    for (int i = 0; i < lines.size() && !written; ++i) {
        if (const auto name = SectionOf(lines[i])) {
            if (inSection) break;
            inSection = Fold(*name) == foldedSection;
            if (inSection) sectionLine = lastInSection = i;
            continue;
        }
        if (!inSection) continue;
        if (!lines[i].trimmed().isEmpty()) lastInSection = i;
        if (const auto lineKey = KeyOf(lines[i]); lineKey && Fold(*lineKey) == foldedKey) {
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

    ReplaceFileContents(path_, EncodeKeepingBytes(lines.join(lineEnd_) + lineEnd_));
    lines_ = lines;
    Index();
}

void TIniFile::WriteInteger(const QString& section, const QString& key, qint32 value) {
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
