#pragma once

#include <QString>

// An INI file read and written key by key, in the manner of the classic
// profile-string functions: every call opens the file, does its one read or
// write and closes it again, so nothing is cached. Opening the object does
// not create the file.
//
// Reading: section and key names match without regard to case; blanks
// around a value are dropped, then one pair of enclosing quotes; at most
// 2047 characters are read. An absent key gives the default, a present
// empty one the empty text.
//
// Writing replaces the key's value or adds the key (and its section),
// keeps every other line as it was and creates a missing file. The new file
// replaces the old one atomically. A write that cannot be done raises
// EPlatformError "Unable to write to <path>".
class TIniFile final {
public:
    explicit TIniFile(QString path);

    const QString& FileName() const { return path_; }

    QString ReadString(const QString& section, const QString& key, const QString& fallback) const;
    qint32 ReadInteger(const QString& section, const QString& key, qint32 fallback) const;
    bool ReadBool(const QString& section, const QString& key, bool fallback) const;
    bool SectionExists(const QString& section) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, qint32 value);
    void WriteBool(const QString& section, const QString& key, bool value);

private:
    QString path_;
};
