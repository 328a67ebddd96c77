#include "prefs/Preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "app/Main.h"
#include "platform/logic/IniFile.h"
#include "platform/system/AppGlobals.h"
#include "prefs/Settings.h"

namespace {

const QString kMain = QStringLiteral("Main");

}  // namespace

void LoadPreferences(const QString& section) {
    const TIniFile ini(PreferencesPath());
    TSettingForm* const form = SettingForm;
    form->chkPreview->setChecked(ini.ReadBool(section, "Preview", true));
    form->chkOverwrite->setChecked(ini.ReadBool(section, "Overwrite", true));
    form->chkoutputdir->setChecked(ini.ReadBool(section, "Aptotic", true));
    form->edtOutputDir->setText(ini.ReadString(section, "Output Dir", SettingsDir));
    form->chkOpenDir->setChecked(ini.ReadBool(section, "Auto Open Dir", true));
    // Quitting or powering off after a job must be asked for, never assumed.
    form->chkExit->setChecked(ini.ReadBool(section, "Auto Exit", false));
    form->chkTurnoff->setChecked(ini.ReadBool(section, "Auto Turn Off", false));

    QComboBox* const profiles = MainForm->cmbProfile;
    const int index = ini.ReadInteger(kMain, "Profile", 0);
    profiles->setCurrentIndex(index >= 0 && index < profiles->count() ? index : -1);
}

void SavePreferences() {
    TIniFile ini(PreferencesPath());
    const TSettingForm* const form = SettingForm;
    ini.WriteBool(kMain, "Preview", form->chkPreview->isChecked());
    ini.WriteBool(kMain, "Overwrite", form->chkOverwrite->isChecked());
    ini.WriteBool(kMain, "Aptotic", form->chkoutputdir->isChecked());
    ini.WriteString(kMain, "Output Dir", form->edtOutputDir->text());
    ini.WriteBool(kMain, "Auto Open Dir", form->chkOpenDir->isChecked());
    ini.WriteBool(kMain, "Auto Exit", form->chkExit->isChecked());
    ini.WriteBool(kMain, "Auto Turn Off", form->chkTurnoff->isChecked());
    ini.WriteInteger(kMain, "Profile", MainForm->cmbProfile->currentIndex());
}
