#include "prefs/Preferences.h"

void LoadPreferences(const QString&) {}
void SavePreferences() {}
