/*
 * Powers off through the shell helper; the privilege step does nothing.
 */
#include "split/ShutDown.h"

#include "platform/seams/Shell.h"

void EnableShutdownPrivilege() {}

void ShutDownComputer() {
    EnableShutdownPrivilege();
    ShellPowerOff();
}
