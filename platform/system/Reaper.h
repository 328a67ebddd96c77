#pragma once

#include "platform/system/ChildProcess.h"

// Takes a child that has been asked to end and waits for it without
// holding anyone up: it is reaped the moment it ends, and killed if it is
// still there after killAfterMs. Children still ending when the program
// ends get the rest of their time then.
void ReapInBackground(TChildProcess child, int killAfterMs);
