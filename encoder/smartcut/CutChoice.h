#pragma once

struct Section;

// Who cuts a section.
enum class TCutRoute { Ffmpeg, KeyFrame, Exact, Refused };

// The helper's own option "-cut exact" or "-cut keyframe", which the
// lossless profile sends and ffmpeg must never see. Takes it out of the
// section's options and says who cuts: the exact cut (an exact cut of
// copied streams), ffmpeg with the remaining options (encoded streams, or
// an exact cut with other options, said in a "note=" line), ffmpeg for the
// key-frame cut asked for by name, or nobody: a choice that is not known,
// said, exit code 1.
TCutRoute ChooseCut(Section* section);
