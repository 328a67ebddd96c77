/*
 * Checks what split jobs leave behind. Finished and cancelled jobs must leave no child process and
 * no extra open descriptor. A cancelled job must make the window idle at once, while ffmpeg still
 * completes a playable file. A killed program must take its encoder and ffmpeg with it.
 * ProcessLifetime copies the built encoder beside the program and turns on overwriting.
 * cancelAtFirstProgress answers the cancel query Yes at the first nonzero progress of a running
 * job. The kill tests start the test executable again with JobToKillVariable set to the test
 * folder, then find the encoder and its ffmpeg by name among the child processes.
 */
#include <signal.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include "app/Main.h"
#include "platform/seams/MessageBox.h"
#include "prefs/Settings.h"
#include "profiles/OptionAssembly.h"
#include "profiles/OutputSettings.h"
#include "profiles/ProfileFile.h"
#include "split/SplitJob.h"
#include "support/BuiltEncoder.h"
#include "support/FakeEncoder.h"
#include "support/JobToKill.h"
#include "support/Media.h"
#include "support/Processes.h"

namespace {

// Long enough at the profiles' settings to be caught in the middle.
QString LargeClip() {
    // A 60-second 640x360 clip with MPEG-4 video and PCM audio, made once through SharedMedia.
    return SharedMedia("large.mkv",
                       {"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=60", "-f",
                        "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=60", "-c:v",
                        "mpeg4", "-q:v", "4", "-c:a", "pcm_s16le"});
}

const SharedMediaMaker kLargeClip([] { LargeClip(); });

// Gives the fake-encoder fixture's window the encoder built beside the program.
class ProcessLifetime : public FakeEncoderFixture {
protected:
    void SetUp() override {
        FakeEncoderFixture::SetUp();
        // If the encoder cannot be copied, no test in this fixture can run a real job, so SetUp
        // stops the test here.
        ASSERT_TRUE(CopyBuiltEncoder(appDir()));
        // Repeated jobs write the same output names, so existing files must be overwritten without
        // asking.
        SettingForm->chkOverwrite->setChecked(true);
    }

    void cancelAtFirstProgress() {
        QObject::connect(MainForm->pgbCurrent, &QProgressBar::valueChanged, MainForm,
                         [](int value) {
                             // A value of 0 and changes after the job has ended are ignored, so
                             // the cancel happens once, in the middle of a section.
                             if (value == 0 || MainForm->JobState() != TJobState::Running) return;
                             // Cancelling asks a question, recorded under the caption "Query", so
                             // the Yes answer is queued before the click.
                             MessageBoxSeam::QueueAnswer(TMessageAnswer::Yes);
                             MainForm->imgCancelClick();
                         });
    }

    bool nothingRunsInTheFolder() const {
        // Polls for up to ten seconds until no process on the system mentions the test folder.
        return QTest::qWaitFor([&] { return !AnyProcessMentions(appDir()); }, 10000);
    }
};

}  // namespace

// Ten equal sections of a 10-second range give one-second sections.
TEST_F(ProcessLifetime, TenSectionsLeaveNoProcessAndNoDescriptor) {
    MainForm->edtSource->setText(MakeClip(10));
    MainForm->edtStart->setText("00:00:00");
    MainForm->edtEnd->setText("00:00:10");
    MainForm->rdbEqual->setChecked(true);
    MainForm->edtSectionQty->setText("10");
    runJob(10000);
    // Counted after a first job, so descriptors opened once on first use do not count against the
    // second job.
    const int descriptors = OpenDescriptorCount();
    runJob(10000);
    EXPECT_EQ(shownCaptions(), (QStringList{"Completed", "Completed"}));
    EXPECT_TRUE(ChildrenOf(::getpid()).isEmpty());
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
    // The tenth section's file shows that all ten sections were written.
    EXPECT_TRUE(QFile::exists(outputDir() + "clip_10_Clip10.mp4"));
}

TEST_F(ProcessLifetime, CancelLeavesNoProcessAndNoDescriptor) {
    MainForm->edtSource->setText(LargeClip());
    MainForm->edtStart->setText("00:00:00");
    MainForm->edtEnd->setText("00:00:01");
    // A one-second job runs first to set the descriptor baseline for the cancelled run.
    runJob();
    const int descriptors = OpenDescriptorCount();
    MainForm->edtEnd->setText("00:01:00");
    cancelAtFirstProgress();
    runJob();
    // The first job completes, and the second ends with only the cancel question.
    EXPECT_EQ(shownCaptions(), (QStringList{"Completed", "Query"}));
    EXPECT_TRUE(MainForm->panProgress->isHidden());
    EXPECT_TRUE(nothingRunsInTheFolder());
    EXPECT_TRUE(QTest::qWaitFor([] { return ChildrenOf(::getpid()).isEmpty(); }, 10000));
    EXPECT_EQ(OpenDescriptorCount(), descriptors);
}

