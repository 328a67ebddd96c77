/*
 * Carries chapters and the timecode from an input into a cut's output. CopyChapters keeps chapters
 * overlapping the cut, clipped to it and shifted so the cut starts at 0 in base. RebaseTimecode
 * moves the video stream's or container's timecode by seconds at the video frame rate, touching
 * only output entries that already hold a timecode.
 */
#include "encoder/smartcut/Metadata.h"

#include <algorithm>

#include "encoder/smartcut/Timecode.h"

namespace {

const char kTimecodeKey[] = "timecode";

const AVDictionaryEntry* FindTimecode(const AVFormatContext* input, int video) {
    const AVDictionaryEntry* entry =
        av_dict_get(input->streams[video]->metadata, kTimecodeKey, nullptr, 0);
    // The stream's timecode is preferred over the container's.
    return entry ? entry : av_dict_get(input->metadata, kTimecodeKey, nullptr, 0);
}

AVRational TimecodeRate(const AVFormatContext* input, int video) {
    AVStream* stream = input->streams[video];
    // av_guess_frame_rate takes a non-const context.
    return av_guess_frame_rate(const_cast<AVFormatContext*>(input), stream, nullptr);
}

}  // namespace

bool CopyChapters(const AVFormatContext* input, AVFormatContext* output, int64_t begin, int64_t end,
                  AVRational base) {
    for (unsigned i = 0; i < input->nb_chapters; ++i) {
        const AVChapter* from = input->chapters[i];
        // Skips chapters ending at or before begin or starting at or after end.
        if (av_compare_ts(from->end, from->time_base, begin, base) <= 0 ||
            av_compare_ts(from->start, from->time_base, end, base) >= 0)
            continue;
        // Example in base 1/1000 with begin 5000 and end 20000: a chapter from 3000 to 8000
        // becomes 0 to 3000.
        const int64_t start =
            std::max<int64_t>(av_rescale_q(from->start, from->time_base, base) - begin, 0);
        const int64_t stop = std::min(av_rescale_q(from->end, from->time_base, base), end) - begin;
        // The array grows by one before the chapter is allocated; chapters added before a failure
        // stay in the output.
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

void RebaseTimecode(const AVFormatContext* input, int video, double seconds,
                    AVFormatContext* output, AVStream* outputVideo) {
    const AVDictionaryEntry* timecode = FindTimecode(input, video);
    if (!timecode) return;
    const AVRational rate = TimecodeRate(input, video);
    const QString rebased =
        RebasedTimecode(QString::fromUtf8(timecode->value), rate.num, rate.den, seconds);
    for (AVDictionary** metadata : {&output->metadata, &outputVideo->metadata}) {
        // Only entries already present are replaced.
        if (!av_dict_get(*metadata, kTimecodeKey, nullptr, 0)) continue;
        // One that cannot be moved is left out rather than kept wrong.
        av_dict_set(metadata, kTimecodeKey,
                    rebased.isEmpty() ? nullptr : rebased.toUtf8().constData(), 0);
    }
}
