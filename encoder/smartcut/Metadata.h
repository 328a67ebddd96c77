#pragma once

#include <cstdint>

#include "encoder/smartcut/LibAv.h"

// What a clip keeps of its source beside the streams' packets.

// The source's chapters that overlap the clip [begin, end) (in base),
// moved to the clip's clock and clipped to it.
bool CopyChapters(const AVFormatContext* input, AVFormatContext* output, int64_t begin, int64_t end,
                  AVRational base);

// The timecode of the input's video stream or of the file, rebased to a
// clip that starts the given seconds after the video's first frame, set on
// the clip's video stream and the file where the source had it.
void RebaseTimecode(const AVFormatContext* input, int video, double seconds,
                    AVFormatContext* output, AVStream* outputVideo);
