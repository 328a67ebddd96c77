/*
 * Decides whether a named file may become the source, and then either loads it or tells the user
 * why not. The checks run in order, so a folder or a missing file is reported before its type is
 * looked at.
 */
#include "source/SourceCheck.h"

#include <QFileInfo>

#include "platform/system/FileHelpers.h"
#include "app/Main.h"
#include "platform/seams/MessageBox.h"

QString UnopenableReason(const QString& path, const QStringList& extensions) {
    const QFileInfo file(path);
    if (file.isDir()) return QStringLiteral("it is a folder, not a video file");
    if (!file.exists()) return QStringLiteral("the file does not exist");
    // Reached only for an existing file that is not a folder; the message lists every supported
    // extension.
    if (!IsSupportedSource(path, extensions))
        return QStringLiteral("files of this type are not supported (supported are %1)")
            .arg(extensions.join(QStringLiteral(", ")));
    return QString();
}

void ReportUnopenableSource(TMainForm& form, const QString& path, const QString& reason) {
    ShowMessageBox(&form, QStringLiteral("Unable to open %1: %2.").arg(path, reason),
                   QStringLiteral("Invalid File"), TMessageKind::Information);
}

void OpenNamedSource(TMainForm& form, const QString& path) {
    const QString reason = UnopenableReason(path, form.SupportedExtensions);
    if (reason.isEmpty())
        form.LoadSource(path);
    else
        ReportUnopenableSource(form, path, reason);
}
