/*
 * Checks that ffmpeg can be found on the PATH and answers "-version" with exit code 0, and builds
 * the message for the user when it cannot. The path of an ffmpeg that has passed the check is kept
 * for the rest of the program, so later checks of that same path start no process.
 */
#include "platform/system/FfmpegCheck.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// An ffmpeg that has not answered "-version" within this many milliseconds counts as not running.
constexpr int VersionWaitMs = 10000;

// The ffmpeg that answered last time; it is not asked again.
QString& ProvenFfmpeg() {
    static QString path;
    return path;
}

// On timeout the process is killed and then waited for, so the QProcess is not destroyed while it
// is still running.
bool Runs(const QString& ffmpeg) {
    QProcess process;
    process.start(ffmpeg, {QStringLiteral("-version")});
    if (!process.waitForFinished(VersionWaitMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

QString MissingFfmpegMessage() {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return QStringLiteral("ffmpeg was not found. Install it with: sudo apt install ffmpeg");
    // Only a path that has passed is cached; a failing one is checked again on every call, and a
    // different path found later is checked anew.
    if (ffmpeg == ProvenFfmpeg()) return QString();
    if (!Runs(ffmpeg))
        return QStringLiteral(
                   "ffmpeg (%1) does not run. Install it again with: sudo apt install --reinstall "
                   "ffmpeg")
            .arg(ffmpeg);
    ProvenFfmpeg() = ffmpeg;
    return QString();
}
