/*
 * Lists the key frames of a file's chosen video stream in milliseconds on the player's clock. The
 * container's index is used when it has entries; because those hold decoding times, each is
 * shifted by the gap between presentation and decoding time of the first key packet. Without an
 * index, every packet is read and the presentation times of key packets are kept. All times are
 * then made relative to the file's start, rounded down, clamped, sorted and deduplicated.
 */
#include "platform/media/KeyFrames.h"

#include <algorithm>
#include <cstdint>

extern "C" {
#include <libavformat/avformat.h>
}

#include "platform/media/VideoFile.h"

namespace {

// A failed allocation leaves packet null, which each reading loop checks before reading.
struct TPacket {
    AVPacket* packet = av_packet_alloc();
    ~TPacket() { av_packet_free(&packet); }
};

// Index entries carry decoding times; a key frame's picture comes this
// much later (frames reordered around it), which the first key packet
// tells.
int64_t KeyFrameDelay(AVFormatContext* context, int stream) {
    // Reads from wherever the context stands, which for a newly opened file is its beginning. For
    // example, pts 1001 and dts 0 give a delay of 1001 in the stream's time base; 0 when no key
    // packet carries both times.
    TPacket read;
    while (read.packet && av_read_frame(context, read.packet) >= 0) {
        const bool key = read.packet->stream_index == stream &&
                         (read.packet->flags & AV_PKT_FLAG_KEY) &&
                         read.packet->pts != AV_NOPTS_VALUE && read.packet->dts != AV_NOPTS_VALUE;
        // Taken before the unref, which resets the packet's fields.
        const int64_t delay = read.packet->pts - read.packet->dts;
        av_packet_unref(read.packet);
        if (key) return delay;
    }
    return 0;
}

QVector<int64_t> IndexedKeyFrames(AVStream* stream) {
    QVector<int64_t> times;
    // Only entries flagged as key frames are kept, in index order; sorting happens at the end.
    for (int i = 0; i < avformat_index_get_entries_count(stream); ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(stream, i);
        if (entry && (entry->flags & AVINDEX_KEYFRAME)) times.append(entry->timestamp);
    }
    return times;
}

QVector<int64_t> ScannedKeyFrames(AVFormatContext* context, int stream) {
    QVector<int64_t> times;
    TPacket read;
    // Reads to the end of the file; pts is already a presentation time, so no delay is added.
    while (read.packet && av_read_frame(context, read.packet) >= 0) {
        if (read.packet->stream_index == stream && (read.packet->flags & AV_PKT_FLAG_KEY) &&
            read.packet->pts != AV_NOPTS_VALUE)
            times.append(read.packet->pts);
        av_packet_unref(read.packet);
    }
    return times;
}

}  // namespace

QVector<qint32> ReadKeyFrameTimes(const QString& path) {
    const TVideoFile input(path);
    if (!input.IsOpen()) return {};
    AVFormatContext* context = input.Context();
    const int index = input.StreamIndex();
    AVStream* stream = input.Stream();
    QVector<int64_t> times = IndexedKeyFrames(stream);
    // An empty index falls back to the full scan, and only index times get the delay added.
    if (times.isEmpty()) {
        times = ScannedKeyFrames(context, index);
    } else {
        const int64_t delay = KeyFrameDelay(context, index);
        for (int64_t& time : times) time += delay;
    }
    // The player counts from the file's start, not from the stream's.
    const int64_t fileStart =
        context->start_time == AV_NOPTS_VALUE
            ? 0
            : av_rescale_q(context->start_time, AVRational{1, AV_TIME_BASE}, stream->time_base);
    // fileStart is rescaled into the stream's time base so the subtraction uses one unit. For
    // example, with a time base of 1/90000, a difference of 90045 is 1000.5 ms and becomes 1000.
    QVector<qint32> milliseconds;
    for (const int64_t time : times) {
        // Toward the earlier millisecond, as the player's position is.
        const int64_t ms =
            av_rescale_q_rnd(time - fileStart, stream->time_base, AVRational{1, 1000},
                             AVRounding(AV_ROUND_DOWN | AV_ROUND_PASS_MINMAX));
        // Key frames before the file's start become 0, and times past the 32-bit range are capped
        // at INT32_MAX.
        milliseconds.append(static_cast<qint32>(std::clamp<int64_t>(ms, 0, INT32_MAX)));
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    // Flooring and clamping can make several times equal, for example two key frames before the
    // start both becoming 0, so duplicates are removed after the sort.
    milliseconds.erase(std::unique(milliseconds.begin(), milliseconds.end()), milliseconds.end());
    return milliseconds;
}
