#include "split/ShutDown.h"

#include "platform/Shell.h"

void EnableShutdownPrivilege() {}

void ShutDownComputer() {
    EnableShutdownPrivilege();
    ShellPowerOff();
}
