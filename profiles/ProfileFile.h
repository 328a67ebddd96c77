#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TIniFile;

// The row groups of a profile, by the value of a row's Sort key.
enum class TRowGroup { Video = 1, Audio = 2, Advanced = 3 };

// ProfilesFolder() + name + ".apf", joined as plain text.
QString ProfileFilePath(const QString& name);

// The profile that copies the streams. Its clips keep the source's
// container; files written before [Main] Container existed say so by this
// name alone.
inline const QString LosslessProfileName = QStringLiteral("Settings of the source file.");

// Whether the named profile's clips keep the source's container instead of
// taking its Type: [Main] Container=source (any case) says so, any other
// Container value says not, and without the key only the lossless profile
// does.
bool KeepsSourceContainer(const QString& profileName);

// The items of a comma list in which every item is followed by a comma.
QStringList SplitCommaList(const QString& list);

// More rows than any real profile holds: a larger Para is unsound (a hand
// edit or a hostile file), and walking it could take hours.
constexpr qint32 MaxProfileRows = 1000;

// Visits the rows listed under [Main] in the order of the list. A row
// without a section of its own or without a proper Sort is unsound and
// skipped, so that it is neither shown, nor sent, nor written; a profile
// listing more than MaxProfileRows rows has all of them skipped.
void WalkProfileRows(const TIniFile& profile,
                     const std::function<void(const QString& row, TRowGroup group)>& visit);

// The keys of [Main] and of a row's section, with their defaults.
namespace ProfileKeys {
QString Type(const TIniFile& profile);
bool ReadOnly(const TIniFile& profile, const QString& row);
bool List(const TIniFile& profile, const QString& row);
QString Caption(const TIniFile& profile, const QString& row);
QString Value(const TIniFile& profile, const QString& row);
qint32 Index(const TIniFile& profile, const QString& row);
QString Cmd(const TIniFile& profile, const QString& row);
}  // namespace ProfileKeys
