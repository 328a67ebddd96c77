/*
 * Times a run of video frames: SpanOf gives its bounds, FrameDuration how long a frame lasts,
 * PlaceAudio where an audio packet falls against the span, and ProgressPace when a progress line
 * is due.
 */
#include "encoder/smartcut/ClipTiming.h"

#include <algorithm>

namespace {

const double kOutputStep = 0.5;
const qint64 kWallStepMs = 1000;

}  // namespace

// frames must not be empty. For example, frames 100 and 200 with no next frame and a last duration
// of 0 give an end of 200, raised to 201.
VideoSpan SpanOf(const std::vector<int64_t>& frames, const int64_t* next, int64_t lastDuration,
                 AVRational base) {
    VideoSpan span;
    span.base = base;
    span.begin = frames.front();
    span.end = next ? *next : frames.back() + std::max<int64_t>(lastDuration, 0);
    span.end = std::max(span.end, frames.back() + 1);
    return span;
}

int64_t FrameDuration(const std::vector<int64_t>& frames, const VideoSpan& span, int64_t pts) {
    const auto later = std::upper_bound(frames.begin(), frames.end(), pts);
    return (later == frames.end() ? span.end : *later) - pts;
}

AudioPlace PlaceAudio(const AVPacket& packet, AVRational base, const VideoSpan& span) {
    // When the span opens the source, audio before it is placed inside.
    const AudioPlace before = span.opensSource ? AudioPlace::Inside : AudioPlace::Before;
    if (packet.duration <= 0) {
        // A packet of no length falls where it starts.
        if (av_compare_ts(packet.pts, base, span.begin, span.base) < 0) return before;
        if (av_compare_ts(packet.pts, base, span.end, span.base) >= 0) return AudioPlace::After;
        return AudioPlace::Inside;
    }
    const int64_t end = packet.pts + packet.duration;
    // A packet ending exactly at the span's begin is before it; one that overlaps the begin counts
    // as inside.
    if (av_compare_ts(end, base, span.begin, span.base) <= 0) return before;
    if (av_compare_ts(end, base, span.end, span.base) > 0) return AudioPlace::After;
    return AudioPlace::Inside;
}

bool ProgressPace::due(double outputSeconds) {
    // A line is due on the first call, after half a second more of output, or after a second of
    // wall time. lastSeconds_ never goes back.
    if (sinceLine_.isValid() && outputSeconds - lastSeconds_ < kOutputStep &&
        sinceLine_.elapsed() < kWallStepMs)
        return false;
    sinceLine_.start();
    lastSeconds_ = std::max(lastSeconds_, outputSeconds);
    return true;
}
