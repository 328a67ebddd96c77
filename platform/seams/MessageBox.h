#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

enum class TMessageKind { Information, Question, Error };
enum class TMessageAnswer { Ok, Yes, No };

// A message box owned by owner: Information shows OK with the information
// icon, Question shows Yes and No with the question icon, Error shows OK
// with the error icon. Returns the button pressed.
TMessageAnswer ShowMessageBox(QWidget* owner, const QString& text, const QString& caption,
                              TMessageKind kind);

// The plain message dialog: the application title as caption and OK.
void ShowPlainMessage(const QString& text);

// Tests answer message boxes instead of the user: once installed, nothing is
// shown, every box is recorded and takes the next queued answer (OK for an
// information or error box when nothing is queued, No for a question).
// The environment variable VANTREL_MESSAGE_LOG installs it for the real
// program, writing each box as a line into the file it names.
namespace MessageBoxSeam {
struct Shown {
    QWidget* owner;
    QString text;
    QString caption;
    TMessageKind kind;
};
void Install();
bool Installed();
void QueueAnswer(TMessageAnswer answer);
// Runs when the next box is shown, before it answers: lets a test act from
// inside a running job, as a user would while the box is up.
void OnNextBox(std::function<void()> action);
const QList<Shown>& ShownBoxes();
void Clear();
}  // namespace MessageBoxSeam
