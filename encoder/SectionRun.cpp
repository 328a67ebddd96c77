/*
 * Runs one section command from its arguments to an exit code. ChooseCut picks the route. The
 * exact cut may take the process over; otherwise ffmpeg cuts the section and its result becomes a
 * message and a code. The codes are 1 for bad arguments or a refusal, 2 when ffmpeg is missing or
 * cannot start, 3 for a failed encode, 4 for a stop, and 0 for success.
 */
#include "encoder/SectionRun.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <cstring>

#include "encoder/FfmpegRun.h"
#include "encoder/KeyFrameTimecode.h"
#include "encoder/Output.h"
#include "encoder/OutputFile.h"
#include "encoder/Section.h"
#include "encoder/smartcut/CutChoice.h"

namespace {

// The child's -progress pipe is placed on this descriptor, just past standard error.
const int kProgressFd = 3;

int Fail(int code, const QString& message) {
    WriteMessage(message);
    return code;
}

int CutWithFfmpeg(const Section& section) {
    // ffmpeg is not started for a run that is already over.
    if (StopRequested()) return ReportStopped();
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return Fail(2, QStringLiteral("ffmpeg was not found on the PATH. Please install ffmpeg."));

    // Taken before the run, so that only what ffmpeg writes can be removed afterwards.
    const OutputFile output(section.output);
    const FfmpegResult result =
        RunFfmpeg(ffmpeg, FfmpegArguments(section, kProgressFd), kProgressFd);
    if (!result.started) return Fail(2, "Unable to start ffmpeg: " + result.startError);
    // A stop is checked before the exit code: a stopped ffmpeg may end with a nonzero code and
    // still leave a playable clip.
    if (result.stopped != TStopReason::None) {
        output.RemoveIfUnplayable(section);
        return ReportStopped();
    }
    if (result.exitCode != 0) {
        output.RemoveIfWritten();
        if (!result.firstError.isEmpty())
            return Fail(3, "Encoding failed: " + ReadableFfmpegMessage(result.firstError));
        if (result.signal != 0)
            return Fail(3, QStringLiteral("Encoding failed: ffmpeg was stopped (%1).")
                               .arg(QString::fromLocal8Bit(strsignal(result.signal))));
        return Fail(
            3, QStringLiteral("Encoding failed: ffmpeg ended with code %1.").arg(result.exitCode));
    }
    const QFileInfo written(section.output);
    // An exit code of 0 with no file, or an empty one, still counts as a failure.
    if (!written.isFile() || written.size() == 0)
        return Fail(3, "Encoding failed: no output was written to " + section.output + '.');
    return 0;
}

}  // namespace

int ReportStopped() {
    return Fail(4, QStringLiteral("Stopped: the section was cancelled."));
}

int RunSectionCommand(int argc, char** argv, TExactCut exactCut) {
    // Comes before anything else, because both the exact cut and ffmpeg's run rely on the stop
    // signals being prepared.
    PrepareStopSignals();
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    Section section;
    QString reason;
    if (!ParseSection(arguments, &section, &reason)) return Fail(1, reason);
    switch (ChooseCut(&section)) {
        case TCutRoute::Refused:
            return 1;
        case TCutRoute::Exact:
            // A code of 0 or more is final; -1 means the exec failed, and the section goes on to a
            // plain ffmpeg cut.
            if (const int code = exactCut(section, argv); code >= 0) return code;
            break;
        case TCutRoute::KeyFrame:
            // A timecode names the clip's first frame, not the source's.
            section.timecode = KeyFrameCutTimecode(section);
            break;
        case TCutRoute::Ffmpeg:
            break;
    }
    return CutWithFfmpeg(section);
}
