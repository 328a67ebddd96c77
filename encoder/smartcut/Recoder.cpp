#include "encoder/smartcut/Recoder.h"

#include <algorithm>
#include <cmath>

namespace {

const char* X264Profile(int profile) {
    switch (profile & ~FF_PROFILE_H264_CONSTRAINED) {
        case FF_PROFILE_H264_BASELINE:
            return "baseline";
        case FF_PROFILE_H264_MAIN:
        case FF_PROFILE_H264_EXTENDED:
            return "main";
        case FF_PROFILE_H264_HIGH:
            return "high";
        case FF_PROFILE_H264_HIGH_10:
            return "high10";
        case FF_PROFILE_H264_HIGH_422:
            return "high422";
        case FF_PROFILE_H264_HIGH_444_PREDICTIVE:
            return "high444";
        default:
            return nullptr;
    }
}

const char* X265Profile(int profile) {
    switch (profile) {
        case FF_PROFILE_HEVC_MAIN:
            return "main";
        case FF_PROFILE_HEVC_MAIN_10:
            return "main10";
        default:
            return nullptr;  // x265 picks one for the pixel format
    }
}

}  // namespace

QString LibAvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

double CrfForSource(VideoCodec codec, double bitsPerSecond, int width, int height,
                    double framesPerSecond) {
    const double pixelsPerSecond = double(width) * height * framesPerSecond;
    const double bitsPerPixel = pixelsPerSecond > 0 ? bitsPerSecond / pixelsPerSecond : 0.1;
    // Each doubling of the source's bits lowers the CRF by three steps.
    const double crf = 17 - 3 * std::log2(std::max(bitsPerPixel, 1e-4) / 0.1);
    const double h265Offset = codec == VideoCodec::H265 ? 3 : 0;
    return std::clamp(crf, 10.0, 22.0) + h265Offset;
}

bool Recoder::open(const RecodeSettings& settings, std::vector<int64_t> wanted, QString* reason) {
    settings_ = settings;
    wanted_ = std::move(wanted);
    const AVCodecParameters* par = settings.source->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
    const bool h264 = settings.format.codec == VideoCodec::H264;
    const AVCodec* encoder = avcodec_find_encoder_by_name(h264 ? "libx264" : "libx265");
    if (!decoder || !encoder) {
        *reason = QStringLiteral("this ffmpeg has no %1 encoder").arg(h264 ? "x264" : "x265");
        return false;
    }
    decoder_.reset(avcodec_alloc_context3(decoder));
    encoder_.reset(avcodec_alloc_context3(encoder));
    frame_.reset(av_frame_alloc());
    if (!decoder_ || !encoder_ || !frame_) {
        *reason = QStringLiteral("out of memory");
        return false;
    }
    avcodec_parameters_to_context(decoder_.get(), par);
    decoder_->pkt_timebase = settings.source->time_base;
    int error = avcodec_open2(decoder_.get(), decoder, nullptr);
    if (error < 0) {
        *reason = "the video cannot be decoded (" + LibAvError(error) + ")";
        return false;
    }

    AVCodecContext* e = encoder_.get();
    const auto pixelFormat = AVPixelFormat(par->format);
    bool formatSupported = false;
    for (const AVPixelFormat* f = encoder->pix_fmts; f && *f != AV_PIX_FMT_NONE; ++f)
        formatSupported = formatSupported || *f == pixelFormat;
    if (!formatSupported) {
        *reason = QStringLiteral("the pixel format %1 cannot be encoded")
                      .arg(av_get_pix_fmt_name(pixelFormat));
        return false;
    }
    e->width = par->width;
    e->height = par->height;
    e->pix_fmt = pixelFormat;
    e->sample_aspect_ratio = par->sample_aspect_ratio;
    e->time_base = settings.source->time_base;
    e->framerate = av_guess_frame_rate(nullptr, const_cast<AVStream*>(settings.source), nullptr);
    e->color_range = par->color_range;
    e->color_primaries = par->color_primaries;
    e->color_trc = par->color_trc;
    e->colorspace = par->color_space;
    e->chroma_sample_location = par->chroma_location;
    e->field_order = par->field_order;
    if (par->field_order != AV_FIELD_PROGRESSIVE && par->field_order != AV_FIELD_UNKNOWN)
        e->flags |= AV_CODEC_FLAG_INTERLACED_DCT | AV_CODEC_FLAG_INTERLACED_ME;
    // No B-frames: the new pieces decode in display order, which keeps the
    // joins with the copied packets simple.
    e->max_b_frames = 0;
    e->gop_size = 1 << 30;
    e->thread_count = 0;
    if (par->level > 0 && h264) e->level = par->level;
    av_opt_set(e->priv_data, "preset", "fast", 0);
    av_opt_set_double(e->priv_data, "crf", settings.crf, 0);
    const char* profile = h264 ? X264Profile(par->profile) : X265Profile(par->profile);
    if (profile) av_opt_set(e->priv_data, "profile", profile, 0);
    if (h264) {
        av_opt_set(e->priv_data, "x264-params",
                   QStringLiteral("scenecut=0:sps-id=%1").arg(settings.parameterSetId).toUtf8(), 0);
    } else {
        QString params = QStringLiteral("log-level=error:scenecut=0:info=0:repeat-headers=1");
        if (par->level > 0) params += QStringLiteral(":level-idc=%1").arg(par->level / 30.0);
        av_opt_set(e->priv_data, "x265-params", params.toUtf8(), 0);
    }
    error = avcodec_open2(e, encoder, nullptr);
    if (error < 0) {
        *reason = "the video cannot be encoded so (" + LibAvError(error) + ")";
        return false;
    }
    return true;
}

