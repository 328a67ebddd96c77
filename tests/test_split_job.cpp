/*
 * Drives the split job on the main form against a fake encoder whose shell script body each test
 * can replace. MessageBoxSeam records every box shown and hands out queued answers, and
 * loggedCommandLines lists each encoder run; together they show what the job decided. The tests
 * cover input validation, section start times and lengths in equal mode, how progress output is
 * parsed, the overwrite prompt, encoder failure, a missing encoder and a lossless profile. Every
 * finished or refused job is expected to hide the progress panel.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

#include "app/Main.h"
#include "platform/seams/MessageBox.h"
#include "prefs/Settings.h"
#include "support/FakeEncoder.h"

namespace {

// Progress is written in separate chunks so that each one is read alone.
QString Chunks(const QStringList& chunks) {
    QString body;
    // Each chunk becomes one printf followed by a 0.3 s pause, so the job reads the chunks
    // separately; a chunk is placed inside single quotes and must not contain one.
    for (const QString& chunk : chunks) body += "printf '" + chunk + "'; sleep 0.3\n";
    return body;
}

}  // namespace

using SplitJob = FakeEncoderFixture;

// Each case starts from a valid form and breaks one thing, so exactly one Information box owned by
// MainForm must appear, with no job left running.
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
             f.edtStart->setText("00:00:00");
             f.edtEnd->setText("00:00:00");
         },
         "Please varify the End Time you selected.", "Invalid End Time", nullptr},
        {[&] { f.edtEnd->setText("00:00:10"); },
         "The End Time should be later than the Start Time.", "Invalid Time", nullptr},
        {[&] {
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
             // "Nope" has no profile file behind it, so the profile check fails even though the
             // combo shows the name.
             f.cmbProfile->addItem("Nope");
             f.cmbProfile->setCurrentText("Nope");
         },
         "Please select a valid output profile.", "Invalid Output Path", f.cmbProfile},
        {[&] { f.edtOutputDir->setText(appDir() + "nowhere/"); },
         "Please specify a valid output path.", "Invalid Output Path", f.edtOutputDir},
    };
    // Every field is set back before each change, so no case inherits the previous case's broken
    // value.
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
        // This is an ASSERT because first() below needs a non-empty list.
        ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1) << c.text;
        const auto& box = MessageBoxSeam::ShownBoxes().first();
        EXPECT_EQ(box.text.toStdString(), c.text);
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.owner, MainForm);
        EXPECT_EQ(box.kind, TMessageKind::Information);
        // A null focus means the case does not check where focus ends up.
        if (c.focus) {
            EXPECT_EQ(f.focusWidget(), c.focus) << c.text;
        }
        EXPECT_TRUE(f.panProgress->isHidden());
        EXPECT_EQ(f.JobState, 0);
    }
    // None of the cases reached the encoder.
    EXPECT_TRUE(loggedCommandLines().isEmpty());
}

TEST_F(SplitJob, EndBeyondTheDurationIsAccepted) {
    MainForm->edtEnd->setText("00:05:00");
    runJob(60000);
    EXPECT_EQ(shownCaptions(), QStringList{"Completed"});
    EXPECT_EQ(loggedCommandLines().size(), 1);
}

// Three sections over 10 to 20 s: the starts are rounded to 10.0, 13.333 and 16.667, and each
// length is the next start minus this one, so 3.333, 3.334 and 20 - 16.667 = 3.333.
TEST_F(SplitJob, EqualSectionsNamesAndCommandLines) {
    MainForm->rdbEqual->setChecked(true);
    MainForm->edtSectionQty->setText("3");
    runJob();
    const QStringList lines = loggedCommandLines();
    ASSERT_EQ(lines.size(), 3);
    const char* times[] = {"-ss 10.0 -t 3.333 ", "-ss 13.333 -t 3.334 ", "-ss 16.667 -t 3.333 "};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(lines[i].contains(times[i])) << lines[i].toStdString();
        EXPECT_TRUE(QFile::exists(outputDir() + QString("src_Clip%1.mp4").arg(i + 1)));
    }
    EXPECT_EQ(shownCaptions(), QStringList{"Completed"});
    EXPECT_TRUE(MainForm->panProgress->isHidden());
}

// The expected totals are (section + 0.5) / 4 as a percentage: 12.5, 37.5, 62.5 and 87.5. Halves
// go to the even number, giving 12, 38, 62 and 88.
TEST_F(SplitJob, TotalProgressOfFourSections) {
    // Each section is 2.5 s long; the encoder reports half of it.
    installEncoder(Chunks({"frame=1 time=1.25 bitrate=x"}));
    MainForm->rdbEqual->setChecked(true);
    MainForm->edtSectionQty->setText("4");
    QList<int> totals;
    QObject::connect(MainForm->pgbTotal, &QProgressBar::valueChanged,
                     [&](int value) { totals.append(value); });
    runJob();
    // valueChanged fires only when the value actually changes, so the list holds distinct steps.
    EXPECT_EQ(totals, (QList<int>{12, 38, 62, 88}));
    EXPECT_EQ(MainForm->labTotalProgress->text(), "88%");
}

// Against a 10 s section, only the first time= in a chunk counts (2.0 gives 20). Later values are
// taken only when they rise and stay below one billion: 1.0, 2.0, 1000000000 and abc are passed
// over, and 5.0 gives 50.
TEST_F(SplitJob, ProgressAcceptsOnlyRisingValuesBelowOneBillion) {
    // Single mode: the section is 10 s long.
    installEncoder(Chunks({"time=2.0 a time=9.0 b", "time=1.0 c", "time=2.0 d", "time=1000000000 e",
                           "time=5.0 f", "time=abc g"}));
    QList<int> currents;
    QObject::connect(MainForm->pgbCurrent, &QProgressBar::valueChanged,
                     [&](int value) { currents.append(value); });
    runJob();
    // The final 0 is the bar going back to zero after the run, while the label keeps its last
    // value.
    EXPECT_EQ(currents, (QList<int>{20, 50, 0}));
    EXPECT_EQ(MainForm->labCurProgress->text(), "50%");
    EXPECT_EQ(MainForm->labProcessing->text(), "Splitting: src.mov");
}

// A time past the section's end is held at 100%, for the current and the total progress alike.
TEST_F(SplitJob, ProgressBeyondTheSectionShowsAHundred) {
    installEncoder(Chunks({"time=15.0 x"}));
    runJob();
    EXPECT_EQ(MainForm->labCurProgress->text(), "100%");
    EXPECT_EQ(MainForm->labTotalProgress->text(), "100%");
}

// With overwrite unticked and the answer No, equal mode skips only the existing Clip2, runs Clip1
// and Clip3, and leaves Clip2's content untouched.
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

// In single mode the same No ends the whole job: nothing runs and no Completed box is shown.
TEST_F(SplitJob, OverwriteNoEndsTheJobInSingleMode) {
    writeFile("out/src_Clip1.mp4", "keep me");
    SettingForm->chkOverwrite->setChecked(false);
    MessageBoxSeam::QueueAnswer(TMessageAnswer::No);
    runJob();
    EXPECT_EQ(shownCaptions(), QStringList{"Overwrite"});
    EXPECT_TRUE(loggedCommandLines().isEmpty());
    EXPECT_TRUE(MainForm->panProgress->isHidden());
    EXPECT_EQ(MainForm->JobState, 0);
}

// With the box ticked there is no prompt. With it unticked, Yes goes ahead, and the log then holds
// both runs, since MessageBoxSeam::Clear leaves it alone.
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

// The script prints a progress line ended by a carriage return, an error line and a blank line,
// then exits 1. The box shows the last non-empty line after the clip's name, and the second
// section is never started.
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
    EXPECT_EQ(MainForm->JobState, 0);
}

// Deleting the file at the encoder path makes the job stop at a single box before anything runs.
TEST_F(SplitJob, MissingEncoderAsksForAReinstall) {
    QFile::remove(appDir() + "wmaspi.dll");
    runJob();
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1);
    EXPECT_TRUE(MessageBoxSeam::ShownBoxes().first().text.startsWith("Error. Please re-install "));
    EXPECT_TRUE(MainForm->panProgress->isHidden());
}

// The profile's file name ends in "..apf", so its name keeps a trailing dot. Although the profile
// says mp4, the output keeps the source's .mov extension.
TEST_F(SplitJob, LosslessProfileKeepsTheSourceContainer) {
    writeFile("Profiles/Settings of the source file..apf", "[Main]\nType=mp4\n");
    MainForm->cmbProfile->addItem("Settings of the source file.");
    MainForm->cmbProfile->setCurrentText("Settings of the source file.");
    runJob();
    EXPECT_EQ(loggedCommandLines().size(), 1);
    EXPECT_TRUE(QFile::exists(outputDir() + "src_Clip1.mov"));
    EXPECT_EQ(shownCaptions(), QStringList{"Completed"});
}
