#include "platform/media/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

extern "C" {
#include <libavformat/avformat.h>
}

#include "platform/media/VideoFile.h"

namespace {

// Times closer than this are one frame: the player's clock and ours are
// doubles from the same timestamps.
constexpr double SameFrame = 1e-4;
// The most frames a decoder of H.264, HEVC or MPEG-2 holds back.
constexpr int MaxReordered = 16;

struct TScan {
    double first = 0;  // the key frame the scan began at
    std::optional<double> latest;
};

}  // namespace

struct TFrameTimes::Impl {
    explicit Impl(const QString& path) : file(path) {}

    TVideoFile file;
    AVPacket* packet = av_packet_alloc();
    int stream = -1;
    double timeBase = 0;
    double fileStart = 0;

    ~Impl() { av_packet_free(&packet); }

    double Seconds(int64_t timestamp) const { return timestamp * timeBase - fileStart; }

    bool SeekKeyFrame(double seconds) {
        const auto target = static_cast<int64_t>(std::floor((seconds + fileStart) / timeBase));
        // Before the first key frame there is none to land on: the first.
        return avformat_seek_file(file.Context(), stream, INT64_MIN, target, target, 0) >= 0 ||
               avformat_seek_file(file.Context(), stream, INT64_MIN, target, INT64_MAX, 0) >= 0;
    }

    // From the first key frame read after a seek to `from` (some demuxers
    // land a little off), the latest frame shown
    // before `seconds`. Not every container stores decoding times, so
    // reading ends once more frames are shown no earlier than that than a
    // decoder may hold back to reorder: none shown before can follow them.
    std::optional<TScan> Scan(double from, double seconds) {
        if (!SeekKeyFrame(from)) return std::nullopt;
        std::optional<TScan> scan;
        int later = 0;
        while (later <= MaxReordered && av_read_frame(file.Context(), packet) >= 0) {
            const bool ours = packet->stream_index == stream && packet->pts != AV_NOPTS_VALUE;
            const bool key = packet->flags & AV_PKT_FLAG_KEY;
            const double shown = Seconds(packet->pts);
            av_packet_unref(packet);
            if (!ours || (!scan && !key)) continue;
            if (!scan) scan = TScan{shown, std::nullopt};
            if (shown >= seconds - SameFrame)
                ++later;
            else
                scan->latest = std::max(scan->latest.value_or(shown), shown);
        }
        return scan;
    }
};

TFrameTimes::TFrameTimes(const QString& path) : d_(std::make_unique<Impl>(path)) {
    if (!d_->packet || !d_->file.IsOpen()) return;
    AVFormatContext* context = d_->file.Context();
    const int index = d_->file.StreamIndex();
    for (unsigned i = 0; i < context->nb_streams; ++i)
        if (int(i) != index) context->streams[i]->discard = AVDISCARD_ALL;
    d_->stream = index;
    d_->timeBase = av_q2d(d_->file.Stream()->time_base);
    // The player counts from the file's start, not from the stream's.
    if (context->start_time != AV_NOPTS_VALUE)
        d_->fileStart = context->start_time / double(AV_TIME_BASE);
}

TFrameTimes::~TFrameTimes() = default;

std::optional<double> TFrameTimes::Before(double seconds) {
    if (d_->stream < 0 || d_->timeBase <= 0) return std::nullopt;
    // A seek may land on the key frame of the frame asked about, or later:
    // then begin further back, until before the file's start.
    double from = seconds;
    for (double back = 1;; back *= 2) {
        const std::optional<TScan> scan = d_->Scan(from, seconds);
        if (scan && scan->first < seconds - SameFrame) return scan->latest;
        if (from < 0) return std::nullopt;
        from = std::min(from, scan ? scan->first : from) - back;
    }
}
