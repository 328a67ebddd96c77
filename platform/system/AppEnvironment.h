#pragma once

#include <QString>

// What the program takes from its surroundings: the folder of its own
// executable (links resolved), its first command-line argument and the
// application title used by plain messages and the standard error box.
QString ExecutableFolder();
QString FirstCommandLineArgument();

// The folder of the files the program writes, Preferences.ini and Profiles/,
// ending in "/". A writable application folder keeps them itself, so a
// portable folder stays whole. An installed, read-only one has them copied
// into the user's configuration folder at the first start; later starts add
// the profiles a newer installation ships and never overwrite the user's.
// The encoder and the help stay in the application folder.
QString SettingsFolder();

// The decision behind SettingsFolder() for given folders.
QString SettingsFolderFor(const QString& applicationFolder, bool applicationFolderWritable,
                          const QString& userFolder);

QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// Tests give every case its own application folder and command line.
namespace AppEnvironmentSeam {
void Override(const QString& executableFolder, const QString& firstArgument);
// The executable folder counts as read-only, as an installed one, and
// userFolder is the user's configuration folder.
void OverrideInstalled(const QString& userFolder);
void Reset();
}  // namespace AppEnvironmentSeam
