/*
 * Routes the file and folder choosers either to Qt's modal dialogs or, once tests install the
 * seam, to a queue of prepared answers, recording each request. Both paths produce an optional
 * path, so the tail of each chooser (FileName assignment, path cleaning, default extension) treats
 * a real and a scripted answer alike. The seam state is one function-local static shared by all
 * three choosers and by the FileDialogSeam functions.
 */
#include "platform/seams/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace {

// installed stays true once set; Clear empties only the queue and the record.
struct SeamState {
    bool installed = false;
    QList<std::optional<QString>> answers;
    QList<FileDialogSeam::Shown> shown;
};

SeamState& Seam() {
    static SeamState state;
    return state;
}

// The record is appended before the queue is read, so a dialog that falls back to Cancel still
// appears in ShownDialogs().
std::optional<QString> AnswerFromSeam(FileDialogSeam::Kind kind, QWidget* owner,
                                      const QString& caption, const QString& filter,
                                      const QString& folder = QString()) {
    Seam().shown.append({kind, owner, caption, filter, folder});
    // An empty queue answers Cancel, the same as a queued nullopt.
    return Seam().answers.isEmpty() ? std::nullopt : Seam().answers.takeFirst();
}

// Qt's static dialogs return an empty string on Cancel; this turns that into nothing.
std::optional<QString> NonEmpty(const QString& path) {
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

}  // namespace

QString QtFilterFromClassic(const QString& classic) {
    const QStringList parts = classic.split('|');
    QStringList entries;
    // Labels and patterns are read in pairs, so a trailing label without patterns is dropped; an
    // empty input yields no entries and an empty filter.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        // For example "Audio|*.mp3;*.wav|All|*" gives "Audio (*.mp3 *.wav)" and "All (*)", joined
        // as "Audio (*.mp3 *.wav);;All (*)".
        entries.append(parts[i] + " (" + patterns.join(' ') + ")");
    }
    return entries.join(";;");
}

bool TOpenDialog::Execute(QWidget* owner) {
    std::optional<QString> chosen;
    if (Seam().installed) {
        // The seam records Filter in its classic form, not the converted one.
        chosen = AnswerFromSeam(FileDialogSeam::Kind::Open, owner, QString(), Filter);
    } else {
        const QString qtFilter = QtFilterFromClassic(Filter);
        chosen = NonEmpty(QFileDialog::getOpenFileName(owner, QString(), QString(), qtFilter));
    }
    if (!chosen) return false;
    FileName = *chosen;
    return true;
}

std::optional<QString> ChooseFolder(QWidget* owner, const QString& title) {
    std::optional<QString> chosen;
    if (Seam().installed) {
        chosen = AnswerFromSeam(FileDialogSeam::Kind::Folder, owner, title, QString());
    } else {
        chosen = NonEmpty(
            QFileDialog::getExistingDirectory(owner, title, QString(), QFileDialog::ShowDirsOnly));
    }
    if (!chosen) return std::nullopt;
    // Applied to scripted answers too: "/music/" becomes "/music", while "/" stays "/".
    QString folder = QDir::cleanPath(*chosen);
    return folder;
}

std::optional<QString> ChooseSaveFile(QWidget* owner, const QString& caption, const QString& filter,
                                      const QString& folder, const QString& defaultExtension) {
    std::optional<QString> chosen;
    if (Seam().installed) {
        chosen = AnswerFromSeam(FileDialogSeam::Kind::Save, owner, caption, filter, folder);
    } else {
        // DontConfirmOverwrite is why an existing file is replaced without asking.
        chosen = NonEmpty(QFileDialog::getSaveFileName(owner, caption, folder,
                                                       QtFilterFromClassic(filter), nullptr,
                                                       QFileDialog::DontConfirmOverwrite));
    }
    // The dialog's own rule, applied here so that every answer gets it.
    if (chosen && QFileInfo(*chosen).suffix().isEmpty()) *chosen += defaultExtension;
    return chosen;
}

namespace FileDialogSeam {
void Install() {
    Seam().installed = true;
}
void QueueAnswer(std::optional<QString> answer) {
    Seam().answers.append(std::move(answer));
}
const QList<Shown>& ShownDialogs() {
    return Seam().shown;
}
void Clear() {
    Seam().answers.clear();
    Seam().shown.clear();
}
}  // namespace FileDialogSeam
