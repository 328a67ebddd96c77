#pragma once

#include <sys/types.h>

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The encoder's link to the program: one anonymous pipe and the process.
// File descriptors and process ids are the handles of this platform.

// An anonymous pipe. Our read end is never inherited by a child; the write
// end is handed to the child by StartProcess. False when it cannot be made.
bool CreateAnonymousPipe(int* readEnd, int* writeEnd);

// Closes a descriptor and sets it to -1; nothing when it is already -1.
void CloseHandle(int& descriptor);

// Starts program with arguments, its standard output and standard error
// both outputEnd, standard input, environment and current folder the
// program's own. Returns the process id, or 0 when it could not start.
pid_t StartProcess(const QString& program, const QStringList& arguments, int outputEnd);

enum class TReadResult { Data, NothingYet, Closed };

// Waits at most timeoutMs for output, then reads what is there, up to
// capacity bytes. Closed once every write end is gone.
TReadResult ReadPipe(int readEnd, char* buffer, int capacity, quint32* bytesRead, int timeoutMs);

// Waits at most timeoutMs for the process to end and reaps it. True when it
// has ended; *status is then its wait status.
bool WaitForExit(pid_t process, int timeoutMs, int* status);

// Asks the process to end (SIGTERM) and reaps it; a process that has not
// ended after a grace period is killed.
void TerminateProcess(pid_t process);

// True when a wait status says the process exited by itself with code 0.
bool ExitedCleanly(int status);
