#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// An INI file in the manner of the classic profile-string functions, opened
// for one operation: the object reads the file once when it is made and
// answers every read from that; nothing outlives the object. Opening the
// object does not create the file.
//
// Reading: section and key names match without regard to case; blanks
// around a value are dropped, then one pair of enclosing quotes; at most
// 2047 characters are read. An absent key gives the default, a present
// empty one the empty text. A file that cannot be read, or is larger than
// kMaxSettingsFileBytes or kMaxSettingsFileLines, gives defaults. A line ends at CR LF, LF or a
// lone CR. Bytes that are not UTF-8 are kept as they were (RawText.h).
//
// Writing replaces the key's value or adds the key (and its section),
// keeps every other line as it was and creates a missing file. Each write
// replaces the file atomically. A line break in a value becomes a blank, so
// a value can never add lines of its own. A write that cannot be done
// raises EPlatformError "Unable to write to <path>"; so does writing to a
// file that exists but could not be read, which is left as it was.
// Real settings and profiles have at most a few thousand lines.
constexpr qsizetype kMaxSettingsFileLines = 65536;

class TIniFile final {
public:
    explicit TIniFile(QString path);

    const QString& FileName() const { return path_; }

    QString ReadString(const QString& section, const QString& key, const QString& fallback) const;
    qint32 ReadInteger(const QString& section, const QString& key, qint32 fallback) const;
    bool ReadBool(const QString& section, const QString& key, bool fallback) const;
    bool SectionExists(const QString& section) const;
    // The file was too large to be read; it is never written either.
    bool TooLarge() const { return tooLarge_; }

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, qint32 value);
    void WriteBool(const QString& section, const QString& key, bool value);

private:
    void Index();
    const QString* Find(const QString& section, const QString& key) const;

    QString path_;
    bool unreadable_ = false;
    bool tooLarge_ = false;
    QString lineEnd_;
    QStringList lines_;
    // Folded section name -> its keys; folded key -> value. The first
    // occurrence of a section or key wins, as a reader going down the file
    // finds it.
    QHash<QString, int> sectionAt_;
    std::vector<QHash<QString, QString>> sections_;
};
