#pragma once

// The one owner of the stop signals in the encoder helper and in the exact
// cut that takes its process over: nothing else installs a handler for them.
//
// Why the encoder has been asked to stop. The program cancels with SIGTERM
// (by hand: SIGINT); its death arrives as SIGHUP, asked of the kernel, or as
// the pipe of our output breaking.
enum class TStopReason { None, Cancelled, ProgramGone };

// Call first thing: catches the stop signals from here on, also those held
// back across the exec that started this program, and asks for SIGHUP when
// the process that started us dies, also if it died already.
void PrepareStopSignals();

// Readable when a stop signal has come in.
int StopSignalFd();

// The reason of the signals that came in since the last call. A cancel
// outweighs the program's end: a program that cancels and then ends (a
// window closed during a job) still wants the file finished.
TStopReason TakeStopSignals();

// True once any stop signal has come in, whoever has taken it: for work
// that looks now and then instead of waiting on StopSignalFd().
bool StopRequested();

// Holds the stop signals back, pending, until ReleaseStopSignals() or an
// exec: a program started by exec with them held takes them up in its
// PrepareStopSignals(). Any that came before are seen by StopRequested().
void HoldStopSignals();
void ReleaseStopSignals();

// For a child between fork and exec (async-signal-safe): the stop signals
// and SIGPIPE back to their defaults, and nothing blocked.
void RestoreSignalsForChild();
