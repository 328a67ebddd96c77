#include <gtest/gtest.h>
#include <signal.h>

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

#include "support/BuiltEncoder.h"
#include "support/Media.h"

// The helper is two programs: wmaspi.dll, which every section starts and
// which loads no FFmpeg library, and wmaspi-exactcut, which takes the
// helper's process over for an exact cut.

namespace {

// The libraries a program asks the loader for, from its dynamic section.
QStringList NeededLibraries(const QString& program) {
    QString dynamic;
    RunProgram("readelf", {"-d", program}, &dynamic);
    static const QRegularExpression needed(QStringLiteral(R"(\(NEEDED\)\s+\S+ \S+: \[([^\]]+)\])"));
    QStringList names;
    for (auto match = needed.globalMatch(dynamic); match.hasNext();)
        names << match.next().captured(1);
    return names;
}

bool IsFfmpegLibrary(const QString& name) {
    static const QRegularExpression ffmpeg(QStringLiteral(R"(^lib(avformat|avcodec|avutil)\.)"));
    return ffmpeg.match(name).hasMatch();
}

struct ProgramRun {
    int exitCode = -1;
    QString output;
};

ProgramRun Finish(QProcess& process) {
    ProgramRun run;
    if (!process.waitForFinished(60000)) process.kill();
    process.waitForFinished();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

QStringList ExactCutArguments(const QString& source, const QString& clip,
                              const QString& length = QStringLiteral("3")) {
    return {"-y", "-i", source, "-ss", "1.3", "-t", length, "-c", "copy", "-cut", "exact", clip};
}

class EncoderPrograms : public ::testing::Test {
protected:
    QString out(const QString& name) const { return dir_.path() + '/' + name; }
    QTemporaryDir dir_;
};

}  // namespace

TEST(EncoderProgramLibraries, HelperLoadsNoFfmpegLibrary) {
    const QStringList helper = NeededLibraries(BuiltEncoder);
    ASSERT_FALSE(helper.isEmpty()) << "readelf found no dynamic section";
    for (const QString& name : helper) EXPECT_FALSE(IsFfmpegLibrary(name)) << name.toStdString();
    // The same reading finds them where they are.
    const QStringList exactCut = NeededLibraries(BuiltExactCut);
    EXPECT_TRUE(std::any_of(exactCut.begin(), exactCut.end(), IsFfmpegLibrary));
}

// The exact cut runs in the helper's own process, so that the program's
// cancel and the kernel's word of its death reach it by the id it knows.
TEST_F(EncoderPrograms, ExactCutTakesTheHelpersProcessOver) {
    const QString source = SharedMedia(
        "large.mp4", {"-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=25:duration=12", "-c:v",
                      "libx264", "-preset", "ultrafast", "-g", "250"});
    ASSERT_TRUE(QFileInfo::exists(source));
    QProcess helper;
    helper.setProcessChannelMode(QProcess::MergedChannels);
    helper.start(BuiltEncoder, ExactCutArguments(source, out("clip.mp4"), "10"));
    ASSERT_TRUE(helper.waitForStarted(10000));
    const pid_t pid = pid_t(helper.processId());
    // Progress comes while the frames before the first key frame are encoded.
    ASSERT_TRUE(helper.waitForReadyRead(30000));
    ::kill(pid, SIGSTOP);
    const QString running = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
    ::kill(pid, SIGCONT);
    const ProgramRun run = Finish(helper);
    EXPECT_EQ(running, QFileInfo(BuiltExactCut).canonicalFilePath());
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("note=")) << run.output.toStdString();
}

// Copied without the exact cut beside it, the helper still makes the clip,
// at key frames, and says why.
TEST_F(EncoderPrograms, HelperWithoutItsExactCutCutsAtKeyFrames) {
    const QString helperCopy = out("wmaspi.dll");
    ASSERT_TRUE(QFile::copy(BuiltEncoder, helperCopy));
    QProcess helper;
    helper.setProcessChannelMode(QProcess::MergedChannels);
    helper.start(helperCopy, ExactCutArguments(MakeClip(6), out("clip.mp4")));
    const ProgramRun run = Finish(helper);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QRegularExpression(
        "^note=No exact cut: \\S*/wmaspi-exactcut could not be started \\(No such file or "
        "directory\\)\\. The clip was cut at key frames\\.$",
        QRegularExpression::MultilineOption)))
        << run.output.toStdString();
    EXPECT_GT(QFileInfo(out("clip.mp4")).size(), 0);
}

struct PendingStopCase {
    const char* name;
    const QString* program;
    bool exact;
};

void PrintTo(const PendingStopCase& c, std::ostream* os) {
    *os << c.name;
}

class PendingStop : public EncoderPrograms,
                    public ::testing::WithParamInterface<PendingStopCase> {};

// A cancel that came before the program could look at its arguments, or
// while the helper handed its process to the exact cut (there it is held
// back across the exec), is taken up: the run ends as stopped and makes
// no clip.
TEST_P(PendingStop, EndsTheRunAsStopped) {
    const QString clip = out("clip.mp4");
    const QString source = MakeClip(6);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setChildProcessModifier([] {
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        sigprocmask(SIG_BLOCK, &term, nullptr);
        ::raise(SIGTERM);
    });
    process.start(*GetParam().program,
                  GetParam().exact
                      ? ExactCutArguments(source, clip)
                      : QStringList{"-y", "-i", source, "-ss", "1", "-t", "3", "-c", "copy", clip});
    const ProgramRun run = Finish(process);
    EXPECT_EQ(run.exitCode, 4) << run.output.toStdString();
    EXPECT_EQ(run.output, "Stopped: the section was cancelled.\n");
    EXPECT_FALSE(QFileInfo::exists(clip));
}

const PendingStopCase kPendingStops[] = {
    {"HelperBeforeFfmpeg", &BuiltEncoder, false},
    {"HelperBeforeTheExactCut", &BuiltEncoder, true},
    {"ExactCutAfterTheExec", &BuiltExactCut, true},
};

INSTANTIATE_TEST_SUITE_P(, PendingStop, ::testing::ValuesIn(kPendingStops),
                         [](const auto& info) { return std::string(info.param.name); });
