#include "encoder/smartcut/Metadata.h"

extern "C" {
#include <libavutil/timecode.h>
}

#include <cmath>

namespace {

const char kTimecodeKey[] = "timecode";

const AVDictionaryEntry* FindTimecode(const AVFormatContext* input, int video) {
    const AVDictionaryEntry* entry =
        av_dict_get(input->streams[video]->metadata, kTimecodeKey, nullptr, 0);
    return entry ? entry : av_dict_get(input->metadata, kTimecodeKey, nullptr, 0);
}

AVRational TimecodeRate(const AVFormatContext* input, int video) {
    AVStream* stream = input->streams[video];
    return av_guess_frame_rate(const_cast<AVFormatContext*>(input), stream, nullptr);
}

}  // namespace

bool CopyChapters(const AVFormatContext* input, AVFormatContext* output, int64_t begin, int64_t end,
                  AVRational base) {
    for (unsigned i = 0; i < input->nb_chapters; ++i) {
        const AVChapter* from = input->chapters[i];
        if (av_compare_ts(from->end, from->time_base, begin, base) <= 0 ||
            av_compare_ts(from->start, from->time_base, end, base) >= 0)
            continue;
        const int64_t start =
            std::max<int64_t>(av_rescale_q(from->start, from->time_base, base) - begin, 0);
        const int64_t stop = std::min(av_rescale_q(from->end, from->time_base, base), end) - begin;
        auto** grown = static_cast<AVChapter**>(
            av_realloc_array(output->chapters, output->nb_chapters + 1, sizeof(AVChapter*)));
        if (!grown) return false;
        output->chapters = grown;
        auto* to = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
        if (!to) return false;
        output->chapters[output->nb_chapters++] = to;
        to->id = from->id;
        to->time_base = base;
        to->start = start;
        to->end = stop;
        if (av_dict_copy(&to->metadata, from->metadata, 0) < 0) return false;
    }
    return true;
}

QString RebasedTimecode(const QString& timecode, AVRational rate, double seconds) {
    if (rate.num <= 0 || rate.den <= 0 || !std::isfinite(seconds) || seconds < 0) return {};
    AVTimecode code;
    if (av_timecode_init_from_string(&code, rate, timecode.toUtf8().constData(), nullptr) < 0)
        return {};
    // The clip's first frame: the first one at or after the start.
    const double frames = std::ceil(seconds * av_q2d(rate) - 1e-3);
    if (frames > double(INT32_MAX) - code.start) return {};
    char text[AV_TIMECODE_STR_SIZE] = {};
    av_timecode_make_string(&code, text, int(frames));
    return QString::fromUtf8(text);
}

QString SourceTimecodeAt(const QString& source, double seconds) {
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, ("file:" + source).toUtf8().constData(), nullptr, nullptr) <
        0)
        return {};
    const InputHandle input(context);
    if (avformat_find_stream_info(context, nullptr) < 0) return {};
    const int video = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0) return {};
    const AVDictionaryEntry* timecode = FindTimecode(context, video);
    if (!timecode) return {};
    return RebasedTimecode(QString::fromUtf8(timecode->value), TimecodeRate(context, video),
                           seconds);
}

void RebaseTimecode(const AVFormatContext* input, int video, double seconds,
                    AVFormatContext* output, AVStream* outputVideo) {
    const AVDictionaryEntry* timecode = FindTimecode(input, video);
    if (!timecode) return;
    const QString rebased =
        RebasedTimecode(QString::fromUtf8(timecode->value), TimecodeRate(input, video), seconds);
    for (AVDictionary** metadata : {&output->metadata, &outputVideo->metadata}) {
        if (!av_dict_get(*metadata, kTimecodeKey, nullptr, 0)) continue;
        // One that cannot be moved is left out rather than kept wrong.
        av_dict_set(metadata, kTimecodeKey,
                    rebased.isEmpty() ? nullptr : rebased.toUtf8().constData(), 0);
    }
}
