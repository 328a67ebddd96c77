#pragma once

// Asks the system to power the computer off; failures are silent.
void ShutDownComputer();
// Nothing to enable here: logind and polkit decide who may power off.
void EnableShutdownPrivilege();
