#pragma once

#include <QList>
#include <QString>

// Hands a file, folder or web address to the desktop's handler for it
// ("open"). A file or folder that does not exist, or a desktop that offers
// no handler (xdg-open is missing), is said in a plain message box.
void ShellOpen(const QString& target);

// Asks the system to power the computer off: logind first (interactive, so
// polkit may ask the user), then systemctl. Failures are silent.
void ShellPowerOff();

// Tests replace the desktop: once installed, nothing leaves the program and
// every request is recorded.
namespace ShellSeam {
void Install();
const QList<QString>& OpenedTargets();
// Every later request is recorded and then fails, as on a desktop without
// xdg-open.
void FailOpening(bool failing);
int PowerOffRequests();
void Clear();
}  // namespace ShellSeam
