#pragma once

struct Section;

// The exact cut is a program of its own, wmaspi-exactcut beside this one,
// so that the helper's plain runs never load FFmpeg's libraries. It takes
// this process over (same id, so the program's cancel and its death reach
// it), with the stop signals held across the exec: a stop that came before
// ends the run here, one that comes during the exec waits for the exact
// cut. Returns only when the exec failed: -1, a note having said so, and
// the section is cut at key frames.
int StartExactCut(Section& section, char** argv);
