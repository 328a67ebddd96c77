/*
 * Holds the application-wide values and builds the preferences and profile paths from SettingsDir.
 */
#include "platform/system/AppGlobals.h"

QString AppDir;
QString SettingsDir;
QString EncoderPath;
QString AppVersion;
QString ProgramName;
QString WebsiteAddress;

// Relies on SettingsDir ending in "/".
QString PreferencesPath() {
    return SettingsDir + QStringLiteral("Preferences.ini");
}

QString ProfilesFolder() {
    return SettingsDir + QStringLiteral("Profiles/");
}
