/*
 * Makes a run of source video anew. open builds a decoder from the source stream and a libx264 or
 * libx265 encoder matched to it. send pushes packets through the decoder, and receiveFrames passes
 * on only frames whose timestamp is in the sorted wanted_ list. encode length-prefixes each output
 * packet and queues it in ready_ for take. A null packet drains the decoder and then the encoder.
 * Before the encoder has had any frame, it is reopened at most once, when the first wanted H.265
 * frame brings HDR metadata that differs from the stream's.
 */
#include "encoder/smartcut/Recoder.h"

#include <algorithm>
#include <cmath>

namespace {

// FFmpeg 6.1 renamed the profile constants; 5.1 knows only the old names.
#if LIBAVCODEC_VERSION_INT >= AV_VERSION_INT(60, 26, 100)
#define PROFILE(name) AV_PROFILE_##name
#else
#define PROFILE(name) FF_PROFILE_##name
#endif

// The constrained flag is masked off, so constrained baseline maps to baseline, and extended
// shares main. Null leaves the choice to x264.
const char* X264Profile(int profile) {
    switch (profile & ~PROFILE(H264_CONSTRAINED)) {
        case PROFILE(H264_BASELINE):
            return "baseline";
        case PROFILE(H264_MAIN):
        case PROFILE(H264_EXTENDED):
            return "main";
        case PROFILE(H264_HIGH):
            return "high";
        case PROFILE(H264_HIGH_10):
            return "high10";
        case PROFILE(H264_HIGH_422):
            return "high422";
        case PROFILE(H264_HIGH_444_PREDICTIVE):
            return "high444";
        default:
            return nullptr;
    }
}

const char* X265Profile(int profile) {
    switch (profile) {
        case PROFILE(HEVC_MAIN):
            return "main";
        case PROFILE(HEVC_MAIN_10):
            return "main10";
        default:
            return nullptr;  // x265 picks one for the pixel format
    }
}

// On the newer API a null list means no restriction, so the answer is true. On the older path a
// null pix_fmts ends the loop at once and gives false.
bool EncodesPixelFormat(const AVCodec* encoder, AVPixelFormat format) {
    const AVPixelFormat* formats = nullptr;
#if LIBAVCODEC_VERSION_INT >= AV_VERSION_INT(61, 13, 100)
    const void* list = nullptr;
    if (avcodec_get_supported_config(nullptr, encoder, AV_CODEC_CONFIG_PIX_FORMAT, 0, &list,
                                     nullptr) < 0)
        return false;
    formats = static_cast<const AVPixelFormat*>(list);
    if (!formats) return true;  // any format
#else
    formats = encoder->pix_fmts;
#endif
    for (const AVPixelFormat* f = formats; f && *f != AV_PIX_FMT_NONE; ++f)
        if (*f == format) return true;
    return false;
}

}  // namespace

QString LibAvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

double CrfForSource(VideoCodec codec, double bitsPerSecond, int width, int height,
                    double framesPerSecond) {
    // Worked example: 1920x1080 at 25 fps is 51,840,000 pixels a second. At 10 Mbit/s that is
    // about 0.193 bits per pixel, so crf = 17 - 3*log2(1.93) ≈ 14.2, kept within 10..22, plus 3
    // for H.265. A zero pixel rate falls back to 0.1 bits per pixel, which gives 17.
    const double pixelsPerSecond = double(width) * height * framesPerSecond;
    const double bitsPerPixel = pixelsPerSecond > 0 ? bitsPerSecond / pixelsPerSecond : 0.1;
    // Each doubling of the source's bits lowers the CRF by three steps.
    const double crf = 17 - 3 * std::log2(std::max(bitsPerPixel, 1e-4) / 0.1);
    const double h265Offset = codec == VideoCodec::H265 ? 3 : 0;
    return std::clamp(crf, 10.0, 22.0) + h265Offset;
}

