#include "encoder/OutputFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include "encoder/FfmpegRun.h"
#include "encoder/Section.h"

namespace {

const int kReportFd = 3;

// What ffprobe says of a file's first video stream and its first packet,
// and how many streams the file has; empty when it cannot read the file.
QJsonObject ProbeFirstVideoPacket(const QString& ffprobe, const QString& path) {
    QByteArray report;
    const FfmpegResult result = RunFfprobe(
        ffprobe,
        {"-v", "quiet", "-select_streams", "v:0", "-read_intervals", "%+#1", "-show_entries",
         "stream=index:packet=pts:format=nb_streams", "-of", "json", "-o",
         "pipe:" + QString::number(kReportFd), AsFile(path)},
        kReportFd, [&](const QByteArray& line) { report += line; }, TStops::Ignore);
    if (!result.started || result.exitCode != 0) return {};
    return QJsonDocument::fromJson(report).object();
}

bool HasVideo(const QJsonObject& probe) {
    return !probe.value("streams").toArray().isEmpty();
}

}  // namespace

OutputFile::OutputFile(const QString& path) : path_(path) {
    const QFileInfo info(path);
    existed_ = info.exists();
    size_ = info.size();
    modified_ = info.lastModified();
}

bool OutputFile::written() const {
    const QFileInfo info(path_);
    return info.exists() && (!existed_ || info.size() != size_ || info.lastModified() != modified_);
}

void OutputFile::RemoveIfWritten() const {
    if (written()) QFile::remove(path_);
}

void OutputFile::RemoveIfUnplayable(const Section& section) const {
    if (!written()) return;
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    if (ffprobe.isEmpty()) return;
    const QJsonObject clip = ProbeFirstVideoPacket(ffprobe, path_);
    // A run stopped before the muxer knew its streams leaves a file of none,
    // and one stopped before the video encoder began a file of sound alone.
    const bool hasStreams = clip.value("format").toObject().value("nb_streams").toInt() > 0;
    bool playable = hasStreams;
    if (playable && HasVideo(clip))
        playable = !clip.value("packets").toArray().isEmpty();
    else if (playable && !section.options.contains("-vn"))
        playable = !HasVideo(ProbeFirstVideoPacket(ffprobe, section.source));
    if (!playable) QFile::remove(path_);
}
