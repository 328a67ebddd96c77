#pragma once

#include <QString>

// What the program takes from its surroundings: the folder of its own
// executable (links resolved), its first command-line argument and the
// application title used by plain messages and the standard error box.
QString ExecutableFolder();
QString FirstCommandLineArgument();

QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// Tests give every case its own application folder and command line.
namespace AppEnvironmentSeam {
void Override(const QString& executableFolder, const QString& firstArgument);
void Reset();
}  // namespace AppEnvironmentSeam