bool Recoder::open(const RecodeSettings& settings, std::vector<int64_t> wanted, QString* reason) {
    settings_ = settings;
    // wanted_ holds pts in the source time base and is binary-searched, so it must be sorted in
    // ascending order.
    wanted_ = std::move(wanted);
    const AVCodecParameters* par = settings.source->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
    frame_.reset(av_frame_alloc());
    if (!decoder || !frame_) {
        *reason = QStringLiteral("this ffmpeg cannot decode the video");
        return false;
    }
    decoder_.reset(avcodec_alloc_context3(decoder));
    if (!decoder_) {
        *reason = QStringLiteral("out of memory");
        return false;
    }
    avcodec_parameters_to_context(decoder_.get(), par);
    // This makes best_effort_timestamp come out in the same units as wanted_.
    decoder_->pkt_timebase = settings.source->time_base;
    // A run that starts at an open group's I picture ends in a drain, which
    // would hold back the frames after it that FFmpeg has not yet counted
    // as recovered; damage is still told by each frame's error flags.
    decoder_->flags |= AV_CODEC_FLAG_OUTPUT_CORRUPT;
    const int error = avcodec_open2(decoder_.get(), decoder, nullptr);
    if (error < 0) {
        *reason = "the video cannot be decoded (" + LibAvError(error) + ")";
        return false;
    }
    // The stream's HDR metadata is read before openEncoder, which passes it to x265.
    hdr_ = StreamHdr(settings.source);
    return openEncoder(reason);
}

// Called from open and again from takeFrameHdr; each call replaces encoder_ with a fresh context
// built from settings_ and hdr_.
bool Recoder::openEncoder(QString* reason) {
    const AVCodecParameters* par = settings_.source->codecpar;
    const bool h264 = settings_.format.codec == VideoCodec::H264;
    const AVCodec* encoder = avcodec_find_encoder_by_name(h264 ? "libx264" : "libx265");
    if (!encoder) {
        *reason = QStringLiteral("this ffmpeg has no %1 encoder").arg(h264 ? "x264" : "x265");
        return false;
    }
    encoder_.reset(avcodec_alloc_context3(encoder));
    if (!encoder_) {
        *reason = QStringLiteral("out of memory");
        return false;
    }
    AVCodecContext* e = encoder_.get();
    const auto pixelFormat = AVPixelFormat(par->format);
    if (!EncodesPixelFormat(encoder, pixelFormat)) {
        *reason = QStringLiteral("the pixel format %1 cannot be encoded")
                      .arg(av_get_pix_fmt_name(pixelFormat));
        return false;
    }
    e->width = par->width;
    e->height = par->height;
    e->pix_fmt = pixelFormat;
    e->sample_aspect_ratio = par->sample_aspect_ratio;
    // With the source's time base, frame pts pass through unchanged, and take's packets are in
    // source units.
    e->time_base = settings_.source->time_base;
    e->framerate = av_guess_frame_rate(nullptr, const_cast<AVStream*>(settings_.source), nullptr);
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
    // A practically endless group means only the run's first frame is forced to be a key frame.
    // scenecut=0, set below, stops scene-change key frames as well.
    e->gop_size = 1 << 30;
    // Zero lets the library choose the thread count.
    e->thread_count = 0;
    // H.264 takes FFmpeg's level directly; H.265 gets it through level-idc below.
    if (par->level > 0 && h264) e->level = par->level;
    av_opt_set(e->priv_data, "preset", "fast", 0);
    av_opt_set_double(e->priv_data, "crf", settings_.crf, 0);
    const char* profile = h264 ? X264Profile(par->profile) : X265Profile(par->profile);
    if (profile) av_opt_set(e->priv_data, "profile", profile, 0);
    if (h264) {
        // The new SPS and PPS go to the sample entry, beside the source's.
        e->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // force-cfr: the SPS states the source's frame rate, not the time
        // base's, as a variable-rate source's own SPS does.
        av_opt_set(e->priv_data, "x264-params",
                   QStringLiteral("scenecut=0:force-cfr=1:sps-id=%1")
                       .arg(settings_.parameterSetId)
                       .toUtf8(),
                   0);
    } else {
        // repeat-headers=1 puts the parameter sets in band with each key frame.
        QString params = QStringLiteral("log-level=error:scenecut=0:info=0:repeat-headers=1");
        // FFmpeg holds the HEVC level as 30 times its number, so 93 becomes level-idc=3.1.
        if (par->level > 0) params += QStringLiteral(":level-idc=%1").arg(par->level / 30.0);
        params += QStringLiteral(":high-tier=%1").arg(settings_.highTier ? 1 : 0);
        if (!hdr_.masteringDisplay.isEmpty()) params += ":master-display=" + hdr_.masteringDisplay;
        if (!hdr_.contentLight.isEmpty()) params += ":max-cll=" + hdr_.contentLight;
        av_opt_set(e->priv_data, "x265-params", params.toUtf8(), 0);
    }
    const int error = avcodec_open2(e, encoder, nullptr);
    if (error < 0) {
        *reason = "the video cannot be encoded so (" + LibAvError(error) + ")";
        return false;
    }
    return true;
}

