/*
 * Makes videos whose frames are each one flat grey, with the level stepping by 53 modulo 220 from
 * frame to frame. It also reads back per-frame levels, frame times and the level a preview widget
 * shows. FrameLevels decodes every frame scaled to 8x8 RGB and averages the bytes.
 * NearestNeighbour then picks which of three neighbouring frames a measured level best matches.
 * ShownLevel samples the widget until its picture stops changing.
 */
#include "support/FrameMedia.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <utility>

#include "support/Media.h"

namespace {

QByteArray Decoded(const QString& file) {
    QProcess ffmpeg;
    // Scaling to 8x8 rgb24 makes every frame exactly 192 bytes of raw output.
    ffmpeg.start("ffmpeg", {"-v", "error", "-nostdin", "-i", file, "-map", "0:v:0", "-vf",
                            "scale=8:8,format=rgb24", "-fps_mode", "passthrough", "-f", "rawvideo",
                            "-"});
    ffmpeg.waitForFinished(300000);
    return ffmpeg.readAllStandardOutput();
}

}  // namespace

QString MakeLevelVideo(TFrameRate rate, int height) {
    const bool variable = rate == TFrameRate::Variable;
    // Width is height * 4 / 3, so 240 gives 320x240.
    const QString size = QStringLiteral("%1x%2").arg(height * 4 / 3).arg(height);
    // Intervals of 2/60 and 3/60 s in turn make the variable rate.
    const QString video =
        variable ? "nullsrc=s=" + size +
                       ":r=60:d=5,geq=lum='16+mod(N*53\\,220)':cb=128:cr=128,"
                       "setpts='(2*N+floor(N/3))/(60*TB)'"
                 : "nullsrc=s=" + size + ":r=30000/1001:d=10,geq=lum='16+mod(N*53\\,220)':cb=128:cr=128";
    // -shortest ends the file with the shorter input. The variable-rate video lasts 5 s, so its
    // audio is cut to match.
    QStringList arguments = {"-f", "lavfi", "-i", video, "-f", "lavfi", "-i",
                             "sine=frequency=440:sample_rate=48000:duration=10"};
    arguments << "-shortest" << "-fps_mode" << (variable ? "vfr" : "cfr") << "-c:v" << "libx264"
              << "-preset" << "veryfast" << "-g" << "30" << "-bf" << "2" << "-sc_threshold" << "0"
              << "-pix_fmt" << "yuv420p" << "-c:a" << "aac";
    if (variable) arguments << "-video_track_timescale" << "60000";
    return SharedMedia(
        QStringLiteral("levels_%1_%2.mp4").arg(variable ? "vfr" : "2997").arg(height), arguments);
}

// The tests' size, made ahead by the media fixture.
const SharedMediaMaker kLevelVideos([] {
    MakeLevelVideo(TFrameRate::Ntsc2997);
    MakeLevelVideo(TFrameRate::Variable);
});

QVector<double> FrameLevels(const QString& file) {
    const QByteArray bytes = Decoded(file);
    constexpr int FrameBytes = 8 * 8 * 3;
    QVector<double> levels;
    // A trailing partial frame shorter than 192 bytes is ignored.
    for (int at = 0; at + FrameBytes <= bytes.size(); at += FrameBytes) {
        double sum = 0;
        for (int i = at; i < at + FrameBytes; ++i) sum += static_cast<unsigned char>(bytes[i]);
        levels.append(sum / FrameBytes);
    }
    return levels;
}

QVector<double> FrameTimes(const QString& file) {
    QString out;
    RunProgram("ffprobe",
               {"-v", "error", "-select_streams", "v:0", "-show_entries", "frame=pts_time", "-of",
                "csv=p=0", file},
               &out);
    QVector<double> times;
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts))
        times.append(line.trimmed().remove(',').toDouble());
    return times;
}

int NearestNeighbour(const QVector<double>& levels, int index, double level) {
    int best = -1;
    for (int i = index - 1; i <= index + 1; ++i) {
        if (i < 0 || i >= levels.size()) continue;
        if (best < 0 || std::abs(levels[i] - level) < std::abs(levels[best] - level)) best = i;
    }
    // Only index - 1 to index + 1 are considered. An index outside levels gives -1 even when a
    // neighbour exists.
    return index >= 0 && index < levels.size() ? best : -1;
}

double ShownLevel(QWidget* preview) {
    const auto level = [preview] {
        const QImage image = preview->grab().toImage();
        // The green channel of the centre pixel is the level, since every frame is one flat grey.
        return double(qGreen(image.pixel(image.width() / 2, image.height() / 2)));
    };
    double before = -1;
    double now = level();
    // Polls every 100 ms until two grabs in a row agree, for at most 50 waits. After that the last
    // reading is returned even if it is still changing.
    for (int i = 0; i < 50 && now != before; ++i) {
        QTest::qWait(100);
        before = std::exchange(now, level());
    }
    return now;
}
