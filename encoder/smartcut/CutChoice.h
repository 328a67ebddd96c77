#pragma once

struct Section;

// Who cuts a section.
enum class TCutRoute { Ffmpeg, Exact, Refused };

// The helper's own option "-cut exact" or "-cut keyframe", which the
// lossless profile sends and ffmpeg must never see. Takes it out of the
// section's options and says who cuts: the exact cut (an exact cut of
// copied streams), ffmpeg with the remaining options (a key-frame cut,
// encoded streams, or an exact cut with other options, said in a "note="
// line), or nobody: a choice that is not known, said, exit code 1.
TCutRoute ChooseCut(Section* section);
