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

void OutputFile::RemoveIfUnplayable() const {
    if (!written()) return;
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    if (ffprobe.isEmpty()) return;
    QByteArray report;
    const FfmpegResult result = RunFfprobe(
        ffprobe,
        {"-v", "quiet", "-select_streams", "v:0", "-read_intervals", "%+#1", "-show_entries",
         "stream=index:packet=pts:format=nb_streams", "-of", "json", "-o", "pipe:" + QString::number(kReportFd),
         AsFile(path_)},
        kReportFd, [&](const QByteArray& line) { report += line; }, TStops::Ignore);
    const QJsonObject all = QJsonDocument::fromJson(report).object();
    const bool hasVideo = !all.value("streams").toArray().isEmpty();
    // A run stopped before the muxer knew its streams leaves a file of none.
    const bool hasStreams = all.value("format").toObject().value("nb_streams").toInt() > 0;
    const bool playable = result.started && result.exitCode == 0 && hasStreams &&
                          (!hasVideo || !all.value("packets").toArray().isEmpty());
    if (!playable) QFile::remove(path_);
}
