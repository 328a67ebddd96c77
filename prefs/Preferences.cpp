#include "prefs/Preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include "app/Main.h"
#include "platform/logic/IniFile.h"
#include "platform/logic/WholeFile.h"
#include "platform/seams/ErrorBox.h"
#include "platform/seams/MessageBox.h"
#include "platform/system/AppGlobals.h"
#include "platform/system/FileHelpers.h"
#include "prefs/Settings.h"

namespace {

const QString kMain = QStringLiteral("Main");
const QString kDefault = QStringLiteral("Default");

// A switch and the value the installation ships for it (data/Preferences.ini).
struct TSwitch {
    const char* key;
    bool shipped;
};
constexpr TSwitch kPreview{"Preview", true};
// Overwriting without asking, quitting or powering off after a job must be
// asked for, never assumed because a key is missing or unreadable.
constexpr TSwitch kOverwrite{"Overwrite", false};
constexpr TSwitch kAptotic{"Aptotic", false};
constexpr TSwitch kOpenDir{"Auto Open Dir", true};
constexpr TSwitch kExit{"Auto Exit", false};
constexpr TSwitch kTurnOff{"Auto Turn Off", false};

// A key the user's file lacks takes the installed file's factory value, and
// only without that the value shipped with the program.
bool ReadSwitch(const TIniFile& ini, const TIniFile& installed, const QString& section,
                const TSwitch& entry) {
    return ini.ReadBool(section, entry.key, installed.ReadBool(kDefault, entry.key, entry.shipped));
}

void SayTooLarge(const QString& path) {
    const QString text =
        QStringLiteral(
            "Unable to read %1: the file is larger than a settings file may be (%2 KB or %3 "
            "lines). The program uses the shipped settings and leaves the file as it is.")
            .arg(path)
            .arg(kMaxSettingsFileBytes / 1024)
            .arg(kMaxSettingsFileLines);
    // Said once the window is up, as the other start-up messages.
    QTimer::singleShot(0, MainForm, Guarded([text] { ShowPlainMessage(text); }));
}

}  // namespace

void LoadPreferences(const QString& section) {
    const TIniFile ini(PreferencesPath());
    const TIniFile installed(AppDir + "Preferences.ini");
    TSettingForm* const form = SettingForm;
    form->chkPreview->setChecked(ReadSwitch(ini, installed, section, kPreview));
    form->chkOverwrite->setChecked(ReadSwitch(ini, installed, section, kOverwrite));
    form->chkoutputdir->setChecked(ReadSwitch(ini, installed, section, kAptotic));
    form->edtOutputDir->setText(ini.ReadString(section, "Output Dir", SettingsDir));
    form->chkOpenDir->setChecked(ReadSwitch(ini, installed, section, kOpenDir));
    form->chkExit->setChecked(ReadSwitch(ini, installed, section, kExit));
    form->chkTurnoff->setChecked(ReadSwitch(ini, installed, section, kTurnOff));

    QComboBox* const profiles = MainForm->cmbProfile;
    // By name first: a profile added since moves the others in the list.
    const QString name = ini.ReadString(kMain, "Profile Name", QString());
    int index = name.isEmpty() ? -1 : profiles->findText(name);
    if (index < 0) index = ini.ReadInteger(kMain, "Profile", 0);
    profiles->setCurrentIndex(index >= 0 && index < profiles->count() ? index : -1);
    if (ini.TooLarge()) SayTooLarge(ini.FileName());
}

bool StoredAptotic() {
    return ReadSwitch(TIniFile(PreferencesPath()), TIniFile(AppDir + "Preferences.ini"), kMain,
                      kAptotic);
}

void SavePreferences() {
    TIniFile ini(PreferencesPath());
    const TSettingForm* const form = SettingForm;
    ini.WriteBool(kMain, kPreview.key, form->chkPreview->isChecked());
    ini.WriteBool(kMain, kOverwrite.key, form->chkOverwrite->isChecked());
    ini.WriteBool(kMain, kAptotic.key, form->chkoutputdir->isChecked());
    ini.WriteString(kMain, "Output Dir", form->edtOutputDir->text());
    ini.WriteBool(kMain, kOpenDir.key, form->chkOpenDir->isChecked());
    ini.WriteBool(kMain, kExit.key, form->chkExit->isChecked());
    ini.WriteBool(kMain, kTurnOff.key, form->chkTurnoff->isChecked());
    // A profile folder that cannot be listed left the list empty: the stored
    // choice stays for a start that can list it again.
    const QComboBox* const profiles = MainForm->cmbProfile;
    if (CanListFolder(ProfilesFolder()))
        ini.WriteInteger(kMain, "Profile", profiles->currentIndex());
    if (profiles->currentIndex() >= 0)
        ini.WriteString(kMain, "Profile Name", profiles->currentText());
}
