/*
 * Works out the timecode that a clip's first shown frame should carry, so that ffmpeg can stamp
 * the clip with it. MayHoldTimecode walks the top-level boxes of an MP4 or MOV file to spare an
 * ffprobe run when the index plainly has no timecode track; anything it cannot walk counts as a
 * possible timecode. KeyFrameCutTimecode then decides whether that first frame is the marked start
 * or the key frame ffmpeg's input seek lands on. It asks ffprobe for the timecode tag, the frame
 * rate and the start times, and hands RebasedTimecode the offset from the video stream's start.
 */
#include "encoder/KeyFrameTimecode.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QtEndian>

#include "encoder/FfmpegRun.h"
#include "encoder/Section.h"
#include "encoder/smartcut/Timecode.h"

namespace {

// Far more than any real index; a larger one is not read through.
const qint64 kLargestIndex = qint64(64) << 20;

// An MP4 or MOV file names its timecode track in its index ("moov") as a
// "tmcd" handler and sample entry; false only for such a file without one.
bool MayHoldTimecode(const QString& source) {
    QFile file(source);
    // A file that cannot be opened is not ruled out; ffprobe is left to judge it.
    if (!file.open(QIODevice::ReadOnly)) return true;
    static const QList<QByteArray> kTopBoxes = {"ftyp", "moov", "mdat", "wide",
                                                "free", "skip", "pnot", "uuid"};
    for (qint64 at = 0;;) {
        if (!file.seek(at)) return true;
        QByteArray header = file.read(16);
        if (header.size() < 8) return true;
        const QByteArray type = header.mid(4, 4);
        // An unknown box type means another container or a damaged file, so no conclusion is
        // drawn.
        if (!kTopBoxes.contains(type)) return true;
        quint64 size = qFromBigEndian<quint32>(header.constData());
        qint64 headerSize = 8;
        // A size of 1 means the real size is the 64-bit value after the type, and the header is 16
        // bytes long.
        if (size == 1 && header.size() == 16) {
            size = qFromBigEndian<quint64>(header.constData() + 8);
            headerSize = 16;
        } else if (size == 0) {
            // A size of 0 means the box runs to the end of the file.
            size = quint64(file.size() - at);
        }
        // The size must cover its own header and fit in the file: at 100 in a 1000-byte file, a
        // size of 950 returns true.
        if (size < quint64(headerSize) || size > quint64(file.size() - at)) return true;
        if (type == "moov") {
            if (size > quint64(kLargestIndex)) return true;
            file.seek(at + headerSize);
            // A stray "tmcd" elsewhere in the index only costs one ffprobe run.
            return file.read(qint64(size) - headerSize).contains("tmcd");
        }
        // Each box is at least 8 bytes long, so the walk always moves forward.
        at += qint64(size);
    }
}

// Where the clip's edit list starts playing at the marked start, hiding
// the copied frames before it.
bool TrimsToMarkedStart(const Section& section) {
    static const QStringList kFormats = {"mov", "mp4", "ipod", "3gp", "3g2", "psp", "f4v"};
    static const QStringList kSuffixes = {"mov", "mp4", "m4v", "m4a", "m4b",
                                          "3gp", "3g2", "psp", "f4v"};
    // Only the last -f is looked at; when there is one, the output's suffix does not count.
    const int format = section.options.lastIndexOf("-f");
    if (format >= 0) return kFormats.contains(section.options.value(format + 1));
    return kSuffixes.contains(QFileInfo(section.output).suffix().toLower());
}

QString StringOf(const QJsonObject& object, const QString& key) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key().compare(key, Qt::CaseInsensitive) == 0) return it.value().toString();
    return {};
}

}  // namespace

QString KeyFrameCutTimecode(const Section& section) {
    if (!MayHoldTimecode(section.source)) return {};
    const bool fromMarkedStart = TakesFilter(section.options, true) || TrimsToMarkedStart(section);
    QStringList arguments = {"-select_streams", "v:0"};
    // The first packet after ffmpeg's own seek: the key frame it copies from.
    if (!fromMarkedStart)
        arguments << "-read_intervals" << '+' + FfmpegSeconds(section.start) + "%+#1";
    arguments << "-show_entries"
              << "packet=pts_time:stream=r_frame_rate,start_time:stream_tags=timecode:"
                 "format=start_time:format_tags=timecode";
    // Without ffprobe the object is empty, so no tag is found and no timecode is returned.
    const QJsonObject all =
        ProbeFile(arguments, section.source, TStops::Heed).value_or(QJsonObject());
    const QJsonObject stream = all.value("streams").toArray().first().toObject();
    const QJsonObject format = all.value("format").toObject();
    QString timecode = StringOf(stream.value("tags").toObject(), "timecode");
    if (timecode.isEmpty()) timecode = StringOf(format.value("tags").toObject(), "timecode");
    if (timecode.isEmpty()) return {};
    const double videoStart = stream.value("start_time").toString().toDouble();
    // The section's start counts from the file's start time, while the video's own start time is
    // subtracted below: with both at 1.0 and a start of 10, the offset is 10.
    double first = section.start + format.value("start_time").toString().toDouble();
    if (!fromMarkedStart) {
        bool read = false;
        first = all.value("packets")
                    .toArray()
                    .first()
                    .toObject()
                    .value("pts_time")
                    .toString()
                    .toDouble(&read);
        // Without a packet there is no key frame to name, so no timecode is given.
        if (!read) return {};
    }
    // "30000/1001" gives 30000 and 1001; a missing part gives 0.
    const QStringList rate = stream.value("r_frame_rate").toString().split('/');
    // A key frame at 9.5 in a video starting at 0.5 is 9.0 seconds into the source's timecode.
    return RebasedTimecode(timecode, rate.value(0).toInt(), rate.value(1).toInt(),
                           first - videoStart);
}