// Every shipped profile, cancelled in the middle of its first section:
// the window is idle at once, and the encoder still lets ffmpeg finish
// a file that plays. (The stream copy is usually done before the cancel.)
class CancelledClip : public ProcessLifetime, public ::testing::WithParamInterface<std::string> {};

TEST_P(CancelledClip, PlaysThrough) {
    installShippedData();
    const QString profile = QString::fromStdString(GetParam());
    // The combo holds only this profile, and cmbProfileChange loads it as if the user had chosen
    // it.
    MainForm->cmbProfile->clear();
    MainForm->cmbProfile->addItem(profile);
    MainForm->cmbProfileChange();
    QString options;
    // The options are assembled from the profile file and passed with the 60000 ms duration, so
    // the job runs with this profile's encoder settings.
    BuildEncoderOptions(ProfileFilePath(profile), opSettingForm->Profile(), options);
    MainForm->edtSource->setText(LargeClip());
    MainForm->edtStart->setText("00:00:00");
    MainForm->edtEnd->setText("00:01:00");
    cancelAtFirstProgress();
    RunSplitJobWithDuration(*MainForm, options, 60000);
    EXPECT_EQ(shownCaptions(), QStringList{"Query"});
    EXPECT_TRUE(MainForm->panProgress->isHidden());
    EXPECT_EQ(MainForm->JobState(), TJobState::Idle);
    EXPECT_TRUE(nothingRunsInTheFolder());
    const QStringList made = QDir(outputDir()).entryList(QDir::Files);
    // Exactly one file: the first section, which was cancelled in its middle.
    ASSERT_EQ(made.size(), 1) << made.join(' ').toStdString();
    EXPECT_EQ(PlaybackProblem(outputDir() + made.first()), "") << made.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(, CancelledClip,
                         ::testing::Values<std::string>("Audio only MP3", "AVI MPEG-4 + MP3",
                                                        "MKV H.264 + AAC", "MOV H.264 + AAC",
                                                        "MP4 H.264 + AAC", "MP4 H.265 + AAC",
                                                        "MPEG-2 for DVD players",
                                                        "Settings of the source file.",
                                                        "WebM VP9 + Opus", "WMV wmv2 + wmav2"),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores in test names,
                             // so every other character becomes '_'.
                             return QString::fromStdString(info.param)
                                 .replace(QRegularExpression("[^A-Za-z0-9]"), "_")
                                 .toStdString();
                         });

namespace {

struct KillCase {
    const char* name;
    int signal;
};

void PrintTo(const KillCase& c, std::ostream* out) {
    *out << c.name;
}

// The first child of parent with the given name, 0 while there is none.
pid_t ChildNamed(pid_t parent, const QString& name) {
    // Returns the first match in the order ChildrenOf lists the children.
    for (const pid_t child : ChildrenOf(parent))
        if (ProcessName(child) == name) return child;
    return 0;
}

}  // namespace

// A program killed in the middle of a job takes its encoder and ffmpeg
// with it, and the clip being made still plays.
class KilledProgram : public AppFixture, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KilledProgram, EncoderAndFfmpegEndWithIt) {
    // The smallest profile the job needs: an MP4 output.
    writeFile("Profiles/Test.apf", "[Main]\nType=mp4\n");
    QDir().mkpath(appDir() + "out");
    ASSERT_TRUE(CopyBuiltEncoder(appDir()));
    ASSERT_TRUE(QFile::copy(LargeClip(), appDir() + "source.mkv"));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set so that the started program runs a job in the test folder.
    environment.insert(JobToKillVariable, appDir());
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationFilePath(), QStringList());
    ASSERT_TRUE(program.waitForStarted(10000));
    const pid_t programId = pid_t(program.processId());
    pid_t encoder = 0;
    pid_t ffmpeg = 0;
    // Polls for up to 60 seconds until the encoder has started under the program and ffmpeg has
    // started under the encoder.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            encoder = ChildNamed(programId, "wmaspi.dll");
            ffmpeg = encoder ? ChildNamed(encoder, "ffmpeg") : 0;
            return ffmpeg != 0;
        },
        60000));
    // Let ffmpeg write some of the clip.
    QTest::qWait(1000);
    ::kill(programId, GetParam().signal);
    // The program must be gone within ten seconds, whether it is killed outright or asked to
    // terminate.
    ASSERT_TRUE(program.waitForFinished(10000));
    // Both children must end within two seconds after the program does.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Alive(encoder) && !Alive(ffmpeg); }, 2000));
    // The first section's output, named after the source, must still play.
    EXPECT_EQ(PlaybackProblem(appDir() + "out/source_Clip1.mp4"), "");
}

INSTANTIATE_TEST_SUITE_P(, KilledProgram,
                         ::testing::Values(KillCase{"SIGKILL", SIGKILL},
                                           KillCase{"SIGTERM", SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });
