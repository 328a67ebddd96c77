/*
 * Runs the built encoder program as a child process and checks its cuts, its progress lines, its
 * failures and how it stops. StartEncoder and Finish wrap QProcess with standard output and error
 * merged into one stream. Finish splits that stream into lines and pulls progress values out of
 * lines of the form time=VALUE. ffprobe and ffmpeg then measure the output: its duration, frame
 * count, first timestamp and the md5 of a decoded frame. The stop tests find the ffmpeg child once
 * progress starts, signal the encoder, and check that ffmpeg is gone and that the partial file
 * plays.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "platform/logic/Numbers.h"
#include "support/Media.h"
#include "support/Processes.h"

namespace {

const QString kEncoder = QStringLiteral(VANTREL_APP_DIR "/wmaspi.dll");

struct EncoderRun {
    // Stays -1 when the program did not exit normally, e.g. after a signal, so such a run never
    // equals a real exit code.
    int exitCode = -1;
    QStringList lines;  // standard output and error, as the program's one pipe
    QList<double> progress;
};

QList<double> ProgressValues(const QStringList& lines, QChar separator) {
    // Matches only whole lines made of time= followed by one token without spaces and a single
    // trailing space. Other lines, and values that fail to parse with the given separator, are
    // skipped.
    static const QRegularExpression progressLine(QStringLiteral(R"(^time=(\S+) $)"));
    QList<double> values;
    for (const QString& line : lines) {
        const auto match = progressLine.match(line);
        double v = 0;
        if (match.hasMatch() && TryParseFloat(match.captured(1), separator, &v)) values << v;
    }
    return values;
}

void StartEncoder(
    QProcess* process, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setProcessEnvironment(environment);
    process->start(kEncoder, arguments);
    ASSERT_TRUE(process->waitForStarted(5000));
}

EncoderRun Finish(QProcess* process, QChar separator = '.') {
    EncoderRun run;
    // Waits up to 60 s, then reads everything at once. The output is split on newlines with empty
    // lines dropped, so a trailing newline adds no line.
    process->waitForFinished(60000);
    run.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    run.lines = QString::fromUtf8(process->readAll()).split('\n', Qt::SkipEmptyParts);
    run.progress = ProgressValues(run.lines, separator);
    return run;
}

EncoderRun RunEncoder(
    const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
    QChar separator = '.') {
    QProcess process;
    StartEncoder(&process, arguments, environment);
    return Finish(&process, separator);
}

QString FfprobeValue(const QStringList& arguments) {
    QString out;
    // The default writer with noprint_wrappers and nokey prints bare values, one per line.
    RunProgram("ffprobe",
               QStringList{"-v", "error", "-of", "default=noprint_wrappers=1:nokey=1"} + arguments,
               &out);
    return out.trimmed();
}

// The decoded pixels of one video frame, as ffmpeg's md5 of it.
QString FrameMd5(const QStringList& input, const QString& select) {
    QString out;
    // Takes only the video, one frame after the select filter, converts it to gray and hashes it
    // with ffmpeg's md5 muxer, which writes a single MD5=... line to standard output.
    RunProgram("ffmpeg",
               QStringList{"-v", "error"} + input +
                   QStringList{"-an", "-vf", select, "-frames:v", "1", "-pix_fmt", "gray", "-f",
                               "md5", "-"},
               &out);
    return out.trimmed();
}

class EncoderTest : public ::testing::Test {
protected:
    // Each test gets its own temporary directory, which is removed with the fixture.
    QString out(const QString& name) const { return dir_.path() + '/' + name; }
    QTemporaryDir dir_;
};

TEST_F(EncoderTest, CutsTheSectionFrameAccurately) {
    const QString source = MakeClip(20);
    const QString output = out("section.mp4");
    const EncoderRun run = RunEncoder({"-y", "-i", source, "-ss", "5", "-t", "7.5", "-c:v",
                                       "libx264", "-qp", "0", "-preset", "ultrafast", output});
    ASSERT_EQ(run.exitCode, 0) << run.lines.join('\n').toStdString();

    // At 25 frames per second, 7.5 s holds 187.5 frames. So 187 or 188 decoded frames are
    // accepted, and the duration may be off by one frame.
    const double frame = 1.0 / 25;
    EXPECT_NEAR(ProbeDuration(output), 7.5, frame);
    const int frames = DecodedFrames(output);
    EXPECT_GE(frames, 187);
    EXPECT_LE(frames, 188);
    double firstTime = -1;
    TryParseFloat(FfprobeValue({"-select_streams", "v:0", "-read_intervals", "%+#1",
                                "-show_entries", "frame=pts_time", output}),
                  '.', &firstTime);
    // The output's first frame must sit at time 0, within half a frame, so the clip does not keep
    // the source's offset.
    EXPECT_NEAR(firstTime, 0, frame / 2);
    // Frame 125 of the source is the one shown at 5.0 s; lossless coding
    // keeps its pixels.
    const QString expected = FrameMd5({"-i", source}, "select=eq(n\\,125)");
    ASSERT_TRUE(expected.startsWith("MD5="));
    EXPECT_EQ(FrameMd5({"-i", output}, "null"), expected);
    // Frame 124 must hash differently, or the match above would not prove which frame came first.
    EXPECT_NE(FrameMd5({"-i", source}, "select=eq(n\\,124)"), expected);

    ASSERT_FALSE(run.progress.isEmpty());
    // Progress never goes back, and it ends near the section's length of 7.5 s, not at the source
    // time of 12.5 s.
    for (int i = 1; i < run.progress.size(); ++i) EXPECT_GE(run.progress[i], run.progress[i - 1]);
    EXPECT_NEAR(run.progress.last(), 7.5, 0.1);
}

TEST_F(EncoderTest, ProgressUsesTheLocaleSeparator) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Under a German locale the program writes progress with a comma, so ProgressValues parses
    // with ','. The start is given as 2,5 and the length as 3.5, so both separators are read.
    environment.insert("LC_ALL", "de_DE.UTF-8");
    const QString output = out("komma.mp4");
    // The program writes the locale's separator; "." is accepted as well.
    const EncoderRun run = RunEncoder({"-y", "-i", MakeClip(20), "-ss", "2,5", "-t", "3.5", "-c:v",
                                       "libx264", "-preset", "ultrafast", output},
                                      environment, ',');
    ASSERT_EQ(run.exitCode, 0) << run.lines.join('\n').toStdString();
    EXPECT_NEAR(ProbeDuration(output), 3.5, 0.05);
    ASSERT_FALSE(run.progress.isEmpty()) << run.lines.join('\n').toStdString();
    EXPECT_NEAR(run.progress.last(), 3.5, 0.1);
    for (const QString& line : run.lines) {
        if (line.contains("time")) {
            // Every progress line has exactly two decimals after a comma and a trailing space,
            // e.g. "time=1,20 ".
            EXPECT_TRUE(QRegularExpression(R"(^time=\d+,\d\d $)").match(line).hasMatch())
                << line.toStdString();
        }
    }
}

TEST_F(EncoderTest, FailuresEndNonZeroWithAReadableLastLine) {
    const QString source = MakeClip(5);
    QProcessEnvironment noFfmpeg = QProcessEnvironment::systemEnvironment();
    // PATH points only at the empty temporary directory, so no ffmpeg can be found.
    noFfmpeg.insert("PATH", dir_.path());
    struct Case {
        const char* name;
        QStringList arguments;
        QProcessEnvironment environment;
        QString lastLine;
    };
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    const Case cases[] = {
        {"missing source",
         {"-y", "-i", out("none.mp4"), "-ss", "1", "-t", "1", out("a.mp4")},
         system,
         "Encoding failed: " + out("none.mp4") + ": No such file or directory"},
        // The program reads the first "time" of a chunk as progress.
        {"source named like progress",
         {"-y", "-i", out("time=99 .mp4"), "-ss", "1", "-t", "1", out("g.mp4")},
         system,
         "Encoding failed: " + out("time =99 .mp4") + ": No such file or directory"},
        {"bad option",
         {"-y", "-i", source, "-ss", "1", "-t", "1", "-nosuch", "1", out("b.mp4")},
         system,
         "Encoding failed: Unrecognized option 'nosuch'."},
        {"unknown codec",
         {"-y", "-i", source, "-ss", "1", "-t", "1", "-c:v", "nocodec", out("c.mp4")},
         system,
         "Encoding failed: Unknown encoder 'nocodec'"},
        {"no output folder",
         {"-y", "-i", source, "-ss", "1", "-t", "1", out("none/d.mp4")},
         system,
         "Encoding failed: " + out("none/d.mp4") + ": No such file or directory"},
        {"no ffmpeg",
         {"-y", "-i", source, "-ss", "1", "-t", "1", out("e.mp4")},
         noFfmpeg,
         "ffmpeg was not found on the PATH. Please install ffmpeg."},
        {"bad start",
         {"-y", "-i", source, "-ss", "x1", "-t", "1", out("f.mp4")},
         system,
         "Invalid section start \"x1\"."},
        {"missing output",
         {"-y", "-i", source, "-ss", "1", "-t", "1"},
         system,
         "Usage: wmaspi.dll -y -i SOURCE -ss START -t LENGTH [OPTIONS...] OUTPUT"},
    };
    for (const Case& c : cases) {
        const EncoderRun run = RunEncoder(c.arguments, c.environment);
        EXPECT_NE(run.exitCode, 0) << c.name;
        ASSERT_FALSE(run.lines.isEmpty()) << c.name;
        EXPECT_EQ(run.lines.last(), c.lastLine) << c.name;
        // No failure may print a line that contains time=, or a reader could take it for progress.
        // This is why the source-name case expects the echoed name with a space inserted.
        for (const QString& line : run.lines) EXPECT_FALSE(line.contains("time=")) << c.name;
    }
}

TEST_F(EncoderTest, OddFileNamesStayFiles) {
    QDir(dir_.path()).mkdir("-sub:dir");
    // The folder and file names begin with '-' and hold ':', quotes, a progress-like time=9 and a
    // non-ASCII letter. ffmpeg reads a leading '-' as an option and a name before ':' as a
    // protocol, so these names must reach it as plain paths.
    const QString source = dir_.path() + "/-sub:dir/-a \"b\" time=9 Ölfeld.mp4";
    ASSERT_TRUE(QFile::copy(MakeClip(5), source));
    const QString output = dir_.path() + "/-sub:dir/-out: x.mp4";
    const EncoderRun run = RunEncoder({"-y", "-i", source, "-ss", "1", "-t", "2", output});
    ASSERT_EQ(run.exitCode, 0) << run.lines.join('\n').toStdString();
    EXPECT_NEAR(ProbeDuration(output), 2, 0.1);
}

// A heavy enough encode to be caught in the middle.
QStringList SlowSection(const QString& output) {
    // Scaling 20 s of video to 1920x1080 keeps ffmpeg busy long enough to be signalled mid-encode.
    return {"-y",        "-i",  MakeClip(20),      "-ss",  "0",       "-t",
            "20",        "-vf", "scale=1920:1080", "-c:v", "libx264", "-preset",
            "ultrafast", output};
}

pid_t WaitForFfmpeg(QProcess* encoder) {
    // ffmpeg is running once the first progress line is out.
    if (!encoder->waitForReadyRead(20000)) return 0;
    // The encoder's first child is taken as ffmpeg. 0 means either no output came within 20 s or
    // no child was found.
    const QList<pid_t> children = ChildrenOf(encoder->processId());
    return children.isEmpty() ? 0 : children.first();
}

// The signals that stop the encoder: the program's cancel, and the kernel's
// word that the program has died.
enum class TStop { Terminate, ParentDeath };

struct StopCase {
    const char* name;
    TStop stop;
};

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.name;
}

class EncoderStop : public EncoderTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(EncoderStop, FfmpegFinishesAPlayableFileAndEnds) {
    const QString output = out("partial.mp4");
    QProcess encoder;
    StartEncoder(&encoder, SlowSection(output));
    const pid_t ffmpeg = WaitForFfmpeg(&encoder);
    ASSERT_NE(ffmpeg, 0);
    // A group of its own, which the encoder stops as a whole.
    EXPECT_EQ(::getpgid(ffmpeg), ffmpeg);
    // A second of encoding before the signal gives the file content and lets several progress
    // lines come out.
    QThread::msleep(1000);
    ::kill(encoder.processId(), GetParam().stop == TStop::Terminate ? SIGTERM : SIGHUP);
    const EncoderRun run = Finish(&encoder);
    // Both ways of stopping end with code 4, leave no ffmpeg behind and leave a file that plays.
    // Only a cancel also checks the final message and the progress lines.
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_FALSE(Alive(ffmpeg));
    EXPECT_EQ(PlaybackProblem(output), "");
    if (GetParam().stop != TStop::Terminate) return;
    ASSERT_FALSE(run.lines.isEmpty());
    EXPECT_EQ(run.lines.last(), "Stopped: the section was cancelled.");
    // Progress came while ffmpeg worked, not only at its end.
    ASSERT_GE(run.progress.size(), 2);
    EXPECT_GT(run.progress.last(), run.progress.first());
}

const StopCase kStops[] = {{"Terminate", TStop::Terminate}, {"ParentDeath", TStop::ParentDeath}};

INSTANTIATE_TEST_SUITE_P(, EncoderStop, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

// The pipe to the program breaks when the program ends, however it ends:
// here its reader takes one byte and goes.
TEST_F(EncoderTest, ABrokenOutputPipeStopsIt) {
    const QString output = out("partial.mp4");
    QString status;
    // bash pipes the encoder, with $0 as kEncoder and $@ as the section's arguments, into head.
    // head reads one byte and exits, which breaks the pipe. With pipefail, echo $? prints the
    // encoder's status, since head's own status is 0.
    RunProgram("bash",
               QStringList{"-c", R"(set -o pipefail; "$0" "$@" | head -c 1 >/dev/null; echo $?)",
                           kEncoder} +
                   SlowSection(output),
               &status);
    EXPECT_EQ(status.trimmed(), "4");
    // No process still names the output file, so ffmpeg did not outlive the encoder.
    EXPECT_FALSE(AnyProcessMentions(output));
    EXPECT_EQ(PlaybackProblem(output), "");
}

TEST_F(EncoderTest, FfmpegDiesWithAKilledEncoder) {
    QProcess encoder;
    StartEncoder(&encoder, SlowSection(out("killed.mp4")));
    const pid_t ffmpeg = WaitForFfmpeg(&encoder);
    ASSERT_NE(ffmpeg, 0);
    ::kill(encoder.processId(), SIGKILL);
    // SIGKILL cannot be caught, so the encoder has no chance to stop ffmpeg itself; ffmpeg must
    // still be gone within 2 s.
    encoder.waitForFinished(5000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Alive(ffmpeg); }, 2000));
}

}  // namespace

// The section's own trim must join a profile's filters and stay away from
// copied or dropped streams, which cannot take one.
TEST_F(EncoderTest, SectionTrimLivesWithProfileFiltersAndStreamCopy) {
    const QString source = MakeClip(6);
    // The sets are: profile filters, a full stream copy, a video copy with an audio filter, audio
    // dropped, and video dropped. Each must run with the 2-s section from 1 s into a 6-s source.
    const QStringList optionSets[] = {{"-vf", "hflip", "-af", "volume=1.5"},
                                      {"-c", "copy"},
                                      {"-c:v", "copy", "-af", "volume=2"},
                                      {"-an"},
                                      {"-vn", "-c:a", "aac"}};
    int n = 0;
    for (const QStringList& options : optionSets) {
        const QString output = out(QStringLiteral("trim%1.mkv").arg(n++));
        const EncoderRun run = RunEncoder(QStringList{"-y", "-i", source, "-ss", "1", "-t", "2"} +
                                          options + QStringList{output});
        EXPECT_EQ(run.exitCode, 0) << options.join(' ').toStdString() << "\n"
                                   << run.lines.join('\n').toStdString();
        // A copied video stream starts at the key frame at or before the start.
        const double duration = ProbeDuration(output);
        EXPECT_GE(duration, 1.9) << options.join(' ').toStdString();
        // QStringList::contains compares whole entries, so both sets that hold "copy" skip the
        // tight check and need only reach 1.9 s.
        if (!options.contains("copy")) {
            EXPECT_NEAR(duration, 2.0, 0.1) << options.join(' ').toStdString();
        }
    }
}
