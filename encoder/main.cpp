// wmaspi.dll: cuts one section of a video with the system's ffmpeg.
// Exit codes: 0 done, 1 bad arguments, 2 ffmpeg missing or not startable,
// 3 ffmpeg failed or wrote nothing, 4 stopped by a termination signal.

#include <QFileInfo>
#include <QStandardPaths>
#include <cstring>

#include "encoder/FfmpegRun.h"
#include "encoder/Output.h"
#include "encoder/Section.h"
#include "encoder/smartcut/CutChoice.h"

namespace {

const int kProgressFd = 3;

int Fail(int code, const QString& message) {
    WriteMessage(message);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    PrepareStopSignals();
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    Section section;
    QString reason;
    if (!ParseSection(arguments, &section, &reason)) return Fail(1, reason);
    const int exactCut = CutExactlyWhenAsked(&section);
    if (exactCut >= 0) return exactCut;

    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return Fail(2, QStringLiteral("ffmpeg was not found on the PATH. Please install ffmpeg."));

    const FfmpegResult result =
        RunFfmpeg(ffmpeg, FfmpegArguments(section, kProgressFd), kProgressFd);
    if (!result.started) return Fail(2, "Unable to start ffmpeg: " + result.startError);
    if (result.stopped != TStopReason::None)
        return Fail(4, QStringLiteral("Stopped: the section was cancelled."));
    if (result.exitCode != 0) {
        if (!result.firstError.isEmpty())
            return Fail(3, "Encoding failed: " + ReadableFfmpegMessage(result.firstError));
        if (result.signal != 0)
            return Fail(3, QStringLiteral("Encoding failed: ffmpeg was stopped (%1).")
                               .arg(QString::fromLocal8Bit(strsignal(result.signal))));
        return Fail(
            3, QStringLiteral("Encoding failed: ffmpeg ended with code %1.").arg(result.exitCode));
    }
    const QFileInfo output(section.output);
    if (!output.isFile() || output.size() == 0)
        return Fail(3, "Encoding failed: no output was written to " + section.output + '.');
    return 0;
}
