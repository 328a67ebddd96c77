#pragma once

#include <QString>
#include <QStringList>

// Application-wide values, set once while the main window is created.
extern QString AppDir;       // the program's folder, ending in "/"
extern QString SettingsDir;  // the folder of Preferences.ini and Profiles/, ending in "/"
extern QString EncoderPath;  // AppDir + "wmaspi.dll"
extern QString AppVersion;   // [Main] Version of Preferences.ini, "1.8" by default
extern QString ProgramName;
extern QString WebsiteAddress;

// The help page kept beside the program.
inline const QString HelpFileName = QStringLiteral("Quorvane.html");

// The file that holds the preferences, and the profile folder.
QString PreferencesPath();
QString ProfilesFolder();
