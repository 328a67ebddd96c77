#pragma once

#include <QList>
#include <QString>

// Hands a file, folder or web address to the desktop's handler for it
// ("open"). The result is not reported.
void ShellOpen(const QString& target);

// Asks the system to power the computer off: logind first (interactive, so
// polkit may ask the user), then systemctl. Failures are silent.
void ShellPowerOff();

// Tests replace the desktop: once installed, nothing leaves the program and
// every request is recorded.
namespace ShellSeam {
void Install();
const QList<QString>& OpenedTargets();
int PowerOffRequests();
void Clear();
}  // namespace ShellSeam
