#include "encoder/OutputFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include "encoder/FfmpegRun.h"
#include "encoder/Section.h"

namespace {

// The file's first video stream and first video packet, and how many
// streams it has; none without ffprobe.
std::optional<QJsonObject> ProbeFirstVideoPacket(const QString& path) {
    return ProbeFile({"-select_streams", "v:0", "-read_intervals", "%+#1", "-show_entries",
                      "stream=index:packet=pts:format=nb_streams"},
                     path, TStops::Ignore);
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
    const std::optional<QJsonObject> probe = ProbeFirstVideoPacket(path_);
    if (!probe) return;  // nothing to judge the clip by
    const QJsonObject& clip = *probe;
    // A run stopped before the muxer knew its streams leaves a file of none,
    // and one stopped before the video encoder began a file of sound alone.
    const bool hasStreams = clip.value("format").toObject().value("nb_streams").toInt() > 0;
    bool playable = hasStreams;
    if (playable && HasVideo(clip))
        playable = !clip.value("packets").toArray().isEmpty();
    else if (playable && !section.options.contains("-vn"))
        playable = !HasVideo(ProbeFirstVideoPacket(section.source).value_or(QJsonObject()));
    if (!playable) QFile::remove(path_);
}
