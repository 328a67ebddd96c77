/*
 * Checks each clip a split made against what its request asked, and writes the reports the user
 * reads. ExpectStreams fills a request's streams and frame from the options and the source, and
 * CutMayRunOver says whether the clip may be longer than asked. ClipProblem tries the section,
 * then readability, then streams and length, and returns the first problem with ffmpeg's first
 * error line added. MadeClipsDetails lists the clips that were made, with their notes.
 */
#include "split/ClipCheck.h"

#include <QLocale>
#include <algorithm>

#include "platform/logic/Numbers.h"

namespace {

// Muxers may add codec padding and preroll to the container's length.
constexpr double ContainerSlack = 0.1;
// The frame assumed when neither clip nor source tell one.
constexpr double TypicalFrame = 0.04;

QString Seconds(double value) {
    // Always one decimal with the locale's separator: 2 gives "2,0" under a comma locale.
    return QString::number(value, 'f', 1).replace(QLatin1Char('.'), LocaleDecimalSeparator());
}

double LongestFrame(const TClipRequest& request, const TMediaFacts& clip) {
    const double video = request.video ? clip.videoFrame : 0;
    const double audio = request.audio ? clip.audioFrame : 0;
    const double frame = std::max(video, audio);
    return frame > 0 ? frame : TypicalFrame;
}

// A section that cannot hold a frame makes no clip, whatever the encoder
// leaves behind.
QString SectionProblem(const TClipRequest& request, double expected) {
    const QString clip = QStringLiteral("Clip %1 is empty").arg(request.index);
    // Zero means the section starts at or after the source's end, as ExpectedSeconds never goes
    // below zero.
    if (expected <= 0)
        return clip + QStringLiteral(": its section starts at %1 s, and the source ends at %2 s.")
                          .arg(Seconds(request.start), Seconds(request.sourceEnd));
    const double frame = request.sourceFrame > 0 ? request.sourceFrame : TypicalFrame;
    if (expected < frame) return clip + QStringLiteral(": its section is shorter than one frame.");
    return QString();
}

QString StreamOrLengthProblem(const TClipRequest& request, const TMediaFacts& clip) {
    const double expected = ExpectedSeconds(request);
    // With neither stream or no length, the clip is empty, whatever was asked.
    if ((!clip.video && !clip.audio) || clip.seconds <= 0)
        return QStringLiteral(
                   "Clip %1 is empty, %2 s were asked: the source ended early or could not be "
                   "read.")
            .arg(request.index)
            .arg(Seconds(expected));
    if (request.video && !clip.video)
        return QStringLiteral("Clip %1 has no video, though the profile asks for it.")
            .arg(request.index);
    if (request.audio && !clip.audio)
        return QStringLiteral(
                   "Clip %1 has no sound, though the source has it and the profile "
                   "asks for it.")
            .arg(request.index);
    const double frame = LongestFrame(request, clip);
    const QString lengths = QStringLiteral("Clip %1 is %2 s long, %3 s were asked: ")
                                .arg(request.index)
                                .arg(Seconds(clip.seconds), Seconds(expected));
    // A clip may fall short by one frame: when 10 s are asked with a 0.04 s frame, 9.97 s passes
    // and 9.95 s is reported.
    if (clip.seconds < expected - frame)
        return lengths + QStringLiteral("the source ended early or could not be read.");
    const double videoFrame = request.video ? clip.videoFrame : 0;
    const double audioFrame = request.audio ? clip.audioFrame : 0;
    // Above, the allowance is the larger of one frame and a video plus an audio frame, plus 0.1 s:
    // 10 s asked with frames of 0.04 and 0.021 allows up to 10.161 s. A keyframe cut or a noted
    // clip skips this check.
    if (!request.mayRunOver &&
        clip.seconds > expected + std::max(frame, videoFrame + audioFrame) + ContainerSlack)
        return lengths + QStringLiteral("the cut did not keep to the section.");
    return QString();
}

}  // namespace

void ExpectStreams(const QStringList& options, const TMediaFacts& source, TClipRequest* request) {
    // With an unreadable source, each stream is expected unless its option removes it; otherwise
    // only the streams the source has are expected.
    request->video = !options.contains(QStringLiteral("-vn")) && (!source.readable || source.video);
    request->audio = !options.contains(QStringLiteral("-an")) && (!source.readable || source.audio);
    request->sourceFrame = std::max(source.videoFrame, source.audioFrame);
}

bool CutMayRunOver(const QStringList& options, const QStringList& notes) {
    const int cut = options.indexOf(QStringLiteral("-cut"));
    // value() gives empty text when -cut is the last option, so a trailing -cut does not count.
    return !notes.isEmpty() || (cut >= 0 && options.value(cut + 1) == QStringLiteral("keyframe"));
}

double ExpectedSeconds(const TClipRequest& request) {
    // The section is clipped to the source's end and never goes negative: start 50, length 20 and
    // source end 60 give 10.
    return std::max(0.0,
                    std::min(request.start + request.length, request.sourceEnd) - request.start);
}

QString ClipProblem(const TClipRequest& request, const TMediaFacts& clip,
                    const QStringList& ffmpegErrors) {
    const QString reported = ffmpegErrors.isEmpty()
                                 ? QString()
                                 : QStringLiteral("ffmpeg reported: ") + ffmpegErrors.first();
    // The section is judged first, so a section past the end is reported as such even when no
    // readable clip exists.
    if (const QString problem = SectionProblem(request, ExpectedSeconds(request));
        !problem.isEmpty())
        return problem;
    if (!clip.readable)
        return QStringLiteral("Clip %1 cannot be read: %2.").arg(request.index).arg(clip.problem) +
               (reported.isEmpty() ? QString() : '\n' + reported);
    const QString problem = StreamOrLengthProblem(request, clip);
    // The first ffmpeg error line goes under the problem; when there is no problem but an error,
    // the error alone is reported.
    if (!problem.isEmpty()) return reported.isEmpty() ? problem : problem + '\n' + reported;
    if (!reported.isEmpty())
        return QStringLiteral("While clip %1 was made, ").arg(request.index) + reported;
    return QString();
}

QString MadeClipsDetails(const QList<TClipMade>& clips) {
    if (clips.isEmpty()) return QStringLiteral("No clip was made.");
    QStringList lines{QStringLiteral("Clips made:")};
    QStringList notes;
    const QLocale locale = QLocale::system();
    for (const TClipMade& clip : clips) {
        lines.append(
            QStringLiteral("%1, %2 s, %3")
                .arg(clip.name, Seconds(clip.seconds),
                     locale.formattedDataSize(clip.bytes, 1, QLocale::DataSizeTraditionalFormat)));
        for (const QString& note : clip.notes) notes.append(clip.name + ": " + note);
    }
    // Notes follow after a blank line, each prefixed by its clip's name.
    if (!notes.isEmpty()) lines << QString() << QStringLiteral("Notes:") << notes;
    return lines.join('\n');
}
