/*
 * Main window handlers: closing saves the preferences, Browse fills the window's own output field,
 * and Settings brings the dialog forward.
 */
#include <QLineEdit>

#include "app/Main.h"
#include "prefs/FolderChooser.h"
#include "prefs/Preferences.h"
#include "prefs/Settings.h"

void TMainForm::FormClose() {
    SavePreferences();
}

void TMainForm::bbtnBrowseClick() {
    BrowseOutputFolderInto(this, edtOutputDir);
}

void TMainForm::tbtnSettingsClick() {
    SettingForm->show();
    SettingForm->raise();
    SettingForm->activateWindow();
}
