#include <gtest/gtest.h>
#include <signal.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <ostream>

#include "platform/logic/Numbers.h"
#include "split/Sections.h"
#include "support/Media.h"

// The exact cut's audio, metadata, progress and stop, checked on generated
// sources through the encoder helper with ffprobe.

namespace {

const QString kEncoder = QStringLiteral(VANTREL_APP_DIR "/wmaspi.dll");

struct AudioSource {
    const char* name;
    QStringList video;   // ffmpeg's options for the video, after the inputs
    QStringList audio;   // one codec per track: every track is its own noise
    const char* filter;  // the video's filter, or none
    const char* extension;
    double frameSeconds;  // the longest audio frame
};

// Noise, so that no two audio packets are alike.
const AudioSource kSources[] = {
    {"Mp4Aac",
     {"-c:v", "libx264", "-bf", "2", "-g", "50"},
     {"aac"},
     nullptr,
     ".mp4",
     1024.0 / 48000},
    {"MkvTenBitAacAc3",
     // Key frames on the seams: the packet across a seam lies before the
     // key frame the next clip's reading starts from.
     {"-c:v", "libx264", "-bf", "3", "-g", "25", "-pix_fmt", "yuv420p10le"},
     {"aac", "ac3"},
     nullptr,
     ".mkv",
     1536.0 / 48000},
    {"MovTwoAac",
     {"-c:v", "libx264", "-bf", "2", "-g", "30"},
     {"aac", "aac"},
     nullptr,
     ".mov",
     1024.0 / 48000},
    // 60 frames a second for the first second, then 20.
    {"Mp4VariableRate",
     {"-c:v", "libx264", "-bf", "2", "-g", "60", "-fps_mode", "vfr"},
     {"aac"},
     "fps=60,select='lt(n\\,60)+not(mod(n\\,3))'",
     ".mp4",
     1024.0 / 48000},
};

const double kSourceSeconds = 9;

void PrintTo(const AudioSource& s, std::ostream* os) {
    *os << s.name;
}

QString MakeSource(const AudioSource& kind) {
    const QString length = QString::number(kSourceSeconds);
    QStringList arguments = {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=60:duration=" + length};
    QStringList maps = {"-map", "0:v"};
    for (int i = 0; i < kind.audio.size(); ++i) {
        arguments << "-f"
                  << "lavfi"
                  << "-i"
                  << QStringLiteral("anoisesrc=sample_rate=48000:seed=%1:duration=%2")
                         .arg(i + 1)
                         .arg(length);
        maps << "-map" << QString::number(i + 1) + ":a";
    }
    arguments << maps;
    if (kind.filter)
        arguments << "-vf" << kind.filter;
    else
        arguments << "-r"
                  << "25";
    arguments << kind.video;
    for (int i = 0; i < kind.audio.size(); ++i)
        arguments << QStringLiteral("-c:a:%1").arg(i) << kind.audio[i];
    return SharedMedia(QString(kind.name) + kind.extension, arguments);
}

const SharedMediaMaker kAudioSources([] {
    for (const AudioSource& kind : kSources) MakeSource(kind);
});

struct CutRun {
    int exitCode = -1;
    QString output;
};

CutRun Cut(const QString& source, const QString& start, const QString& length,
           const QString& output, const QStringList& options = {"-c", "copy", "-cut", "exact"}) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(kEncoder, QStringList{"-y", "-i", source, "-ss", start, "-t", length} + options +
                                QStringList{output});
    CutRun run;
    if (!process.waitForStarted(10000)) return run;
    process.waitForFinished(300000);
    run.output = QString::fromUtf8(process.readAll());
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

QStringList Probe(const QStringList& arguments) {
    QString out;
    RunProgram("ffprobe", QStringList{"-v", "error", "-of", "csv=p=0"} + arguments, &out);
    return out.split('\n', Qt::SkipEmptyParts);
}

double Number(const QString& text) {
    double value = -1;
    TryParseFloat(text.trimmed(), '.', &value);
    return value;
}

int AudioTracks(const QString& file) {
    return int(Probe({"-select_streams", "a", "-show_entries", "stream=index", file}).size());
}

struct TrackPacket {
    double start = 0;
    double end = 0;
    QString hash;
};

QList<TrackPacket> Packets(const QString& file, const QString& stream) {
    // JSON: side data would break a packet's line in ffprobe's other formats.
    QString out;
    RunProgram("ffprobe",
               {"-v", "error", "-of", "json", "-select_streams", stream, "-show_data_hash", "MD5",
                "-show_entries", "packet=pts_time,duration_time,data_hash", file},
               &out);
    QList<TrackPacket> packets;
    for (const QJsonValue& value :
         QJsonDocument::fromJson(out.toUtf8()).object().value("packets").toArray()) {
        const QJsonObject packet = value.toObject();
        const double start = Number(packet.value("pts_time").toString());
        const double duration = Number(packet.value("duration_time").toString());
        packets << TrackPacket{start, start + std::max(duration, 0.0),
                               packet.value("data_hash").toString()};
    }
    return packets;
}

// Where the stream's first packet starts and its last one ends, on screen.
// MP4 readers leave the last pictures' durations out: the track's own
// duration says where it ends then.
std::pair<double, double> Span(const QString& file, const QString& stream) {
    double first = 1e9, last = -1e9;
    for (const TrackPacket& p : Packets(file, stream)) {
        first = std::min(first, p.start);
        last = std::max(last, std::max(p.start, p.end));
    }
    const QStringList stated =
        Probe({"-select_streams", stream, "-show_entries", "stream=start_time,duration", file});
    const QStringList fields = stated.value(0).split(',');
    if (fields.size() == 2 && Number(fields[1]) > 0)
        last = std::max(last, Number(fields[0]) + Number(fields[1]));
    return {first, last};
}

class ExactCutAudio : public ::testing::TestWithParam<AudioSource> {
protected:
    QString out(const QString& name) const { return dir_.path() + '/' + name; }
    QTemporaryDir dir_;
};

// Equal sections hand every audio packet of the range to exactly one clip,
// in order, on every track; each clip's audio starts and ends within one
// audio frame of its video and never after its first frame (no empty edit).
TEST_P(ExactCutAudio, SectionsShareEveryTracksPacketsAtTheSeams) {
    const AudioSource& kind = GetParam();
    const QString source = MakeSource(kind);
    const int tracks = int(kind.audio.size());
    ASSERT_EQ(AudioTracks(source), tracks);
    QList<QStringList> joined(tracks);
    int n = 0;
    for (const TSection& section : PlanSections(1, 7, 3)) {
        const QString clip = out(QStringLiteral("clip%1%2").arg(++n).arg(kind.extension));
        const CutRun run = Cut(source, section.Start, section.Length, clip);
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_FALSE(run.output.contains("note=")) << run.output.toStdString();
        ASSERT_EQ(AudioTracks(clip), tracks) << "clip " << n;
        const auto video = Span(clip, "v:0");
        for (int t = 0; t < tracks; ++t) {
            const QString stream = QStringLiteral("a:%1").arg(t);
            const auto audio = Span(clip, stream);
            EXPECT_LE(audio.first, video.first + 1e-3) << "clip " << n << " track " << t;
            EXPECT_NEAR(audio.first, video.first, kind.frameSeconds) << "clip " << n;
            EXPECT_NEAR(audio.second, video.second, kind.frameSeconds + 1e-3)
                << "clip " << n << " track " << t;
            for (const TrackPacket& p : Packets(clip, stream)) joined[t] << p.hash;
        }
    }
    for (int t = 0; t < tracks; ++t) {
        QStringList all;
        for (const TrackPacket& p : Packets(source, QStringLiteral("a:%1").arg(t))) all << p.hash;
        const int from = int(all.indexOf(joined[t].value(0)));
        ASSERT_GE(from, 0) << "track " << t;
        // Hashes joined, so that a failure reads as text.
        EXPECT_EQ(joined[t].join(' ').toStdString(),
                  all.mid(from, joined[t].size()).join(' ').toStdString())
            << "track " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(, ExactCutAudio, ::testing::ValuesIn(kSources),
                         [](const auto& info) { return std::string(info.param.name); });

class ExactCutKeeps : public ExactCutAudio {};

// A track the clip's container cannot hold is left out with a note that
// names it; the others are kept.
TEST_F(ExactCutKeeps, NotesAnAudioTrackTheContainerCannotHold) {
    const AudioSource pcm = {
        "MkvAacPcm", kSources[0].video, {"aac", "pcm_s16le"}, nullptr, ".mkv", 0};
    const QString clip = out("clip.mp4");
    const CutRun run = Cut(MakeSource(pcm), "1.5", "3", clip);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(
        run.output.contains(QRegularExpression("(^|\n)note=[^\n]*audio track 2 \\(pcm_s16le\\)")))
        << run.output.toStdString();
    EXPECT_EQ(AudioTracks(clip), 1);
}

QString Tag(const QString& file, const QString& entries) {
    return Probe({"-show_entries", entries, file}).value(0).trimmed();
}

// A source with chapters, a French narration and a timecode track that
// starts at 01:00:00:00; 25 frames a second, a key frame every 2 s.
QString MakeTimecodeSource(const QString& folder, const QString& extension,
                           const QString& videoCodec) {
    const QString source = folder + "/timecode_" + videoCodec + extension;
    if (QFileInfo::exists(source)) return source;
    const QString chapters = folder + "/chapters.txt";
    QFile file(chapters);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(
        ";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=4000\ntitle=One\n"
        "[CHAPTER]\nTIMEBASE=1/1000\nSTART=4000\nEND=9000\ntitle=Two\n");
    file.close();
    if (RunProgram("ffmpeg", {"-v",
                              "error",
                              "-y",
                              "-f",
                              "lavfi",
                              "-i",
                              "testsrc=size=320x240:rate=25:duration=9",
                              "-f",
                              "lavfi",
                              "-i",
                              "anoisesrc=sample_rate=48000:duration=9",
                              "-i",
                              chapters,
                              "-map_chapters",
                              "2",
                              "-c:v",
                              videoCodec,
                              "-g",
                              "50",
                              "-c:a",
                              "aac",
                              "-metadata:s:a:0",
                              "language=fra",
                              "-metadata:s:a:0",
                              "handler_name=Narration",
                              "-timecode",
                              "01:00:00:00",
                              source}) != 0)
        return {};
    return source;
}

struct TimecodeCut {
    const char* name;
    const char* extension;
    const char* videoCodec;
    const char* cut;
    const char* timecode;  // the clip's, cut at 3.4 s
};

// 3.4 s at 25 frames a second is frame 85: 3 s and 10 frames in. A
// key-frame copy begins at the key frame at 2 s, except where the clip's
// edit list starts playing at the marked start (MOV); a source the exact
// cut cannot take (MPEG-4 Part 2) is cut at key frames.
const TimecodeCut kTimecodeCuts[] = {
    {"MovExact", ".mov", "libx264", "exact", "01:00:03:10"},
    {"MovKeyFrame", ".mov", "libx264", "keyframe", "01:00:03:10"},
    {"MovExactFallingBack", ".mov", "mpeg4", "exact", "01:00:03:10"},
    {"MkvExact", ".mkv", "libx264", "exact", "01:00:03:10"},
    {"MkvKeyFrame", ".mkv", "libx264", "keyframe", "01:00:02:00"},
};

void PrintTo(const TimecodeCut& c, std::ostream* os) {
    *os << c.name;
}

class ExactCutKeepsMetadata : public ::testing::TestWithParam<TimecodeCut> {
protected:
    static QString folder() {
        static QTemporaryDir dir;
        return dir.path();
    }
    QTemporaryDir dir_;
};

// Chapters, languages and handler names stay; the timecode names the
// clip's first frame, in both cuts.
TEST_P(ExactCutKeepsMetadata, ChaptersLanguagesAndARebasedTimecode) {
    const TimecodeCut& c = GetParam();
    const QString source = MakeTimecodeSource(folder(), c.extension, c.videoCodec);
    ASSERT_FALSE(source.isEmpty());
    const QString clip = dir_.path() + "/clip" + c.extension;
    const CutRun run = Cut(source, "3.4", "3", clip, {"-c", "copy", "-cut", c.cut});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(QString(c.cut) == "exact" && QString(c.videoCodec) != "libx264",
              run.output.contains("No exact cut"))
        << run.output.toStdString();
    // MOV keeps it on a track of its own, Matroska on the file.
    QString timecode =
        Probe({"-select_streams", "v:0", "-show_entries", "stream_tags=timecode", clip}).value(0);
    if (timecode.isEmpty()) timecode = Tag(clip, "format_tags=timecode");
    EXPECT_EQ(timecode, QString(c.timecode));
    // Matroska's video starts a B-frame's delay after its chapters' zero.
    if (QString(c.name) == "MovExact") {
        EXPECT_EQ(Probe({"-show_entries", "chapter=start_time,end_time:chapter_tags=title", clip}),
                  (QStringList{"0.000000,0.600000,One", "0.600000,3.000000,Two"}));
    }
    EXPECT_EQ(Probe({"-select_streams", "a:0", "-show_entries", "stream_tags=language,handler_name",
                     clip}),
              (QStringList{"fra,Narration"}));
}

INSTANTIATE_TEST_SUITE_P(, ExactCutKeepsMetadata, ::testing::ValuesIn(kTimecodeCuts),
                         [](const auto& info) { return std::string(info.param.name); });

// A clip from the source's start keeps the encoder's priming packet in
// front of the first frame, which the clip's edit list trims.
TEST_F(ExactCutKeeps, AClipFromTheStartKeepsThePriming) {
    const QString source = MakeSource(kSources[0]);
    const QString clip = out("clip.mp4");
    const CutRun run = Cut(source, "0.0", "2", clip);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QList<TrackPacket> original = Packets(source, "a:0");
    const QList<TrackPacket> kept = Packets(clip, "a:0");
    ASSERT_FALSE(original.isEmpty());
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_LT(original.first().start, 0);
    EXPECT_EQ(kept.first().hash, original.first().hash);
    EXPECT_NEAR(kept.first().start, original.first().start, 1e-3);
}

// Progress comes as the clip is written, at least every half second of it
// (one frame more at most), and ends at the clip's length.
TEST_F(ExactCutKeeps, ReportsProgressEveryHalfSecondOfOutput) {
    const QString source = MakeSource(kSources[0]);
    const CutRun run = Cut(source, "0.7", "6", out("clip.mp4"));
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    static const QRegularExpression line(QStringLiteral("time=([0-9.]+) "));
    QList<double> times = {0};
    for (auto it = line.globalMatch(run.output); it.hasNext();)
        times << Number(it.next().captured(1));
    for (int i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i], times[i - 1]) << run.output.toStdString();
        EXPECT_LE(times[i] - times[i - 1], 0.5 + 0.04 + 1e-6) << run.output.toStdString();
    }
    EXPECT_NEAR(times.last(), 6, 0.04);
}

// A stop at once leaves no clip, or one that plays: never a file whose video
// has no frame.
TEST_F(ExactCutKeeps, AnEarlyStopLeavesAPlayableClipOrNone) {
    // Its frames before the first key frame take a while to encode: the
    // stops come before the first of them is out.
    const AudioSource large = {
        "Mkv720pOneKeyFrame",
        {"-c:v", "libx264", "-preset", "ultrafast", "-g", "250", "-s", "1280x720"},
        {"aac"},
        nullptr,
        ".mkv",
        0};
    const QString source = MakeSource(large);
    for (int delayMs : {0, 100, 250, 500, 1000}) {
        const QString clip = out(QStringLiteral("stopped%1.mkv").arg(delayMs));
        QProcess encoder;
        encoder.setProcessChannelMode(QProcess::MergedChannels);
        encoder.start(kEncoder, {"-y", "-i", source, "-ss", "0.5", "-t", "8", "-c", "copy", "-cut",
                                 "exact", clip});
        ASSERT_TRUE(encoder.waitForStarted(10000));
        encoder.waitForFinished(delayMs);
        // An ended process has no id left; kill(0) would hit the test's own group.
        if (encoder.state() == QProcess::Running && encoder.processId() > 0) {
            ::kill(pid_t(encoder.processId()), SIGTERM);
            ASSERT_TRUE(encoder.waitForFinished(60000)) << delayMs << " ms";
        }
        if (!QFileInfo::exists(clip)) continue;
        EXPECT_EQ(PlaybackProblem(clip), "") << delayMs << " ms";
        EXPECT_FALSE(
            Probe({"-select_streams", "v:0", "-show_entries", "packet=pts", clip}).isEmpty())
            << delayMs << " ms";
    }
}

}  // namespace

namespace {

// The time scales the video's SPSs state, as ffmpeg's header trace reads them.
QStringList SpsTimeScales(const QString& file) {
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start("ffmpeg", {"-v", "trace", "-i", file, "-map", "0:v", "-c", "copy", "-bsf:v",
                            "trace_headers", "-f", "null", "-"});
    ffmpeg.waitForFinished(60000);
    static const QRegularExpression scale(QStringLiteral(R"(\btime_scale\s+[01]+ = (\d+))"));
    QStringList scales;
    for (auto it = scale.globalMatch(QString::fromUtf8(ffmpeg.readAll())); it.hasNext();)
        scales << it.next().captured(1);
    scales.removeDuplicates();
    return scales;
}

// The new pictures' SPS states the variable-rate source's frame rate, not
// its time base's.
TEST_F(ExactCutKeeps, TheSourcesFrameRateInTheNewSps) {
    const QString source = MakeSource(kSources[3]);
    const QString clip = out("clip.mp4");
    const CutRun run = Cut(source, "0.5", "3", clip);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QStringList scales = SpsTimeScales(source);
    ASSERT_EQ(scales.size(), 1);
    EXPECT_EQ(SpsTimeScales(clip).join(' ').toStdString(), scales.first().toStdString());
}

}  // namespace
