#include <QLineEdit>

#include "app/FileHelpers.h"
#include "app/Main.h"
#include "prefs/FolderChooser.h"
#include "prefs/Preferences.h"
#include "prefs/Settings.h"

void TMainForm::FormClose() {
    SavePreferences();
}

void TMainForm::bbtnBrowseClick() {
    const TFolderChoice choice =
        BrowseForFolder(this, QStringLiteral("Select the output directory."));
    if (choice.chosen) edtOutputDir->setText(WithTrailingBackslash(choice.folder));
}

void TMainForm::tbtnSettingsClick() {
    SettingForm->show();
    SettingForm->raise();
    SettingForm->activateWindow();
}
