#pragma once

#include <QList>
#include <QString>
#include <optional>

class QWidget;

// The open-file dialog of the main window. Filter is in the classic form
// "label|patterns|label|patterns..." and opens with its first entry.
class TOpenDialog final {
public:
    QString Filter;
    QString FileName;
    // Shows the dialog modally over owner; true and FileName set when the
    // user confirms a file.
    bool Execute(QWidget* owner);
};

// A folder chooser (folders only, nothing preselected) with title as its
// caption. Returns the chosen folder without a trailing separator, "/" for
// the root; nothing when the user cancels.
std::optional<QString> ChooseFolder(QWidget* owner, const QString& title);

// A save-file dialog starting in folder; nothing when the user cancels. A
// name without an extension gets defaultExtension (with its dot). An existing file
// is replaced without asking.
std::optional<QString> ChooseSaveFile(QWidget* owner, const QString& caption, const QString& filter,
                                      const QString& folder, const QString& defaultExtension);

// Converts "label|patterns|..." into Qt's ";;"-separated filter form.
QString QtFilterFromClassic(const QString& classic);

// Tests answer the dialogs instead of the user: once installed nothing is
// shown, each dialog is recorded and takes the next queued answer (a path,
// or nothing for Cancel; Cancel when the queue is empty).
namespace FileDialogSeam {
enum class Kind { Open, Folder, Save };
struct Shown {
    Kind kind;
    QWidget* owner;
    QString caption;
    QString filter;
    QString folder;
};
void Install();
void QueueAnswer(std::optional<QString> answer);
const QList<Shown>& ShownDialogs();
void Clear();
}  // namespace FileDialogSeam
