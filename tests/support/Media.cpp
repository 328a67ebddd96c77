/*
 * Makes shared test media with ffmpeg in folders named by a hash of the recipe, and wraps the
 * ffmpeg and ffprobe runs that tests use to check outputs. Each SharedMediaMaker adds a function
 * at static initialisation; MakeAllSharedMedia calls them in order. Any SharedMedia call that ends
 * without its file clears a flag, which turns the fixture's status to 1. RunProgram underlies the
 * probes, while PlaybackProblem runs its own process so that it can read the error output.
 */
#include "support/Media.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QVector>

#include "platform/logic/Numbers.h"

namespace {

// Cleared by any SharedMedia call that ends without its file, and never set back.
bool madeAll = true;

// A function-local static is built on first use, so makers registered from any file's static
// initialiser find the list ready.
QVector<void (*)()>& Makers() {
    static QVector<void (*)()> makers;
    return makers;
}

// The clips the tests ask for, made ahead by the media fixture.
const SharedMediaMaker kClips([] {
    for (const double seconds : {0.5, 2.0, 3.0, 4.0, 5.0, 6.0, 10.0, 20.0, 30.0, 60.0, 61.5, 120.0})
        MakeClip(seconds);
    for (const double seconds : {1.5, 2.0, 6.0}) MakeClip(seconds, ".avi");
    MakeClip(2.3, ".mov");
    MakeClip(6, ".mkv");
});

}  // namespace

// With output asked for, standard output is kept for reading; without it, standard error goes to
// the test's console. It waits 10 s for the start and 5 min for the end.
int RunProgram(const QString& program, const QStringList& arguments, QString* output) {
    QProcess process;
    process.setProcessChannelMode(output ? QProcess::SeparateChannels
                                         : QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) return -1;
    // Closing standard input stops a program that reads input from waiting for it.
    process.closeWriteChannel();
    process.waitForFinished(300000);
    if (output) *output = QString::fromUtf8(process.readAllStandardOutput());
    // A crashed program gives -1, the same as one that never started.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

SharedMediaMaker::SharedMediaMaker(void (*make)()) {
    Makers().append(make);
}

int MakeAllSharedMedia() {
    for (const auto make : Makers()) make();
    return madeAll ? 0 : 1;
}

QString SharedMedia(const QString& name, const QStringList& ffmpegArguments) {
    // Tests name their outputs after the source, so the name stays as asked
    // and the recipe's hash names the folder.
    const QByteArray recipe =
        QCryptographicHash::hash(ffmpegArguments.join('\n').toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(10);
    // The folder is the first 10 hex digits of the SHA-1 of the arguments joined by newlines, so
    // any change to the arguments gives a new folder.
    const QString folder = QStringLiteral(VANTREL_TEST_MEDIA_DIR "/") + recipe + '/';
    const QString path = folder + name;
    if (QFileInfo::exists(path)) return path;
    QDir().mkpath(folder);
    // Made under a name of its own and renamed when complete, so that no
    // test reads a half-written file; the extension stays for ffmpeg.
    const QString part = folder + QStringLiteral(".part-%1-").arg(::getpid()) + name;
    RunProgram("ffmpeg",
               QStringList{"-v", "error", "-nostdin", "-y"} + ffmpegArguments + QStringList{part});
    // QFile::rename does not overwrite, so when another process finished first the rename fails,
    // this copy is dropped, and the existing file satisfies the check below.
    if (!QFile::rename(part, path)) QFile::remove(part);
    if (!QFileInfo::exists(path)) {
        madeAll = false;
        qWarning("ffmpeg did not make %s", qPrintable(path));
    }
    return path;
}

QString MakeClip(double seconds, const QString& extension) {
    // Three decimals in the recipe (61.5 gives "61.500"), while the file name uses arg's shortest
    // form ("clip_61.5.mp4", and 2.0 gives "clip_2.mp4").
    const QString length = QString::number(seconds, 'f', 3);
    return SharedMedia(
        QStringLiteral("clip_%1%2").arg(seconds).arg(extension),
        {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=" + length, "-f", "lavfi",
         "-i", "sine=frequency=440:sample_rate=44100:duration=" + length, "-shortest", "-pix_fmt",
         "yuv420p"});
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

int DecodedFrames(const QString& file) {
    QString out;
    RunProgram("ffprobe",
               {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                "stream=nb_read_frames", "-of", "csv=p=0", file},
               &out);
    // A failed run leaves the output empty, which toInt reads as 0.
    return out.trimmed().toInt();
}

QString PlaybackProblem(const QString& file) {
    const double duration = ProbeDuration(file);
    // The negated comparison also catches -1, zero and NaN.
    if (!(duration > 0)) return QStringLiteral("no duration (%1)").arg(duration);
    QProcess decoder;
    decoder.setProcessChannelMode(QProcess::MergedChannels);
    decoder.start("ffmpeg", {"-v", "error", "-nostdin", "-i", file, "-f", "null", "-"});
    if (!decoder.waitForStarted(10000) || !decoder.waitForFinished(300000))
        return QStringLiteral("ffmpeg did not run");
    const QString errors = QString::fromUtf8(decoder.readAll()).trimmed();
    // A clean exit still returns whatever ffmpeg wrote at error level, which is empty only when
    // decoding raised nothing.
    if (decoder.exitStatus() != QProcess::NormalExit || decoder.exitCode() != 0)
        return QStringLiteral("ffmpeg failed: ") + errors;
    return errors;
}
