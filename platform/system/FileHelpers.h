#pragma once

#include <QString>
#include <QStringList>

// Names of the plain, visible files of folder whose extension equals
// extension without regard to case, ordered by name without regard to case
// in the user's locale. A folder that does not exist or cannot be listed
// raises EPlatformError: an empty list would pass for an empty folder.
QStringList ListFilesWithExtension(const QString& folder, const QString& extension);

// Whether the folder's entries can be read now.
bool CanListFolder(const QString& folder);

// The text from the name's last "." to its end, provided no separator
// follows that dot; otherwise empty.
QString ExtractFileExt(const QString& name);
// The folder part of a path, with its trailing separator.
QString ExtractFilePath(const QString& path);
QString ExtractFileName(const QString& path);

bool IsSupportedSource(const QString& name, const QStringList& extensions);
QString StripExtension(const QString& name);
QString WithTrailingBackslash(const QString& folder);
bool SourceExists(const QString& path);
bool DirectoryExists(const QString& path);
