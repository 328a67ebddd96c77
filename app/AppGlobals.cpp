/*
 * Holds the program-wide paths and names, and builds the preferences path.
 */
#include "app/AppGlobals.h"

QString AppDir;
QString EncoderPath;
QString AppVersion;
QString ProgramName;
QString WebsiteAddress;

QString PreferencesPath() {
    return AppDir + QStringLiteral("Preferences.ini");
}
