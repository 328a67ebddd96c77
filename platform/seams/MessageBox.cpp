/*
 * Shows message boxes through QMessageBox, or, when the seam is installed, records them and
 * answers from queues instead. Installation comes from a test calling Install or from a log file
 * named in the environment, read once on first use of the shared state. The standard error box and
 * the plain message both pass through ShowMessageBox with the active window as owner and the
 * application title as caption, so they share the seam as well.
 */
#include "platform/seams/MessageBox.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

#include "platform/seams/ErrorBox.h"
#include "platform/system/AppEnvironment.h"

namespace {

struct SeamState {
    bool installed = false;
    QString logFile;
    QList<TMessageAnswer> answers;
    QList<std::function<void()>> actions;
    QList<MessageBoxSeam::Shown> shown;
};

// A script that starts the real program may name a file in
// VANTREL_MESSAGE_LOG: the seam is then installed from the start and every
// box becomes one line "caption: text" there instead of a window.
SeamState& Seam() {
    // The lambda runs only on the first call; setting the variable later has no effect, while
    // Install still works at any time.
    static SeamState state = [] {
        SeamState initial;
        initial.logFile = qEnvironmentVariable("VANTREL_MESSAGE_LOG");
        initial.installed = !initial.logFile.isEmpty();
        return initial;
    }();
    return state;
}

void AppendToLog(const QString& logFile, const QString& text, const QString& caption) {
    QFile file(logFile);
    // A log file that cannot be opened is skipped without any message; the box is still recorded
    // and answered.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    // Line breaks in the text become spaces so that every box stays one line in the log.
    file.write((caption + ": " + QString(text).replace('\n', ' ') + '\n').toUtf8());
}

TMessageAnswer AnswerFromSeam(QWidget* owner, const QString& text, const QString& caption,
                              TMessageKind kind) {
    SeamState& seam = Seam();
    seam.shown.append({owner, text, caption, kind});
    if (!seam.logFile.isEmpty()) AppendToLog(seam.logFile, text, caption);
    // The action runs before the answer is taken, so a box it raises itself takes the next queued
    // answer first.
    if (!seam.actions.isEmpty()) seam.actions.takeFirst()();
    if (!seam.answers.isEmpty()) return seam.answers.takeFirst();
    // The defaults follow the harmless choice: No for a question, OK for everything else.
    return kind == TMessageKind::Question ? TMessageAnswer::No : TMessageAnswer::Ok;
}

}  // namespace

TMessageAnswer ShowMessageBox(QWidget* owner, const QString& text, const QString& caption,
                              TMessageKind kind) {
    if (Seam().installed) return AnswerFromSeam(owner, text, caption, kind);
    switch (kind) {
        case TMessageKind::Question:
            // Yes is the default button; any other way of closing the box, such as Escape, counts
            // as No.
            return QMessageBox::question(owner, caption, text, QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::Yes) == QMessageBox::Yes
                       ? TMessageAnswer::Yes
                       : TMessageAnswer::No;
        case TMessageKind::Error:
            QMessageBox::critical(owner, caption, text);
            return TMessageAnswer::Ok;
        case TMessageKind::Information:
            // Information leaves the switch and is shown below, which also covers any kind the
            // switch does not name.
            break;
    }
    QMessageBox::information(owner, caption, text);
    return TMessageAnswer::Ok;
}

void ShowPlainMessage(const QString& text) {
    ShowMessageBox(QApplication::activeWindow(), text, ApplicationTitle(),
                   TMessageKind::Information);
}

void ShowStandardError(const QString& text) {
    ShowMessageBox(QApplication::activeWindow(), text, ApplicationTitle(), TMessageKind::Error);
}

namespace MessageBoxSeam {
void Install() {
    Seam().installed = true;
}
bool Installed() {
    return Seam().installed;
}
void QueueAnswer(TMessageAnswer answer) {
    Seam().answers.append(answer);
}
void OnNextBox(std::function<void()> action) {
    Seam().actions.append(std::move(action));
}
const QList<Shown>& ShownBoxes() {
    return Seam().shown;
}
// Clearing keeps the seam installed and its log file, so a log started from the environment goes
// on.
void Clear() {
    Seam().answers.clear();
    Seam().actions.clear();
    Seam().shown.clear();
}
}  // namespace MessageBoxSeam
