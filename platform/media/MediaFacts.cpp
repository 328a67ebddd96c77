/*
 * Opens a file with libavformat, probes its streams and fills TMediaFacts with the container's
 * duration and the length of one frame for the first moving-picture video stream and the first
 * audio stream. When opening or probing fails, only problem is filled, with libavformat's error
 * text, and readable stays false.
 */
#include "platform/media/MediaFacts.h"

#include <QFile>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

// Closes the file on every way out.
struct TInput {
    AVFormatContext* context = nullptr;
    ~TInput() { avformat_close_input(&context); }
};

QString ErrorText(int status) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(status, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

// For video the average frame rate is used, falling back to r_frame_rate; for example, 30000/1001
// is inverted to about 0.0334 s. The result is 0 when neither rate is positive.
double FrameSeconds(const AVStream& stream) {
    const AVCodecParameters& codec = *stream.codecpar;
    if (codec.codec_type == AVMEDIA_TYPE_VIDEO) {
        const AVRational rate =
            stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
        return rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 0;
    }
    // Without a sample rate the result is 0 rather than a division by zero; for example, 1024
    // samples at 48000 Hz give about 0.0213 s.
    if (codec.sample_rate <= 0) return 0;
    // Codecs without a fixed frame size (PCM) still come in packets.
    return double(codec.frame_size > 0 ? codec.frame_size : 1024) / codec.sample_rate;
}

}  // namespace

TMediaFacts ReadMediaFacts(const QString& path) {
    TMediaFacts facts;
    TInput input;
    int status =
        avformat_open_input(&input.context, QFile::encodeName(path).constData(), nullptr, nullptr);
    if (status >= 0) status = avformat_find_stream_info(input.context, nullptr);
    if (status < 0) {
        facts.problem = ErrorText(status);
        return facts;
    }
    facts.readable = true;
    // An unknown duration is not positive, so seconds stays 0.
    if (input.context->duration > 0) facts.seconds = input.context->duration / double(AV_TIME_BASE);
    for (unsigned i = 0; i < input.context->nb_streams; ++i) {
        const AVStream& stream = *input.context->streams[i];
        const AVMediaType type = stream.codecpar->codec_type;
        // The first qualifying stream of each kind wins; attached pictures are skipped so cover
        // art in an audio file does not count as video.
        if (type == AVMEDIA_TYPE_VIDEO && !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC) &&
            !facts.video) {
            facts.video = true;
            facts.videoFrame = FrameSeconds(stream);
        } else if (type == AVMEDIA_TYPE_AUDIO && !facts.audio) {
            facts.audio = true;
            facts.audioFrame = FrameSeconds(stream);
        }
    }
    return facts;
}
