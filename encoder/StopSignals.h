#pragma once

// Why the encoder has been asked to stop. The program cancels with SIGTERM
// (by hand: SIGINT); its death arrives as SIGHUP, asked of the kernel, or as
// the pipe of our output breaking.
enum class TStopReason { None, Cancelled, ProgramGone };

// Call first thing: catches the stop signals from here on and asks for
// SIGHUP when the process that started us dies, also if it died already.
void PrepareStopSignals();

// Readable when a stop signal has come in.
int StopSignalFd();

// The reason of the signals that came in since the last call. A cancel
// outweighs the program's end: a program that cancels and then ends (a
// window closed during a job) still wants the file finished.
TStopReason TakeStopSignals();
