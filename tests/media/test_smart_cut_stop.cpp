#include <gtest/gtest.h>
#include <signal.h>

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <ostream>

#include "platform/logic/Numbers.h"
#include "support/Media.h"

// A stop, on every route a section takes through the encoder helper,
// leaves a clip that plays or no clip; a failed cut leaves no clip.

namespace {

const QString kEncoder = QStringLiteral(VANTREL_APP_DIR "/wmaspi.dll");

struct StopSource {
    const char* name;
    QStringList video;  // ffmpeg's video options
    int gop;
};

// 720p with a tone, 12 s: large enough that its sections take a while.
const StopSource kOneKeyFrame = {
    "H264OneKeyFrame", {"-c:v", "libx264", "-preset", "ultrafast"}, 300};
const StopSource kKeyFrameEverySecond = {
    "H264KeyFrameEverySecond", {"-c:v", "libx264", "-preset", "ultrafast"}, 25};
// The exact cut takes no MPEG-4 Part 2: it hands the section to ffmpeg.
const StopSource kMpeg4 = {"Mpeg4", {"-c:v", "mpeg4", "-q:v", "2"}, 300};

QString MakeSource(const StopSource& kind) {
    return SharedMedia(QString(kind.name) + ".mp4",
                       QStringList{"-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=25:duration=12",
                                   "-f", "lavfi", "-i",
                                   "sine=frequency=440:sample_rate=48000:duration=12"} +
                           kind.video +
                           QStringList{"-g", QString::number(kind.gop), "-pix_fmt", "yuv420p",
                                       "-c:a", "aac"});
}

const SharedMediaMaker kStopSources([] {
    for (const StopSource* kind : {&kOneKeyFrame, &kKeyFrameEverySecond, &kMpeg4})
        MakeSource(*kind);
});

struct StopCase {
    const char* name;
    const StopSource* source;
    QStringList options;  // the section's options
    int signal;
    // The stop comes this long after the start, or once the clip holds
    // afterSeconds of output (when that is not negative).
    int delayMs;
    double afterSeconds;
};

const QStringList kExact = {"-c", "copy", "-cut", "exact"};
const QStringList kKeyFrame = {"-c", "copy", "-cut", "keyframe"};
const QStringList kEncode = {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"};
const QStringList kSoundOnly = {"-vn", "-c:a", "aac"};

const StopCase kStopCases[] = {
    {"ExactAtOnce", &kOneKeyFrame, kExact, SIGTERM, 0, -1},
    {"ExactMidHeadTerm", &kOneKeyFrame, kExact, SIGTERM, 0, 0.5},
    {"ExactMidHeadInt", &kOneKeyFrame, kExact, SIGINT, 0, 0.5},
    {"ExactMidCopyTerm", &kKeyFrameEverySecond, kExact, SIGTERM, 0, 3},
    {"ExactMidCopyInt", &kKeyFrameEverySecond, kExact, SIGINT, 0, 3},
    {"ExactFallingBackEarly", &kMpeg4, kExact, SIGTERM, 50, -1},
    {"ExactFallingBackMidCopy", &kMpeg4, kExact, SIGTERM, 0, 2},
    {"KeyFrameEarly", &kOneKeyFrame, kKeyFrame, SIGTERM, 100, -1},
    {"EncodeEarly", &kOneKeyFrame, kEncode, SIGTERM, 100, -1},
    {"EncodeLater", &kOneKeyFrame, kEncode, SIGINT, 300, -1},
    {"EncodeMidClip", &kOneKeyFrame, kEncode, SIGTERM, 0, 1},
    // A clip of sound alone was asked for: it stays without video.
    {"SoundOnlyMidClip", &kOneKeyFrame, kSoundOnly, SIGTERM, 0, 1},
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class CutStop : public ::testing::TestWithParam<StopCase> {
protected:
    QTemporaryDir dir_;
};

TEST_P(CutStop, LeavesAPlayableClipOrNone) {
    const StopCase& c = GetParam();
    const QString source = MakeSource(*c.source);
    const QString clip = dir_.path() + "/clip.mp4";
    QProcess encoder;
    encoder.setProcessChannelMode(QProcess::MergedChannels);
    encoder.start(kEncoder, QStringList{"-y", "-i", source, "-ss", "0.9", "-t", "10"} + c.options +
                                QStringList{clip});
    ASSERT_TRUE(encoder.waitForStarted(10000));
    QString output;
    if (c.afterSeconds >= 0) {
        static const QRegularExpression time(QStringLiteral(R"((?:^|\n)time=([0-9.]+))"));
        const auto reached = [&] {
            double latest = -1;
            for (auto it = time.globalMatch(output); it.hasNext();)
                TryParseFloat(it.next().captured(1), '.', &latest);
            return latest >= c.afterSeconds;
        };
        while (!reached() && encoder.waitForReadyRead(60000))
            output += QString::fromUtf8(encoder.readAll());
    } else {
        encoder.waitForFinished(c.delayMs);
    }
    // Held still, so that the signal comes at the point reached. A copy may
    // be done before the stop comes; its clip must play all the same.
    if (encoder.state() == QProcess::Running && encoder.processId() > 0) {
        const pid_t pid = pid_t(encoder.processId());
        ::kill(pid, SIGSTOP);
        ::kill(pid, c.signal);
        ::kill(pid, SIGCONT);
    }
    ASSERT_TRUE(encoder.state() == QProcess::NotRunning || encoder.waitForFinished(60000));
    output += QString::fromUtf8(encoder.readAll());
    // A signal before the helper could take it ends it outright, before
    // it has written anything.
    if (encoder.exitStatus() != QProcess::NormalExit) {
        EXPECT_FALSE(QFileInfo::exists(clip));
        return;
    }
    const int code = encoder.exitCode();
    ASSERT_TRUE(code == 0 || code == 4) << code << "\n" << output.toStdString();
    if (code == 4) {
        EXPECT_TRUE(output.trimmed().endsWith("Stopped: the section was cancelled."))
            << output.toStdString();
    } else {
        EXPECT_TRUE(QFileInfo::exists(clip)) << output.toStdString();
    }
    if (!QFileInfo::exists(clip)) return;
    EXPECT_EQ(PlaybackProblem(clip), "") << output.toStdString();
    QString packets;
    RunProgram("ffprobe",
               {"-v", "error", "-select_streams", c.options.contains("-vn") ? "a:0" : "v:0",
                "-show_entries", "packet=pts", "-of", "csv=p=0", clip},
               &packets);
    EXPECT_FALSE(packets.trimmed().isEmpty()) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(, CutStop, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ffmpeg creates the clip's file before it finds that it cannot encode.
TEST(CutFailure, LeavesNoClipBehind) {
    const QTemporaryDir dir;
    const QString clip = dir.path() + "/clip.mp4";
    QString output;
    const int code = RunProgram(kEncoder,
                                {"-y", "-i", MakeSource(kOneKeyFrame), "-ss", "1", "-t", "2",
                                 "-c:v", "libx264", "-profile:v", "nonsense", clip},
                                &output);
    EXPECT_EQ(code, 3) << output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(clip));
}

// A file that the run did not write stays, even when the run fails.
TEST(CutFailure, KeepsAFileItDidNotWrite) {
    const QTemporaryDir dir;
    const QString clip = dir.path() + "/clip.mp4";
    QFile existing(clip);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("an earlier clip");
    existing.close();
    QString output;
    const int code = RunProgram(
        kEncoder,
        {"-y", "-i", dir.path() + "/no such source.mp4", "-ss", "1", "-t", "2", "-c", "copy", clip},
        &output);
    EXPECT_EQ(code, 3) << output.toStdString();
    EXPECT_EQ(QFileInfo(clip).size(), qint64(strlen("an earlier clip")));
}

}  // namespace
