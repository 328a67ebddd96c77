#include "platform/logic/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/logic/PlatformError.h"

void ReplaceFileContents(const QString& path, const QByteArray& bytes) {
    const EPlatformError failure(QStringLiteral("Unable to write to %1").arg(path));
    const QFileInfo target(path);
    if (target.isSymLink() || QFileInfo(target.path()).isSymLink()) throw failure;
    QSaveFile file(path);
    // Writing in place would leave half a file behind on failure.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) throw failure;
    // commit() renames even after a failed flush, so the flush is ours.
    if (file.write(bytes) != bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        throw failure;
    }
    if (!file.commit()) throw failure;
}

std::optional<QByteArray> ReadWholeFile(const QString& path, qint64 maxBytes, bool* tooLarge) {
    if (tooLarge) *tooLarge = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // One byte more than allowed tells a file at the bound from a larger one,
    // also where the size is not known beforehand (a pipe, /proc).
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    if (bytes.size() > maxBytes) {
        if (tooLarge) *tooLarge = true;
        return std::nullopt;
    }
    return bytes;
}
