#pragma once

#include <QString>

// What the program takes from its surroundings: the folder of its own
// executable (links resolved), its first command-line argument and the
// application title used by plain messages and the standard error box.
QString ExecutableFolder();
QString FirstCommandLineArgument();

// The folder of the files the program writes, Preferences.ini and Profiles/,
// ending in "/". An application folder of its own (writable, not under /usr
// and not installed by a package) keeps them itself, so a portable folder
// stays whole. Any other uses the user's configuration folder, which
// GiveUserSettings() fills. The encoder and the help stay in the
// application folder.
QString SettingsFolder();

// The decisions behind SettingsFolder() for given folders; packageList is
// the file in which dpkg lists the package's files.
bool IsOwnApplicationFolder(const QString& applicationFolder, const QString& packageList);
QString SettingsFolderFor(const QString& applicationFolder, bool ownApplicationFolder,
                          const QString& userFolder);

// Gives the user a folder of their own: copies Preferences.ini and the
// shipped profiles at the first start; later starts add the profiles a newer
// installation ships and never overwrite the user's files. Nothing happens
// when both folders are one. A file that cannot be written raises
// EPlatformError "Unable to write to <path>" once the others are done.
void GiveUserSettings(const QString& applicationFolder, const QString& userFolder);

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
