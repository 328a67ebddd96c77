/*
 * Tests the encoder helper's exact cut with stream copy on generated H.264, H.265 and MPEG-4
 * sources in several containers. ffprobe and ffmpeg then check frame counts, frame identity
 * against the source, reuse of packets, audio sync and duration. Further tests check three more
 * things: equal sections from PlanSections tile a range without losing or doubling frames, which
 * option sets the helper handles itself and which it leaves to ffmpeg, and that SIGTERM leaves a
 * playable file. The last test runs the shipped lossless profile through the main window's split
 * job and counts the frames of its sections.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <ostream>

#include "app/Main.h"
#include "platform/logic/Numbers.h"
#include "platform/seams/MessageBox.h"
#include "platform/system/FileHelpers.h"
#include "profiles/OptionAssembly.h"
#include "profiles/OutputSettings.h"
#include "profiles/ProfileFile.h"
#include "split/Sections.h"
#include "split/SplitJob.h"
#include "support/AppFixture.h"
#include "support/BuiltEncoder.h"
#include "support/ExactCutRun.h"
#include "support/Media.h"

// The lossless profile's exact cut, run through the encoder helper on
// generated sources and checked with ffmpeg and ffprobe.

namespace {

const QString kEncoder = QStringLiteral(VANTREL_APP_DIR "/wmaspi.dll");

struct SourceKind {
    const char* name;
    QStringList video;  // ffmpeg's video encoding options
    // An ffmpeg frame-rate string, e.g. "30000/1001" for the NTSC source.
    const char* rate;
    double seconds;
    const char* extension;
};

const SourceKind kH264Gop250 = {
    "H264BFramesGop250", {"-c:v", "libx264", "-bf", "3", "-g", "250"}, "25", 14, ".mp4"};
const SourceKind kH264Ntsc = {
    "H264Ntsc48", {"-c:v", "libx264", "-bf", "2", "-g", "48"}, "30000/1001", 10, ".mkv"};
const SourceKind kH265OpenGop = {
    "H265OpenGop",
    {"-c:v", "libx265", "-x265-params", "log-level=error:keyint=60:open-gop=1"},
    "25",
    8,
    ".mp4"};
const SourceKind kH264Mov = {
    "H264Mov", {"-c:v", "libx264", "-bf", "2", "-g", "50"}, "25", 8, ".mov"};
const SourceKind kH265Mkv = {
    "H265Mkv", {"-c:v", "libx265", "-x265-params", "log-level=error:keyint=50"}, "25", 8, ".mkv"};
const SourceKind kMpeg4 = {"Mpeg4", {"-c:v", "mpeg4", "-g", "50"}, "25", 6, ".mp4"};

// Shared by the run, like the clips of Media.h.
QString MakeSource(const SourceKind& kind) {
    const QString length = QString::number(kind.seconds);
    return SharedMedia(
        kind.name + QString(kind.extension),
        QStringList{
            "-f", "lavfi", "-i",
            QStringLiteral("testsrc=size=320x240:rate=%1:duration=%2").arg(kind.rate, length), "-f",
            "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=" + length, "-shortest",
            "-pix_fmt", "yuv420p"} +
            kind.video + QStringList{"-c:a", "aac"});
}

// Lists all six source kinds to SharedMediaMaker, calling MakeSource on each.
const SharedMediaMaker kSources([] {
    for (const SourceKind* kind :
         {&kH264Gop250, &kH264Ntsc, &kH265OpenGop, &kH264Mov, &kH265Mkv, &kMpeg4})
        MakeSource(*kind);
});

// csv=p=0 prints only the values, one per line; empty lines are dropped.
QStringList ProbeLines(const QStringList& arguments) {
    QString out;
    RunProgram("ffprobe", QStringList{"-v", "error", "-of", "csv=p=0"} + arguments, &out);
    return out.split('\n', Qt::SkipEmptyParts);
}

// -count_frames decodes and counts the frames. With ignoreEditList, frames an edit list would hide
// are counted too.
int FrameCount(const QString& file, bool ignoreEditList = false) {
    QStringList arguments = {"-count_frames", "-select_streams",       "v:0",
                             "-show_entries", "stream=nb_read_frames", file};
    if (ignoreEditList) arguments = QStringList{"-ignore_editlist", "1"} + arguments;
    return ProbeLines(arguments).value(0).toInt();
}

double Number(const QString& text) {
    // Stays -1 when the text does not parse, e.g. when ffprobe printed nothing.
    double value = -1;
    TryParseFloat(text.trimmed(), '.', &value);
    return value;
}

// Presentation times of the video frames, in display order.
QList<double> FrameTimes(const QString& file) {
    QList<double> times;
    for (const QString& line : ProbeLines(
             {"-select_streams", "v:0", "-show_entries", "frame=best_effort_timestamp_time", file}))
        times << Number(line);
    // Sorting gives display order and makes the lower_bound searches below valid.
    std::sort(times.begin(), times.end());
    return times;
}

QStringList PacketHashes(const QString& file) {
    return ProbeLines({"-select_streams", "v:0", "-show_data_hash", "MD5", "-show_entries",
                       "packet=data_hash", file});
}

// Returns -1 when the stream has no start time.
double StreamStart(const QString& file, const char* stream) {
    return Number(
        ProbeLines({"-select_streams", stream, "-show_entries", "stream=start_time", file})
            .value(0));
}

struct ExactCase {
    const SourceKind* source;
    double start;
    double length;
};

void PrintTo(const ExactCase& c, std::ostream* os) {
    *os << c.source->name << " from " << c.start << " s for " << c.length << " s";
}

class ExactCut : public ::testing::TestWithParam<ExactCase> {
protected:
    // Files live in the fixture's temporary directory, which is removed with the fixture.
    QString out(const QString& name) const { return dir_.path() + '/' + name; }
    ProgramRun cut(const QString& source, const QString& start, const QString& length,
                   const QStringList& options, const QString& output) const {
        // -ss and -t come before the options, as for a split job; stdout and stderr come back
        // merged in output.
        return RunMerged(kEncoder, QStringList{"-y", "-i", source, "-ss", start, "-t", length} +
                                       options + QStringList{output});
    }
    QTemporaryDir dir_;
};

TEST_P(ExactCut, HoldsTheSectionsFramesWithTheCopiedPartUnchanged) {
    const ExactCase& c = GetParam();
    const QString source = MakeSource(*c.source);
    const QString extension = c.source->extension;
    const QString start = QString::number(c.start), length = QString::number(c.length);
    const QString clip = out("clip" + extension);
    const ProgramRun run = cut(source, start, length, {"-c", "copy", "-cut", "exact"}, clip);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    // A "note=" line would mean the helper fell back to a key-frame cut.
    EXPECT_FALSE(run.output.contains("note=")) << run.output.toStdString();

    // The frames a re-encoded clip of the same section holds.
    const QString reference = out("reference.mkv");
    // Re-encoding the same section gives the frame count the exact cut must match.
    ASSERT_EQ(
        cut(source, start, length, {"-c:v", "libx264", "-preset", "ultrafast", "-an"}, reference)
            .exitCode,
        0);
    const int frames = FrameCount(clip);
    EXPECT_EQ(frames, FrameCount(reference));
    // Equal counts with and without the edit list mean no extra frames are hidden in the clip.
    EXPECT_EQ(FrameCount(clip, true), frames);
    // With -v error, decoding prints nothing unless a frame fails to decode.
    const ProgramRun check = RunMerged("ffmpeg", {"-v", "error", "-i", clip, "-f", "null", "-"});
    EXPECT_EQ(check.output, "") << check.output.toStdString();

    // Source frame numbers: the first at or after the start, the first
    // clean key frame after it.
    const QList<double> times = FrameTimes(source);
    // Index of the first source frame at or after the start; 1e-6 absorbs rounding. With frames
    // every 0.04 s and a start of 3.3, that is the frame at 3.32.
    const int first =
        int(std::lower_bound(times.begin(), times.end(), c.start - 1e-6) - times.begin());
    const QList<double> keys = KeyFrameTimes(source);
    const auto key = std::lower_bound(keys.begin(), keys.end(), times[first] - 1e-6);
    ASSERT_NE(key, keys.end());
    // Offset within the clip of the first frame taken from the key frame on. The frames before it
    // are encoded anew.
    const int copiedFrom =
        int(std::lower_bound(times.begin(), times.end(), *key - 1e-6) - times.begin()) - first;
    // If the section ends before any key frame, nothing is copied and the comparison below would
    // be empty.
    ASSERT_LT(copiedFrom, frames) << "the section must reach a key frame";

    const QStringList clipMd5 = FrameMd5s(clip);
    const QStringList sourceMd5 = FrameMd5s(source, first, frames);
    ASSERT_EQ(clipMd5.size(), frames);
    ASSERT_EQ(sourceMd5.size(), frames);
    int identical = 0;
    // Counts matching frames from the first copied frame onward.
    for (int i = copiedFrom; i < frames; ++i) identical += clipMd5[i] == sourceMd5[i];
    // Only a tail held back by B-frames may be encoded anew.
    EXPECT_GE(identical, frames - copiedFrom - 4);
    // The identical frames must form an unbroken run starting at copiedFrom, so mismatches can
    // only sit in that tail.
    for (int i = copiedFrom; i < copiedFrom + identical; ++i)
        EXPECT_EQ(clipMd5[i], sourceMd5[i]) << "frame " << i;
    const QList<double> psnr = FramePsnr(clip, source, first, frames);
    ASSERT_EQ(psnr.size(), frames);
    // Every frame, including the re-encoded head, must stay at or above 40 dB PSNR against the
    // source.
    for (int i = 0; i < frames; ++i) EXPECT_GE(psnr[i], 40) << "frame " << i;

    // The copied pictures are the source's packets; an H.265 clip's first
    // copied one carries the source's parameter sets in front.
    const QStringList sourceHashes = PacketHashes(source);
    int copiedPackets = 0;
    for (const QString& hash : PacketHashes(clip)) copiedPackets += sourceHashes.contains(hash);
    // One fewer than the identical frames allows for the first copied packet, whose bytes differ
    // once parameter sets are added in front.
    EXPECT_GE(copiedPackets, identical - 1);

    // Audio is copied, cut within one audio frame, in step with the video.
    const double audioFrame = 1024.0 / 44100;
    EXPECT_NEAR(StreamStart(clip, "a:0"), StreamStart(clip, "v:0"), audioFrame);
    EXPECT_NEAR(ProbeDuration(clip), c.length, audioFrame + 0.05);
}

// Sections start between frames and key frames, e.g. 3.3 or 2.45. The GOP-250 source at 25 fps has
// key frames at 0 and 10 s, so the case starting at 10 begins on a key frame. The 3.3 + 8.9 case
// ends at 12.2, past that key frame.
const ExactCase kExactCases[] = {
    {&kH264Gop250, 3.3, 8.9},  {&kH264Gop250, 10, 3.05},   {&kH264Ntsc, 2.2, 4.4},
    {&kH265OpenGop, 1.3, 4.1}, {&kH265OpenGop, 2.45, 3.0}, {&kH264Mov, 1.5, 3},
    {&kH265Mkv, 0.7, 3.3},
};

// Dots are replaced so that gtest accepts the name, e.g. H264BFramesGop250_From3p3_For8p9.
INSTANTIATE_TEST_SUITE_P(, ExactCut, ::testing::ValuesIn(kExactCases), [](const auto& info) {
    const ExactCase& c = info.param;
    QString name = QString(c.source->name) + "_From" + QString::number(c.start) + "_For" +
                   QString::number(c.length);
    return name.replace('.', 'p').toStdString();
});

// Reuses ExactCut's temporary directory and cut helper without any parameter.
class ExactSections : public ExactCut {};

// Equal sections as the program writes them tile the range: no frame lost,
// none doubled.
TEST_F(ExactSections, AddUpToTheRangesFrames) {
    for (const SourceKind* kind : {&kH264Ntsc, &kH264Gop250}) {
        const QString source = MakeSource(*kind);
        // Leaves one second at each end, e.g. 1 to 9 on the 10-second NTSC source.
        const double start = 1, end = kind->seconds - 1;
        int total = 0;
        int n = 0;
        // Each section is cut on its own, exactly as a split job would cut it.
        for (const TSection& section : PlanSections(start, end, 3)) {
            const QString clip = out(QStringLiteral("section%1%2").arg(++n).arg(kind->extension));
            const ProgramRun run =
                cut(source, section.Start, section.Length, {"-c", "copy", "-cut", "exact"}, clip);
            ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
            total += FrameCount(clip);
        }
        const QList<double> times = FrameTimes(source);
        // The range is half-open: a frame exactly at the end belongs to the next range, so
        // sections that share a boundary do not count it twice.
        const int inRange = int(std::count_if(times.begin(), times.end(), [&](double t) {
            return t >= start - 1e-6 && t < end - 1e-6;
        }));
        EXPECT_EQ(total, inRange) << kind->name;
    }
}

struct ChoiceCase {
    const char* name;
    const SourceKind* source;
    QStringList options;
    int exitCode;
    bool note;
};

class CutChoice : public ExactCut {};

// Only an exact cut of copied streams is the helper's own work; everything
// else reaches ffmpeg without the helper's option, and a source the exact
// cut cannot take is cut at key frames with a note saying so.
TEST_F(CutChoice, ReachesFfmpegOnlyAsItsOptions) {
    // Exit code 1 is expected for a missing or unknown -cut value. A note is expected when the
    // helper falls back: another codec, a .ts output, or extra options such as -an.
    const ChoiceCase cases[] = {
        {"key frame", &kH264Gop250, {"-c", "copy", "-cut", "keyframe"}, 0, false},
        {"plain copy", &kH264Gop250, {"-c", "copy"}, 0, false},
        {"exact re-encode", &kH264Gop250, {"-c:v", "libx264", "-cut", "exact"}, 0, false},
        {"other codec", &kMpeg4, {"-c", "copy", "-cut", "exact"}, 0, true},
        {"other container", &kH264Gop250, {"-c", "copy", "-cut", "exact"}, 0, true},
        {"more options", &kH264Gop250, {"-c", "copy", "-an", "-cut", "exact"}, 0, true},
        {"unknown choice", &kH264Gop250, {"-c", "copy", "-cut", "sideways"}, 1, false},
        {"missing choice", &kH264Gop250, {"-c", "copy", "-cut"}, 1, false},
    };
    for (const ChoiceCase& c : cases) {
        // Only the "other container" case writes .ts; all others keep the source's container.
        const QString extension =
            QString(c.name) == "other container" ? ".ts" : c.source->extension;
        const QString clip = out(QString(c.name).replace(' ', '_') + extension);
        const ProgramRun run = cut(MakeSource(*c.source), "1.3", "3", c.options, clip);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << run.output.toStdString();
        // The note must begin a line, so a "note=" inside other output does not count.
        EXPECT_EQ(run.output.contains(QRegularExpression("(^|\n)note=[^\n]+")), c.note)
            << c.name << "\n"
            << run.output.toStdString();
        // The -cut option must never reach ffmpeg, whichever way the helper handles the run.
        EXPECT_FALSE(run.output.contains("Unrecognized option")) << c.name;
        // A failed run must leave no output file.
        EXPECT_EQ(QFileInfo::exists(clip), c.exitCode == 0) << c.name;
        if (c.exitCode == 0) {
            EXPECT_GT(FrameCount(clip), 0) << c.name;
        }
    }
}

// A termination signal stops the cut and leaves a file that plays.
TEST_F(CutChoice, StopsOnASignalWithAPlayableFile) {
    // Key frames come every 250 frames, i.e. every 10 s at 25 fps, so a cut from 0.5 s re-encodes
    // 720p frames up to the 10 s key frame. That takes long enough for the signal to arrive
    // mid-work.
    const SourceKind large = {
        "Large720p",
        {"-c:v", "libx264", "-preset", "ultrafast", "-g", "250", "-s", "1280x720"},
        "25",
        11,
        ".mp4"};
    const QString clip = out("stopped.mp4");
    QProcess encoder;
    encoder.setProcessChannelMode(QProcess::MergedChannels);
    encoder.start(kEncoder, {"-y", "-i", MakeSource(large), "-ss", "0.5", "-t", "10", "-c", "copy",
                             "-cut", "exact", clip});
    ASSERT_TRUE(encoder.waitForStarted(10000));
    // Progress comes while the frames before the first key frame are encoded.
    static const QRegularExpression written(QStringLiteral("time=0*[1-9]|time=0\\.0*[1-9]"));
    QString output;
    // Stops reading after 60 s without output, so a hung helper fails the assert below instead of
    // blocking.
    while (!output.contains(written) && encoder.waitForReadyRead(60000))
        output += QString::fromUtf8(encoder.readAll());
    ASSERT_TRUE(output.contains(written)) << output.toStdString();
    ::kill(pid_t(encoder.processId()), SIGTERM);
    ASSERT_TRUE(encoder.waitForFinished(60000));
    output += QString::fromUtf8(encoder.readAll());
    // A fast machine may finish before the signal arrives; that run proves nothing and is skipped.
    if (encoder.exitCode() == 0) GTEST_SKIP() << "the cut ended before the signal came";
    // Exit code 4 marks a cut stopped by the signal.
    EXPECT_EQ(encoder.exitCode(), 4) << output.toStdString();
    EXPECT_TRUE(output.trimmed().endsWith("Stopped: the section was cancelled."));
    EXPECT_GT(FrameCount(clip), 0);
    const ProgramRun check = RunMerged("ffmpeg", {"-v", "error", "-i", clip, "-f", "null", "-"});
    EXPECT_EQ(check.output, "") << check.output.toStdString();
}

}  // namespace

// The shipped lossless profile, as the main window runs it: its cut choice
// defaults to the exact cut, and equal sections keep the source's container.
class LosslessJob : public AppFixture {};

// Installs the shipped data and the built encoder, then selects the lossless profile by
// LosslessProfileName in the main window.
TEST_F(LosslessJob, EqualSectionsOfTheShippedProfileAreExact) {
    installShippedData();
    ASSERT_TRUE(CopyBuiltEncoder(appDir()));
    QDir().mkpath(appDir() + "out");
    createWindows();
    MainForm->cmbProfile->setCurrentText(LosslessProfileName);
    const QString profile = ProfileFilePath(LosslessProfileName);
    opSettingForm->LoadProfile(profile);
    QString options;
    BuildEncoderOptions(profile, opSettingForm->Profile(), options);
    // The assembled options carry a leading space, and the profile's defaults must amount to
    // exactly a copy with the exact cut.
    EXPECT_EQ(options, " -c copy -cut exact");

    const QString source = MakeSource(kH264Ntsc);
    MainForm->edtSource->setText(source);
    MainForm->edtStart->setText("00:00:01");
    MainForm->edtEnd->setText("00:00:08");
    MainForm->rdbEqual->setChecked(true);
    MainForm->edtSectionQty->setText("3");
    MainForm->edtOutputDir->setText(appDir() + "out/");
    // The duration is passed in milliseconds, e.g. 10.0 s becomes 10000.
    RunSplitJobWithDuration(*MainForm, options, qint32(ProbeDuration(source) * 1000));
    ASSERT_FALSE(MessageBoxSeam::ShownBoxes().isEmpty());
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().last().caption, "Completed");
    int total = 0;
    // Sections are named after the source's base name with _ClipN, and keep the source's .mkv
    // container.
    for (int i = 1; i <= 3; ++i)
        total +=
            FrameCount(appDir() + QStringLiteral("out/%1_Clip%2.mkv").arg(kH264Ntsc.name).arg(i));
    const QList<double> times = FrameTimes(source);
    // The three sections together must hold exactly the source frames in the range 1 s up to, but
    // not including, 8 s.
    EXPECT_EQ(total, std::count_if(times.begin(), times.end(),
                                   [](double t) { return t >= 1 - 1e-6 && t < 8 - 1e-6; }));
}
