#pragma once

#include <QByteArray>
#include <QCheckBox>
#include <QFile>
#include <QString>

#include "platform/system/AppGlobals.h"
#include "prefs/Settings.h"
#include "support/AppFixture.h"

// One switch of the preferences file and the dialog control that holds it.
struct TSwitchKey {
    const char* key;
    QCheckBox* TSettingForm::*control;
    bool fallback;  // what an absent or unparseable value reads as: the shipped value
};

inline const TSwitchKey kSwitchKeys[] = {
    {"Preview", &TSettingForm::chkPreview, true},
    {"Overwrite", &TSettingForm::chkOverwrite, false},
    {"Aptotic", &TSettingForm::chkoutputdir, false},
    {"Auto Open Dir", &TSettingForm::chkOpenDir, true},
    {"Auto Exit", &TSettingForm::chkExit, false},
    {"Auto Turn Off", &TSettingForm::chkTurnoff, false},
};

inline bool SwitchState(const TSwitchKey& entry) {
    return (SettingForm->*entry.control)->isChecked();
}

// An application folder with a small profile catalogue, so that a stored
// profile index has entries to select.
class PreferencesFixture : public AppFixture {
protected:
    void writeProfiles(int count) const {
        for (int i = 0; i < count; ++i)
            writeFile(QStringLiteral("Profiles/P%1.apf").arg(i), "[Main]\nType=mp4\nPara=0\n");
    }
    void writePreferences(const QByteArray& contents) const {
        writeFile(QStringLiteral("Preferences.ini"), contents);
    }
    QByteArray preferences() const {
        QFile file(appDir() + "Preferences.ini");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // No write bit for anyone: the INI layer refuses it even for root.
    void makePreferencesReadOnly() const {
        QFile::setPermissions(appDir() + "Preferences.ini", QFileDevice::ReadOwner |
                                                                QFileDevice::ReadGroup |
                                                                QFileDevice::ReadOther);
    }
    QString unableToWrite() const { return "Unable to write to " + appDir() + "Preferences.ini"; }
};
