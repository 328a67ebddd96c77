#pragma once

struct Section;

// The whole run of the helper, shared by wmaspi.dll and wmaspi-exactcut,
// which takes the helper's process over for an exact cut.
// Exit codes: 0 done, 1 bad arguments, 2 ffmpeg missing or not startable,
// 3 ffmpeg failed or wrote nothing, 4 stopped by a termination signal.

// Makes an exact cut of copied streams (its options are "-c copy"); argv
// is the command line as the helper got it. Returns the exit code, or -1
// when the section is to be cut at key frames after all, a note having
// said why (the section may then carry what that cut should keep).
using TExactCut = int (*)(Section& section, char** argv);

// Takes the stop signals, reads the section from the command line and
// cuts it: the exact cut where it is asked for, ffmpeg otherwise.
int RunSectionCommand(int argc, char** argv, TExactCut exactCut);

// Says that the section was stopped; the exit code for it.
int ReportStopped();
