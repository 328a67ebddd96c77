/*
 * Runs the built helper's exact cut and checks its clips with ffprobe and ffmpeg. Packet
 * presentation times from ffprobe give frame counts and frame indices for a section. FramePsnr
 * pairs clip frame i with source frame first + i and scores each pair. ExpectCorrectClipOrReason
 * combines these checks: either the expected failure exit with no clip, or a clip with exactly the
 * section's frames, each close to its source frame.
 */
#include "support/ExactCutRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>

#include "platform/logic/Numbers.h"
#include "support/BuiltEncoder.h"
#include "support/Media.h"

namespace {

double Seconds(const QString& text) {
    // Starts at -1, and this value is returned whenever TryParseFloat leaves it unset.
    double value = -1;
    TryParseFloat(text.trimmed(), '.', &value);
    return value;
}

// The packets' presentation times, only the key frames' if asked.
QList<double> PacketTimes(const QString& file, bool keyFrames = false) {
    QString out;
    // Each output line is "pts_time,flags", and the flags of a key frame start with K.
    RunProgram("ffprobe",
               {"-v", "error", "-select_streams", "v:0", "-show_entries", "packet=pts_time,flags",
                "-of", "csv=p=0", file},
               &out);
    QList<double> times;
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts))
        if (!keyFrames || line.section(',', 1).startsWith('K'))
            times << Seconds(line.section(',', 0, 0));
    return times;
}

}  // namespace

QString ScratchFolder() {
    // A function-local static is created once, so every call shares one folder, which is removed
    // at program exit.
    static QTemporaryDir dir;
    return dir.path() + '/';
}

ProgramRun RunMerged(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ProgramRun run;
    // A program that never starts gives exit code -1 and empty output.
    if (!process.waitForStarted(10000)) return run;
    process.waitForFinished(300000);
    run.output = QString::fromUtf8(process.readAll());
    // A crash counts as exit code -1, so it never matches an expected code.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

QString GenerateVideo(const QString& name, const QStringList& video, double seconds) {
    return SharedMedia(
        name, QStringList{"-f", "lavfi", "-i",
                          QStringLiteral("testsrc=size=320x240:rate=25:duration=%1").arg(seconds),
                          "-pix_fmt", "yuv420p"} +
                  video);
}

ProgramRun RunExactCut(const QString& source, double start, double length, const QString& clip) {
    return RunMerged(BuiltEncoder, {"-y", "-i", source, "-ss", QString::number(start), "-t",
                                    QString::number(length), "-c", "copy", "-cut", "exact", clip});
}

int FramesIn(const QString& source, double start, double length) {
    const QList<double> times = PacketTimes(source);
    return int(std::count_if(times.begin(), times.end(), [&](double t) {
        // The 1e-6 tolerance keeps float noise from moving a boundary. For example, start 2 and
        // length 1 at 25 fps counts the 25 frames from 2.00 to 2.96, and the frame at 3.00 is
        // excluded.
        return t >= start - 1e-6 && t < start + length - 1e-6;
    }));
}

int FramesBefore(const QString& source, double time) {
    const QList<double> times = PacketTimes(source);
    return int(
        std::count_if(times.begin(), times.end(), [&](double t) { return t < time - 1e-6; }));
}

QList<double> KeyFrameTimes(const QString& file) {
    return PacketTimes(file, true);
}

QString VideoStreamField(const QString& file, const QString& field) {
    QString out;
    RunProgram("ffprobe",
               {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=" + field, "-of",
                "csv=p=0", file},
               &out);
    return out.trimmed();
}

QStringList FrameMd5s(const QString& file, int first, int count) {
    QStringList arguments = {"-v", "error", "-i", file, "-map", "0:v:0"};
    // select keeps frames first to first + count - 1. Passthrough output keeps the selected frames
    // from being duplicated or dropped to fill a frame rate.
    if (first >= 0)
        arguments << "-vf"
                  << QStringLiteral("select=between(n\\,%1\\,%2)").arg(first).arg(first + count - 1)
                  << "-fps_mode"
                  << "passthrough";
    QString out;
    RunProgram("ffmpeg", arguments + QStringList{"-f", "framemd5", "-"}, &out);
    QStringList md5s;
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts))
        if (!line.startsWith('#')) md5s << line.section(',', 5).trimmed();
    return md5s;
}

QList<double> FramePsnr(const QString& clip, const QString& source, int first, int count) {
    QTemporaryFile stats(ScratchFolder() + "psnr-XXXXXX.log");
    if (!stats.open()) return {};
    // setpts=N/TB renumbers both streams by frame index, so psnr pairs clip frame i with source
    // frame first + i whatever their timestamps are.
    const QString graph =
        QStringLiteral(
            "[1:v]select=between(n\\,%1\\,%2),setpts=N/TB[s];[0:v]setpts=N/TB[c];[c][s]psnr="
            "stats_file=%3")
            .arg(first)
            .arg(first + count - 1)
            .arg(stats.fileName());
    RunProgram("ffmpeg",
               {"-v", "error", "-i", clip, "-i", source, "-lavfi", graph, "-f", "null", "-"});
    QFile written(stats.fileName());
    QList<double> values;
    if (!written.open(QIODevice::ReadOnly)) return values;
    static const QRegularExpression luma(QStringLiteral(R"(psnr_y:(\S+))"));
    for (const QString& line :
         QString::fromUtf8(written.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QString value = luma.match(line).captured(1);
        // Identical frames give "inf", which is mapped to 1000 so that they pass the threshold of
        // 35.
        values << (value == "inf" ? 1000 : Seconds(value));
    }
    return values;
}

void ExpectCorrectClipOrReason(const ProgramRun& run, const QString& clip, const QString& source,
                               double start, double length) {
    // Exit code 3 is the accepted failure. It must state a reason and leave no file behind.
    if (run.exitCode == 3) {
        EXPECT_TRUE(run.output.contains("Encoding failed: ")) << run.output.toStdString();
        // No partial clip.
        EXPECT_FALSE(QFileInfo::exists(clip));
        return;
    }
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const int frames = FramesIn(source, start, length);
    EXPECT_EQ(DecodedFrames(clip), frames) << run.output.toStdString();
    // The index of the first section frame in the source is where the PSNR comparison starts.
    const QList<double> psnr = FramePsnr(clip, source, FramesBefore(source, start), frames);
    ASSERT_EQ(psnr.size(), frames) << run.output.toStdString();
    for (int i = 0; i < frames; ++i)
        EXPECT_GE(psnr[i], 35) << "frame " << i << "\n" << run.output.toStdString();
}
