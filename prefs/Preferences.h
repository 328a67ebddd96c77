#pragma once

#include <QString>

// Moves the preferences between Preferences.ini and the settings dialog's
// controls (plus the main window's profile selection).
void LoadPreferences(const QString& section);
void SavePreferences();

// The fixed output folder switch as the file holds it now, not the dialog.
bool StoredAptotic();
