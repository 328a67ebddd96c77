#pragma once

#include <QString>
#include <cstdint>

#include "encoder/smartcut/LibAv.h"

// What a clip keeps of its source beside the streams' packets.

// The source's chapters that overlap the clip [begin, end) (in base),
// moved to the clip's clock and clipped to it.
bool CopyChapters(const AVFormatContext* input, AVFormatContext* output, int64_t begin, int64_t end,
                  AVRational base);

// A "timecode" value ("HH:MM:SS:FF", ";" before the frames when frames are
// dropped) moved on by the frames of the given seconds; empty when the
// value cannot be read at that rate.
QString RebasedTimecode(const QString& timecode, AVRational rate, double seconds);

// The source's timecode as it reads at its first frame plus the given
// seconds; empty when the source has no timecode.
QString SourceTimecodeAt(const QString& source, double seconds);

// The timecode of the input's video stream or of the file, rebased to a
// clip that starts the given seconds after the video's first frame, set on
// the clip's video stream and the file where the source had it.
void RebaseTimecode(const AVFormatContext* input, int video, double seconds,
                    AVFormatContext* output, AVStream* outputVideo);
