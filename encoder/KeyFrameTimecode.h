#pragma once

#include <QString>

struct Section;

// The source's timecode as it reads at the first frame that ffmpeg's cut
// of the section shows: the key frame at or before the start where the
// copied video begins there, the marked start where the clip's edit list
// hides the frames before it (MP4, MOV) or the video is encoded anew.
// Empty when the source has no timecode or it cannot be read; asks ffprobe
// only of a source that may have one.
QString KeyFrameCutTimecode(const Section& section);
