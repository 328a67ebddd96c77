#include "support/Media.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/logic/Numbers.h"

namespace {

const QString& MediaFolder() {
    static QTemporaryDir dir;
    static const QString path = dir.path() + '/';
    return path;
}

}  // namespace

int RunProgram(const QString& program, const QStringList& arguments, QString* output) {
    QProcess process;
    process.setProcessChannelMode(output ? QProcess::SeparateChannels
                                         : QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) return -1;
    process.closeWriteChannel();
    process.waitForFinished(300000);
    if (output) *output = QString::fromUtf8(process.readAllStandardOutput());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString MakeClip(double seconds, const QString& extension) {
    const QString name = QStringLiteral("clip_%1%2").arg(seconds).arg(extension);
    const QString path = MediaFolder() + name;
    if (QFileInfo::exists(path)) return path;
    const QString length = QString::number(seconds, 'f', 3);
    RunProgram("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                          "testsrc=size=320x240:rate=25:duration=" + length, "-f", "lavfi", "-i",
                          "sine=frequency=440:sample_rate=44100:duration=" + length, "-shortest",
                          "-pix_fmt", "yuv420p", path});
    return path;
}

double ProbeDuration(const QString& file) {
    QString out;
    if (RunProgram("ffprobe",
                   {"-v", "error", "-show_entries", "format=duration", "-of",
                    "default=noprint_wrappers=1:nokey=1", file},
                   &out) != 0)
        return -1;
    double value = -1;
    return TryParseFloat(out.trimmed(), '.', &value) ? value : -1;
}

QString PlaybackProblem(const QString& file) {
    const double duration = ProbeDuration(file);
    if (!(duration > 0)) return QStringLiteral("no duration (%1)").arg(duration);
    QProcess decoder;
    decoder.setProcessChannelMode(QProcess::MergedChannels);
    decoder.start("ffmpeg", {"-v", "error", "-nostdin", "-i", file, "-f", "null", "-"});
    if (!decoder.waitForStarted(10000) || !decoder.waitForFinished(300000))
        return QStringLiteral("ffmpeg did not run");
    const QString errors = QString::fromUtf8(decoder.readAll()).trimmed();
    if (decoder.exitStatus() != QProcess::NormalExit || decoder.exitCode() != 0)
        return QStringLiteral("ffmpeg failed: ") + errors;
    return errors;
}
