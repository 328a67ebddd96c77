/*
 * Small helpers over folder and file names that use "/" as the separator. ListFilesWithExtension
 * checks with opendir() that the folder can really be read, sorts the names without regard to
 * case, and then keeps those whose ExtractFileExt matches the requested extension.
 */
#include "platform/system/FileHelpers.h"

#include <dirent.h>

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>

#include "platform/logic/PlatformError.h"

QStringList ListFilesWithExtension(const QString& folder, const QString& extension) {
    // Dot files are listed: a profile may be named ".apf" (an empty name).
    const QDir dir(folder);
    if (!dir.exists()) throw EPlatformError(QStringLiteral("Directory not found: %1").arg(folder));
    if (!CanListFolder(folder))
        throw EPlatformError(QStringLiteral("Unable to list the folder %1").arg(folder));
    // QDir::Hidden includes dot files; QDir::Files leaves out folders.
    QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The sort comes before the filter, so the names that are kept stay in collator order.
    std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    QStringList kept;
    for (const QString& name : names)
        if (ExtractFileExt(name).compare(extension, Qt::CaseInsensitive) == 0) kept.append(name);
    return kept;
}

bool CanListFolder(const QString& folder) {
    // QDir reads an unreadable folder as an empty one; opendir() tells.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(QFile::encodeName(folder).constData()),
                                                  closedir);
    return dir != nullptr;
}

QString ExtractFileExt(const QString& name) {
    // Examples: "movie.MP4" gives ".MP4" and ".apf" gives ".apf"; "a.b/c" gives an empty string
    // because a "/" follows the last dot.
    const int dot = name.lastIndexOf('.');
    if (dot < 0 || name.indexOf('/', dot) >= 0) return QString();
    return name.mid(dot);
}

QString ExtractFilePath(const QString& path) {
    // Example: "/x/y.mp4" gives "/x/"; a name with no "/" gives an empty string, since lastIndexOf
    // returns -1 and left(0) is empty.
    return path.left(path.lastIndexOf('/') + 1);
}

QString ExtractFileName(const QString& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

bool IsSupportedSource(const QString& name, const QStringList& extensions) {
    // The extension is lowercased before the lookup, so the entries of extensions must be
    // lowercase and include the dot, as in ".mp4".
    return extensions.contains(ExtractFileExt(name).toLower());
}

QString StripExtension(const QString& name) {
    const int dot = name.lastIndexOf('.');
    // Example: "clip.mp4" gives "clip"; a name with no dot comes back unchanged.
    return dot < 0 ? name : name.left(dot);
}

QString WithTrailingBackslash(const QString& folder) {
    return folder.endsWith('/') ? folder : folder + '/';
}

bool SourceExists(const QString& path) {
    const QFileInfo info(path);
    // An empty path is refused outright; a folder never counts as a source.
    return !path.isEmpty() && info.exists() && !info.isDir();
}

bool DirectoryExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}
