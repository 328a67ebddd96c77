/*
 * Shows the platform folder chooser with the program's visible, enabled windows disabled, then
 * turns the optional result into a TFolderChoice.
 */
#include "prefs/FolderChooser.h"

#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "platform/seams/FileDialogs.h"
#include "platform/system/FileHelpers.h"

namespace {

// Disables the program's visible, enabled windows for its lifetime and
// enables exactly those again, however the chooser ends.
class TWindowsDisabled final {
public:
    TWindowsDisabled() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // Windows that are already hidden or disabled are skipped, so the destructor never
            // enables one that was off.
            if (!window->isVisible() || !window->isEnabled()) continue;
            window->setEnabled(false);
            windows_.append(window);
        }
    }
    ~TWindowsDisabled() {
        // QPointer turns null if a window is deleted meanwhile, so only surviving windows are
        // enabled again.
        for (const QPointer<QWidget>& window : windows_)
            if (window) window->setEnabled(true);
    }
    TWindowsDisabled(const TWindowsDisabled&) = delete;
    TWindowsDisabled& operator=(const TWindowsDisabled&) = delete;

private:
    QList<QPointer<QWidget>> windows_;
};

}  // namespace

TFolderChoice BrowseForFolder(QWidget* owner, const QString& title) {
    std::optional<QString> folder;
    {
        // The block ends before the result is read, so the windows come back as soon as the
        // chooser returns or throws.
        const TWindowsDisabled disabled;
        folder = ChooseFolder(owner, title);
    }
    if (!folder) return {};
    return {true, *folder};
}

void BrowseOutputFolderInto(QWidget* owner, QLineEdit* field) {
    const TFolderChoice choice =
        BrowseForFolder(owner, QStringLiteral("Select the output directory."));
    if (choice.chosen) field->setText(WithTrailingBackslash(choice.folder));
}
