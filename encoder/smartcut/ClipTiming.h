#pragma once

#include <QElapsedTimer>
#include <cstdint>
#include <vector>

#include "encoder/smartcut/LibAv.h"

// Where a clip's video begins and ends on the source's clock, and which
// audio packets go with it.
//
// Adjacent clips meet where the next clip's first frame begins. An audio
// packet belongs to the clip in which it ends: one that straddles the seam
// goes to the later clip, which starts with it a little before its first
// frame and trims that lead (an MP4 edit list; Matroska starts the clip at
// the packet). So no packet is lost or doubled between equal sections, no
// clip opens with an empty edit, and each clip's audio starts and ends
// within one audio frame of its video.
struct VideoSpan final {
    int64_t begin = 0;  // the clip's first frame
    int64_t end = 0;    // the frame after the clip's last, or the last one's end
    AVRational base{1, 1};
    // The clip opens the source: the audio before its first frame (an
    // encoder's priming) has no other clip to go to.
    bool opensSource = false;
};

// The span of the frames (presentation times, ascending, not empty); next
// is the first frame after them in the source, or none.
VideoSpan SpanOf(const std::vector<int64_t>& frames, const int64_t* next, int64_t lastDuration,
                 AVRational base);

// Each frame lasts until the next one shows; the last until the span ends.
// Variable frame rates keep their gaps; a muxer that lacks durations gets them.
int64_t FrameDuration(const std::vector<int64_t>& frames, const VideoSpan& span, int64_t pts);

enum class AudioPlace { Before, Inside, After };

// Where an audio packet falls by the time its sound ends.
AudioPlace PlaceAudio(const AVPacket& packet, AVRational base, const VideoSpan& span);

// Paces the "time=" lines: one at least every half second of output and at
// least every second, and no more often than needed for that.
class ProgressPace final {
public:
    // True when a line with this many seconds of output is due.
    bool due(double outputSeconds);

private:
    QElapsedTimer sinceLine_;
    double lastSeconds_ = 0;
};