bool Recoder::send(const AVPacket* packet, QString* reason) {
    const int error = avcodec_send_packet(decoder_.get(), packet);
    // A damaged packet costs its frame, not the section.
    if (error < 0 && error != AVERROR_INVALIDDATA) {
        *reason = "the video could not be decoded (" + LibAvError(error) + ")";
        return false;
    }
    if (!receiveFrames(reason)) return false;
    return packet || encode(nullptr, reason);
}

bool Recoder::receiveFrames(QString* reason) {
    for (;;) {
        const int error = avcodec_receive_frame(decoder_.get(), frame_.get());
        if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return true;
        if (error == AVERROR_INVALIDDATA) continue;
        if (error < 0) {
            *reason = "the video could not be decoded (" + LibAvError(error) + ")";
            return false;
        }
        const int64_t pts = frame_->best_effort_timestamp;
        const bool isWanted = std::binary_search(wanted_.begin(), wanted_.end(), pts);
        bool ok = true;
        if (isWanted) {
            frame_->pts = pts;
            frame_->pict_type = AV_PICTURE_TYPE_NONE;
            ok = encode(frame_.get(), reason);
        }
        av_frame_unref(frame_.get());
        if (!ok) return false;
    }
}

bool Recoder::encode(const AVFrame* frame, QString* reason) {
    int error = avcodec_send_frame(encoder_.get(), frame);
    if (error < 0) {
        *reason = "the new frames could not be encoded (" + LibAvError(error) + ")";
        return false;
    }
    for (;;) {
        PacketHandle packet(av_packet_alloc());
        error = avcodec_receive_packet(encoder_.get(), packet.get());
        if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return true;
        if (error < 0) {
            *reason = "the new frames could not be encoded (" + LibAvError(error) + ")";
            return false;
        }
        const QByteArray data = LengthPrefixed(settings_.format, packet->data, packet->size);
        PacketHandle out(av_packet_alloc());
        if (av_new_packet(out.get(), int(data.size())) < 0) {
            *reason = QStringLiteral("out of memory");
            return false;
        }
        std::copy(data.begin(), data.end(), out->data);
        out->pts = packet->pts;
        out->flags = packet->flags;
        ready_.push_back(std::move(out));
    }
}

std::vector<PacketHandle> Recoder::take() {
    std::vector<PacketHandle> packets;
    packets.swap(ready_);
    return packets;
}
