#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Settings and profiles are small files that are replaced whole. A write
// either leaves the new contents in place or the old file untouched: every
// write, flush and the final rename are checked, because a full disk can
// fail the flush of a buffered write and the rename would then put an empty
// file in place of the old one. Neither the file nor its folder may be a
// symbolic link: the program writes only where it was pointed, never
// through a link to somewhere else. A failure raises EPlatformError "Unable to write to
// <path>".
void ReplaceFileContents(const QString& path, const QByteArray& bytes);

// The whole file, or nothing when it cannot be read or is larger than
// maxBytes (then tooLarge, when given, says so).
std::optional<QByteArray> ReadWholeFile(const QString& path, qint64 maxBytes,
                                        bool* tooLarge = nullptr);

// The largest settings or profile file the program reads; real ones are a
// few kilobytes.
constexpr qint64 kMaxSettingsFileBytes = 1024 * 1024;