// NAL units of the encoder's Annex B extradata, or an empty list before the encoder is open or
// when it has none.
QList<QByteArray> Recoder::globalParameterSets() const {
    if (!encoder_ || !encoder_->extradata) return {};
    return AnnexBUnits(encoder_->extradata, encoder_->extradata_size);
}

bool Recoder::send(const AVPacket* packet, QString* reason) {
    const int error = avcodec_send_packet(decoder_.get(), packet);
    // A damaged packet costs its frame, not the section.
    if (error < 0 && error != AVERROR_INVALIDDATA) {
        *reason = "the video could not be decoded (" + LibAvError(error) + ")";
        return false;
    }
    if (!receiveFrames(reason)) return false;
    // After a drain, the decoder's last frames have been encoded, and a null frame then flushes
    // the encoder.
    return packet || encode(nullptr, reason);
}

bool Recoder::receiveFrames(QString* reason) {
    for (;;) {
        const int error = avcodec_receive_frame(decoder_.get(), frame_.get());
        // EAGAIN asks for more input; EOF comes only after a drain.
        if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return true;
        if (error == AVERROR_INVALIDDATA) continue;
        if (error < 0) {
            *reason = "the video could not be decoded (" + LibAvError(error) + ")";
            return false;
        }
        const int64_t pts = frame_->best_effort_timestamp;
        const bool isWanted = std::binary_search(wanted_.begin(), wanted_.end(), pts);
        // A damaged wanted frame aborts the run. Damaged frames outside wanted_ are dropped
        // without notice.
        if (isWanted && (frame_->decode_error_flags || frame_->flags & AV_FRAME_FLAG_CORRUPT)) {
            *reason = QStringLiteral("the source's frame at %1 s is damaged")
                          .arg(double(pts) * av_q2d(settings_.source->time_base));
            return false;
        }
        bool ok = true;
        // The HDR check runs only on the first wanted frame, while the encoder can still be
        // reopened.
        if (isWanted && !fed_) ok = takeFrameHdr(reason);
        if (ok && isWanted) {
            fed_ = true;
            frame_->pts = pts;
            // Clearing the decoder's picture type keeps it from forcing frame types on the
            // encoder.
            frame_->pict_type = AV_PICTURE_TYPE_NONE;
            ok = encode(frame_.get(), reason);
        }
        // Unref on every path lets frame_ be reused for the next receive.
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
        // Empty means a unit is too long for the stream's length field size.
        const QByteArray data = LengthPrefixed(settings_.format, packet->data, packet->size);
        if (data.isEmpty()) {
            *reason = QStringLiteral("a new frame does not fit the stream's length fields");
            return false;
        }
        PacketHandle out(av_packet_alloc());
        if (av_new_packet(out.get(), int(data.size())) < 0) {
            *reason = QStringLiteral("out of memory");
            return false;
        }
        std::copy(data.begin(), data.end(), out->data);
        // Only pts and flags are carried over. With no B-frames, decoding order equals display
        // order.
        out->pts = packet->pts;
        out->flags = packet->flags;
        ready_.push_back(std::move(out));
    }
}

// The source's pictures may carry HDR metadata the container does not;
// the encoder, not fed yet, starts again to carry it on.
bool Recoder::takeFrameHdr(QString* reason) {
    const HdrMetadata fromFrame = FrameHdr(frame_.get(), hdr_);
    // Only H.265 reopens, since the HDR values reach the encoder only through x265-params.
    if (fromFrame == hdr_ || settings_.format.codec != VideoCodec::H265) return true;
    hdr_ = fromFrame;
    return openEncoder(reason);
}

std::vector<PacketHandle> Recoder::take() {
    std::vector<PacketHandle> packets;
    // Swapping hands over the queue and leaves ready_ empty for the next packets.
    packets.swap(ready_);
    return packets;
}
