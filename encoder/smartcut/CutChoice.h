#pragma once

struct Section;

// The helper's own option "-cut exact" or "-cut keyframe", which the
// lossless profile sends and ffmpeg must never see. Takes it out of the
// section's options; for an exact cut of copied streams makes the clip
// itself. Returns the exit code when the section has been dealt with, or -1
// when ffmpeg is to run with the remaining options (a key-frame cut, or an
// exact cut that is not possible for this source, said in a "note=" line).
int CutExactlyWhenAsked(Section* section);
