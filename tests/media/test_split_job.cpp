/*
 * Drives the split job against the fake encoder script of FakeEncoderFixture: runJob starts a job
 * from the form's fields, loggedCommandLines holds each command the encoder was started with, and
 * shownCaptions and MessageBoxSeam hold the boxes. Without changes the form splits src.mov from
 * 00:00:10 to 00:00:20 in one section. Tests replace the script with installEncoder and queue
 * answers to questions with QueueAnswer before runJob, since the job asks while it runs. The cases
 * cover field validation, section times and names, progress parsing, overwrite questions, encoder
 * failures and the completion details.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>

#include "app/Main.h"
#include "platform/seams/MessageBox.h"
#include "prefs/Settings.h"
#include "split/Countdown.h"
#include "split/SplitJob.h"
#include "split/SplitRun.h"
#include "support/FakeEncoder.h"

namespace {

// Progress is written in separate chunks so that each one is read alone.
QString Chunks(const QStringList& chunks) {
    // Each chunk becomes a printf followed by a 0.3 s sleep; the chunk sits unescaped inside
    // single quotes, so it must hold no single quote.
    QString body;
    for (const QString& chunk : chunks) body += "printf '" + chunk + "'; sleep 0.3\n";
    return body;
}

}  // namespace

using SplitJob = FakeEncoderFixture;

// Each case starts from a valid form, changes one thing and must get exactly one information box
// owned by MainForm with the given text and caption, no progress panel and an idle job.
TEST_F(SplitJob, ValidationTable) {
    struct Case {
        std::function<void()> change;
        const char* text;
        const char* caption;
        QWidget* focus;
    };
    auto& f = *MainForm;
    const Case cases[] = {
        {[&] { f.edtSource->setText(appDir() + "missing.mov"); },
         "Please specify a valid input video file.", "Invalid File", f.edtSource},
        {[&] { f.edtStart->setText("1:2"); }, "Please varify the Start Time you selected.",
         "Invalid Start Time", nullptr},
        {[&] { f.edtStart->setText("00:01:00"); }, "Please varify the Start Time you selected.",
         "Invalid Start Time", nullptr},
        {[&] { f.edtEnd->setText("x"); }, "Please varify the End Time you selected.",
         "Invalid End Time", nullptr},
        {[&] {
             // Start 0 passes, so only the End of 0 fails here; the next case keeps Start at
             // 00:00:10 and sets the same End, which fails as not later.
             f.edtStart->setText("00:00:00");
             f.edtEnd->setText("00:00:00");
         },
         "Please varify the End Time you selected.", "Invalid End Time", nullptr},
        {[&] { f.edtEnd->setText("00:00:10"); },
         "The End Time should be later than the Start Time.", "Invalid Time", nullptr},
        {[&] {
             // A bad quantity only matters in equal mode; the reset sets "2" with the start-end
             // mode chosen, which the other cases leave alone.
             f.rdbEqual->setChecked(true);
             f.edtSectionQty->setText("three");
         },
         "Please specify a valid section quantity.", "Invalid Section", f.edtSectionQty},
        {[&] {
             f.rdbEqual->setChecked(true);
             f.edtSectionQty->setText("0");
         },
         "Please specify a valid section quantity.", "Invalid Section", f.edtSectionQty},
        {[&] {
             // "Nope" is added to the list first so it can be selected at all.
             f.cmbProfile->addItem("Nope");
             f.cmbProfile->setCurrentText("Nope");
         },
         "Please select a valid output profile.", "Invalid Output Path", f.cmbProfile},
        {[&] { f.edtOutputDir->setText(appDir() + "nowhere/"); },
         "Please specify a valid output path.", "Invalid Output Path", f.edtOutputDir},
    };
    // The reset undoes the previous case's change, and Clear makes the one-box count hold per
    // case.
    for (const Case& c : cases) {
        MessageBoxSeam::Clear();
        f.edtSource->setText(appDir() + "src.mov");
        f.edtStart->setText("00:00:10");
        f.edtEnd->setText("00:00:20");
        f.rdbStartEnd->setChecked(true);
        f.cmbProfile->setCurrentText("Test");
        f.edtOutputDir->setText(outputDir());
        f.edtSectionQty->setText("2");
        c.change();
        runJob();
        ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1) << c.text;
        const auto& box = MessageBoxSeam::ShownBoxes().first();
        EXPECT_EQ(box.text.toStdString(), c.text);
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.owner, MainForm);
        EXPECT_EQ(box.kind, TMessageKind::Information);
        // Focus is checked only for cases that name a widget.
        if (c.focus) {
            EXPECT_EQ(f.focusWidget(), c.focus) << c.text;
        }
        EXPECT_TRUE(f.panProgress->isHidden());
        EXPECT_EQ(f.JobState(), TJobState::Idle);
    }
    // None of the ten cases may have started the encoder.
    EXPECT_TRUE(loggedCommandLines().isEmpty());
}

// An End of 00:05:00 lies past the length given to runJob, and the job still runs its one section
// to completion.
TEST_F(SplitJob, EndBeyondTheDurationIsAccepted) {
    MainForm->edtEnd->setText("00:05:00");
    runJob(60000);
    EXPECT_EQ(shownCaptions(), QStringList{"Completed"});
    EXPECT_EQ(loggedCommandLines().size(), 1);
}

TEST_F(SplitJob, EqualSectionsNamesAndCommandLines) {
    MainForm->rdbEqual->setChecked(true);
    MainForm->edtSectionQty->setText("3");
    runJob();
    const QStringList lines = loggedCommandLines();
    ASSERT_EQ(lines.size(), 3);
    // The 10 s range in three gives starts 10.0, 13.333 and 16.667; each length is the next start
    // minus this one, so the middle one is 3.334 and the three add up to exactly 10.000.
    const char* times[] = {"-ss 10.0 -t 3.333 ", "-ss 13.333 -t 3.334 ", "-ss 16.667 -t 3.333 "};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(lines[i].contains(times[i])) << lines[i].toStdString();
        EXPECT_TRUE(QFile::exists(outputDir() + QString("src_Clip%1.mp4").arg(i + 1)));
    }
    EXPECT_EQ(shownCaptions(), QStringList{"Completed"});
    EXPECT_TRUE(MainForm->panProgress->isHidden());
}

TEST_F(SplitJob, TotalProgressOfFourSections) {
    // Each section is 2.5 s long; the encoder reports half of it.
    installEncoder(Chunks({"frame=1 time=1.25 bitrate=x"}));
    MainForm->rdbEqual->setChecked(true);
    MainForm->edtSectionQty->setText("4");
    QList<int> totals;
    QObject::connect(MainForm->pgbTotal, &QProgressBar::valueChanged,
                     [&](int value) { totals.append(value); });
    runJob();
    EXPECT_EQ(totals, (QList<int>{12, 38, 62, 88}));
    EXPECT_EQ(MainForm->labTotalProgress->text(), "88%");
}

// Trace: the first read gives 2.0 of 10 s, 20 %, and its second time=9.0 is not used; 1.0 falls
// and 2.0 does not rise, so both are dropped; 1000000000 is not below one billion; 5.0 gives 50;
// "abc" is no number. The last 0 is the reset at the section's end.
TEST_F(SplitJob, ProgressAcceptsOnlyRisingValuesBelowOneBillion) {
    // Single mode: the section is 10 s long.
    installEncoder(Chunks({"time=2.0 a time=9.0 b", "time=1.0 c", "time=2.0 d", "time=1000000000 e",
                           "time=5.0 f", "time=abc g"}));
    QList<int> currents;
    QObject::connect(MainForm->pgbCurrent, &QProgressBar::valueChanged,
                     [&](int value) { currents.append(value); });
    runJob();
    EXPECT_EQ(currents, (QList<int>{20, 50, 0}));
    // The label follows its bar back to empty when the section ends.
    EXPECT_EQ(MainForm->labCurProgress->text(), "0%");
    // The label names the source by its file name only, not its folder.
    EXPECT_EQ(MainForm->labProcessing->text(), "Splitting: src.mov");
}

// 15 s of a 10 s section is held at 100 %, and with one section the total reaches 100 % too.
TEST_F(SplitJob, ProgressBeyondTheSectionShowsAHundred) {
    installEncoder(Chunks({"time=15.0 x"}));
    QList<int> currents;
    QObject::connect(MainForm->pgbCurrent, &QProgressBar::valueChanged,
                     [&](int value) { currents.append(value); });
    runJob();
    EXPECT_EQ(currents, (QList<int>{100, 0}));
    EXPECT_EQ(MainForm->labCurProgress->text(), "0%");
    EXPECT_EQ(MainForm->labTotalProgress->text(), "100%");
}

// Only Clip2 exists, so there is exactly one question; answering No skips that section alone,
// clips 1 and 3 are made and the old file keeps its content.
TEST_F(SplitJob, OverwriteNoSkipsTheSectionInEqualMode) {
    writeFile("out/src_Clip2.mp4", "keep me");
    SettingForm->chkOverwrite->setChecked(false);
    MainForm->rdbEqual->setChecked(true);
    MainForm->edtSectionQty->setText("3");
    MessageBoxSeam::QueueAnswer(TMessageAnswer::No);
    runJob();
    EXPECT_EQ(shownCaptions(), (QStringList{"Overwrite", "Completed"}));
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().first().text,
              "The output file is existent. Overwrite it?");
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().first().kind, TMessageKind::Question);
    const QStringList lines = loggedCommandLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains("src_Clip1.mp4"));
    EXPECT_TRUE(lines[1].contains("src_Clip3.mp4"));
    QFile kept(outputDir() + "src_Clip2.mp4");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep me");
}

// In single mode No ends the whole job: no encoder runs and no Completed box appears.
TEST_F(SplitJob, OverwriteNoEndsTheJobInSingleMode) {
    writeFile("out/src_Clip1.mp4", "keep me");
    SettingForm->chkOverwrite->setChecked(false);
    MessageBoxSeam::QueueAnswer(TMessageAnswer::No);
    runJob();
    EXPECT_EQ(shownCaptions(), QStringList{"Overwrite"});
    EXPECT_TRUE(loggedCommandLines().isEmpty());
    EXPECT_TRUE(MainForm->panProgress->isHidden());
    EXPECT_EQ(MainForm->JobState(), TJobState::Idle);
}

// With the option ticked no question is asked; untick it and answer Yes and the question comes
// first. The log is not cleared by MessageBoxSeam::Clear, so two runs give two lines.
TEST_F(SplitJob, OverwriteTickedOrYesGoesAhead) {
    writeFile("out/src_Clip1.mp4", "old");
    SettingForm->chkOverwrite->setChecked(true);
    runJob();
    EXPECT_EQ(shownCaptions(), QStringList{"Completed"});
    SettingForm->chkOverwrite->setChecked(false);
    MessageBoxSeam::Clear();
    MessageBoxSeam::QueueAnswer(TMessageAnswer::Yes);
    runJob();
    EXPECT_EQ(shownCaptions(), (QStringList{"Overwrite", "Completed"}));
    EXPECT_EQ(loggedCommandLines().size(), 2);
}

// The script prints a progress line ended by a carriage return, then the reason, then a blank
// line, and exits 1; the message must carry the reason, not the blank line or the progress text.
// In equal mode the second section is never started.
TEST_F(SplitJob, FailingEncoderStopsTheJobWithItsLastLine) {
    installEncoder("printf 'frame=1 time=1.0 x\\rError opening output file\\n\\n'; exit 1");
    MainForm->rdbEqual->setChecked(true);
    MainForm->edtSectionQty->setText("2");
    runJob();
    ASSERT_EQ(shownCaptions(), QStringList{"Splitting Failed"});
    const auto& box = MessageBoxSeam::ShownBoxes().first();
    EXPECT_EQ(box.text, "The encoder could not make src_Clip1.mp4.\nError opening output file");
    EXPECT_EQ(box.owner, MainForm);
    EXPECT_EQ(loggedCommandLines().size(), 1);
    EXPECT_TRUE(MainForm->panProgress->isHidden());
    EXPECT_EQ(MainForm->JobState(), TJobState::Idle);
}

// With wmaspi.dll gone from appDir the job shows a single reinstall box and never opens the
// progress panel.
TEST_F(SplitJob, MissingEncoderAsksForAReinstall) {
    QFile::remove(appDir() + "wmaspi.dll");
    runJob();
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1);
    EXPECT_TRUE(MessageBoxSeam::ShownBoxes().first().text.startsWith("Error. Please re-install "));
    EXPECT_TRUE(MainForm->panProgress->isHidden());
}

// The profile's Type is mp4, but the clip keeps the source's .mov.
TEST_F(SplitJob, LosslessProfileKeepsTheSourceContainer) {
    writeFile("Profiles/Settings of the source file..apf", "[Main]\nType=mp4\n");
    MainForm->cmbProfile->addItem("Settings of the source file.");
    MainForm->cmbProfile->setCurrentText("Settings of the source file.");
    runJob();
    EXPECT_EQ(loggedCommandLines().size(), 1);
    EXPECT_TRUE(QFile::exists(outputDir() + "src_Clip1.mov"));
    EXPECT_EQ(shownCaptions(), QStringList{"Completed"});
}

// The same script runs for both sections and prints a note between two times. The details must
// hold seven lines: a heading, one line per clip with its length and size, a blank line, a notes
// heading and one note per clip. The sizes are formatted with the system locale, as the job does,
// so the test holds under any locale.
TEST_F(SplitJob, CompletionDetailsListTheClipsAndTheirNotes) {
    installEncoder("printf 'time=5.00 \\nnote=Cut on the nearest key frames\\ntime=10.00 \\n'");
    MainForm->rdbEqual->setChecked(true);
    MainForm->edtSectionQty->setText("2");
    runJob();
    ASSERT_EQ(shownCaptions(), QStringList{"Completed"});
    const auto& box = MessageBoxSeam::ShownBoxes().first();
    EXPECT_EQ(box.text, "Splitting is completed successfully.");
    const QStringList lines = box.details.split('\n');
    ASSERT_EQ(lines.size(), 7) << box.details.toStdString();
    EXPECT_EQ(lines[0], "Clips made:");
    for (int i = 1; i <= 2; ++i) {
        const QString size = QLocale::system().formattedDataSize(
            QFileInfo(outputDir() + QString("src_Clip%1.mp4").arg(i)).size(), 1,
            QLocale::DataSizeTraditionalFormat);
        EXPECT_EQ(lines[i], QString("src_Clip%1.mp4, 5.0 s, ").arg(i) + size);
    }
    EXPECT_EQ(lines.mid(3),
              (QStringList{"", "Notes:", "src_Clip1.mp4: Cut on the nearest key frames",
                           "src_Clip2.mp4: Cut on the nearest key frames"}));
}

// What the encoder leaves and what the job makes of it. Every failure is a
// "Splitting Failed" box and no completion action runs, even with a
// countdown asked for.
struct TEncoderOutcome {
    const char* name;
    const char* body;  // the fake encoder's script after the clip is made
    const char* text;  // the message's text; empty for a success
};

void PrintTo(const TEncoderOutcome& outcome, std::ostream* os) {
    *os << outcome.name;
}

class SplitJobOutcome : public FakeEncoderFixture,
                        public ::testing::WithParamInterface<TEncoderOutcome> {};

// The turn-off option is ticked, so the test also proves a failure shows no countdown. Two
// sections are asked for, and only the first command may be logged.
TEST_P(SplitJobOutcome, FailsTheSectionInPlainWords) {
    const TEncoderOutcome& outcome = GetParam();
    installEncoder(outcome.body);
    SettingForm->chkTurnoff->setChecked(true);
    MainForm->rdbEqual->setChecked(true);
    MainForm->edtSectionQty->setText("2");
    runJob();
    ASSERT_EQ(shownCaptions(), QStringList{"Splitting Failed"});
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().first().text.toStdString(), outcome.text);
    EXPECT_EQ(loggedCommandLines().size(), 1) << "the job goes no further";
    EXPECT_TRUE(CountDownForm->isHidden());
    EXPECT_TRUE(MainForm->panProgress->isHidden());
    EXPECT_EQ(MainForm->JobState(), TJobState::Idle);
}

// ShortClip writes 2 s where the half of 10 s is 5 s; EmptyFile truncates the output to zero
// bytes; NoSound writes video only; FfmpegErrorLine leaves no clip but an error on stderr and
// exits 0; ProgressAfterTheReason must report the reason, not the later progress line;
// KilledEncoder makes the shell kill itself with signal 9.
const TEncoderOutcome kEncoderOutcomes[] = {
    {"ShortClip",
     "ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=25:duration=2 -f lavfi -i "
     "sine=sample_rate=8000:duration=2 -shortest -c:v mpeg4 \"$out\"",
     "src_Clip1.mp4 is not a complete clip.\nClip 1 is 2.0 s long, 5.0 s were asked: the source "
     "ended early or could not be read."},
    {"EmptyFile", ": > \"$out\"",
     "src_Clip1.mp4 is not a complete clip.\nClip 1 cannot be read: Invalid data found when "
     "processing input."},
    {"NoSound",
     "ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=25:duration=5 -c:v mpeg4 \"$out\"",
     "src_Clip1.mp4 is not a complete clip.\nClip 1 has no sound, though the source has it and "
     "the profile asks for it."},
    {"FfmpegErrorLine",
     "echo 'Error while decoding stream #0:0: Invalid data found when processing input' >&2",
     "src_Clip1.mp4 is not a complete clip.\nWhile clip 1 was made, ffmpeg reported: Error while "
     "decoding stream #0:0: Invalid data found when processing input"},
    {"ProgressAfterTheReason", "printf 'Error opening output file\\ntime=2.62 \\n'; exit 3",
     "The encoder could not make src_Clip1.mp4.\nError opening output file"},
    // The reason's "ä" comes in two reads, one byte in each.
    {"CharacterSplitBetweenReads",
     "printf 'Cannot write to K\\303'; sleep 0.3; printf '\\244se.mp4\\n'; exit 1",
     "The encoder could not make src_Clip1.mp4.\nCannot write to K\u00e4se.mp4"},
    {"KilledEncoder", "printf 'time=2.62 \\n'; kill -9 $$",
     "The encoder could not make src_Clip1.mp4.\nThe encoder was killed (signal 9, Killed)."},
};

INSTANTIATE_TEST_SUITE_P(Cases, SplitJobOutcome, ::testing::ValuesIn(kEncoderOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

// Quotes and blanks in the options are the encoder's options, never a
// change of the files it reads or writes.
TEST_F(SplitJob, OptionsCannotMoveTheSourceOrTheOutput) {
    // The fake encoder writes each argument it gets on its own line, then sleeps 0.5 s so the 20
    // ms watch can read the running job's command line.
    installEncoder("printf '%s\\n' \"$@\" > '" + appDir() + "argv.txt'; sleep 0.5");
    // The options are split on blanks only, with their quotes kept as plain characters, so the -y
    // and -i they hold stay separate arguments; the source still follows the first -i and the
    // output is still the last argument.
    const QString options = R"( -metadata title="x -y "/tmp/evil.mp4 -i "/etc/passwd)";
    QString commandLine;
    QTimer watch;
    // CurrentJob exists only while the job runs, so its command line is sampled by a timer.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (MainForm->CurrentJob) commandLine = MainForm->CurrentJob->CommandLine();
    });
    watch.start(20);
    RunSplitJobWithDuration(*MainForm, options, 60000);
    QFile argv(appDir() + "argv.txt");
    ASSERT_TRUE(argv.open(QIODevice::ReadOnly));
    const QStringList arguments = QString::fromUtf8(argv.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(arguments, (QStringList{"-y", "-i", appDir() + "src.mov", "-ss", "10.0", "-t", "10",
                                      "-metadata", "title=\"x", "-y", "\"/tmp/evil.mp4", "-i",
                                      "\"/etc/passwd", outputDir() + "src_Clip1.mp4"}));
    // The shown command line quotes the source and output paths but holds the options exactly as
    // typed.
    EXPECT_EQ(commandLine, " -y -i \"" + appDir() + "src.mov\" -ss 10.0 -t 10" + options + " \"" +
                               outputDir() + "src_Clip1.mp4\"");
}

TEST_F(SplitJob, SourceNameTooLongForItsClipsIsRefusedUpFront) {
    // 245 bytes of name: "_Clip1.mp4" takes the clip's name past 255.
    const QString name = QString(246, 'n') + ".mov";
    // 246 letters plus "_Clip1.mp4" make 256 bytes, one more than 255; with 245 they make exactly
    // 255 and the job goes ahead. The refusal comes before any encoder runs, so the file need not
    // be a real video.
    writeFile(name, "not really a video");
    MainForm->edtSource->setText(appDir() + name);
    runJob();
    ASSERT_EQ(shownCaptions(), QStringList{"Invalid File"});
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().first().text,
              "The name of the source file is too long: its clips would be named like " +
                  QString(246, 'n') +
                  "_Clip1.mp4, more than the 255 bytes a file name may hold here. Please rename "
                  "the source file.");
    EXPECT_EQ(MainForm->focusWidget(), MainForm->edtSource);
    EXPECT_TRUE(loggedCommandLines().isEmpty());
    // One byte less fits.
    MessageBoxSeam::Clear();
    const QString fits = QString(245, 'n') + ".mov";
    writeFile(fits, "not really a video");
    MainForm->edtSource->setText(appDir() + fits);
    runJob();
    EXPECT_EQ(shownCaptions(), QStringList{"Completed"});
}
