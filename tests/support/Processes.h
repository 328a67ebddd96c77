#pragma once

#include <sys/types.h>

#include <QList>
#include <QString>

// What /proc says about processes, for tests that check nothing is left.

// The children of a process, zombies included.
QList<pid_t> ChildrenOf(pid_t parent);

// False once the process is gone or a zombie: a zombie left to an init that
// does not reap counts as gone.
bool Alive(pid_t pid);

// The name the kernel gives the process ("wmaspi.dll", "ffmpeg"); empty
// once it is gone.
QString ProcessName(pid_t pid);

// Any living process whose command line holds text.
bool AnyProcessMentions(const QString& text);

// How many descriptors this process has open.
int OpenDescriptorCount();
