#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "app/Main.h"
#include "platform/seams/MessageBox.h"
#include "profiles/OptionAssembly.h"
#include "profiles/OutputSettings.h"
#include "split/SplitJob.h"
#include "support/Media.h"
#include "support/Processes.h"
#include "support/RealEncoder.h"
#include "support/ScopedLocale.h"

namespace {

// The locale the encoder starts with, for one test.
class ScopedChildLocale final {
public:
    explicit ScopedChildLocale(const QByteArray& locale) : saved_(qgetenv("LC_ALL")) {
        qputenv("LC_ALL", locale);
    }
    ~ScopedChildLocale() { qputenv("LC_ALL", saved_); }
    ScopedChildLocale(const ScopedChildLocale&) = delete;
    ScopedChildLocale& operator=(const ScopedChildLocale&) = delete;

private:
    QByteArray saved_;
};

}  // namespace

class RealEncoder : public RealEncoderFixture {
protected:
    // 00:00:10 to 00:00:20 of a 30 s clip in three sections of equal length.
    void ExpectThreeEqualSections(const QString& clip) {
        split(clip, "00:00:10", "00:00:20", 3);
        EXPECT_EQ(MessageBoxSeam::ShownBoxes().last().caption, "Completed");
        for (int i = 1; i <= 3; ++i)
            EXPECT_NEAR(ProbeDuration(output(QString("clip_30_Clip%1.mp4").arg(i))), 10.0 / 3, 0.08)
                << i;
    }
};

TEST_F(RealEncoder, SingleAndEqualSectionsNamesAndDurations) {
    const QString clip = MakeClip(30);
    split(clip, "00:00:10", "00:00:20", 1);
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1);
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().last().caption, "Completed");
    EXPECT_NEAR(ProbeDuration(output("clip_30_Clip1.mp4")), 10.0, 0.04);
    QFile::remove(output("clip_30_Clip1.mp4"));
    ExpectThreeEqualSections(clip);
}

// The sections' command lines tile the range exactly (see SplitUnits); the
// encoder still keeps one frame too many at some seams (252 frames against
// 250), so this waits for its cut to follow -ss and -t frame by frame.
TEST_F(RealEncoder, EqualSectionsHoldEveryFrameOnce) {
    const QString clip = MakeClip(30);
    split(clip, "00:00:10", "00:00:20", 1);
    const int singleFrames = DecodedFrames(output("clip_30_Clip1.mp4"));
    QFile::remove(output("clip_30_Clip1.mp4"));
    split(clip, "00:00:10", "00:00:20", 3);
    int frames = 0;
    for (int i = 1; i <= 3; ++i)
        frames += DecodedFrames(output(QString("clip_30_Clip%1.mp4").arg(i)));
    EXPECT_EQ(singleFrames, 250);
    EXPECT_EQ(frames, singleFrames);
}

// A German user's marks reach the encoder with a decimal comma, which the
// encoder, started in the same locale, reads as the same times.
TEST_F(RealEncoder, GermanDecimalCommasCutTheSameTimes) {
    const ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    const ScopedChildLocale childLocale("de_DE.UTF-8");
    const QString clip = MakeClip(30);
    split(clip, "00:00:10,5", "00:00:12", 1);
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1);
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().last().caption, "Completed")
        << MessageBoxSeam::ShownBoxes().last().text.toStdString();
    EXPECT_NEAR(ProbeDuration(output("clip_30_Clip1.mp4")), 1.5, 0.04);
    QFile::remove(output("clip_30_Clip1.mp4"));
    ExpectThreeEqualSections(clip);
}

TEST_F(RealEncoder, FileNameWithBlanksAndAQuote) {
    const QString source = appDir() + "my \"trip\" clip.mp4";
    ASSERT_TRUE(QFile::copy(MakeClip(6), source));
    split(source, "00:00:01", "00:00:04", 1);
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().last().caption, "Completed");
    EXPECT_NEAR(ProbeDuration(output("my \"trip\" clip_Clip1.mp4")), 3.0, 0.1);
}

TEST_F(RealEncoder, LosslessProfileKeepsTheSourceContainer) {
    writeFile("Profiles/Settings of the source file..apf", "[Main]\nType=mp4\n");
    MainForm->cmbProfile->addItem(LosslessProfileName);
    MainForm->cmbProfile->setCurrentText(LosslessProfileName);
    split(MakeClip(6, ".avi"), "00:00:01", "00:00:04", 1);
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().last().caption, "Completed");
    EXPECT_GT(ProbeDuration(output("clip_6_Clip1.avi")), 2.0);
}

struct LosslessCopyCase {
    const char* name;
    const char* extension;  // the source's
};

void PrintTo(const LosslessCopyCase& c, std::ostream* os) {
    *os << c.name;
}

class RealEncoderLosslessCopy : public RealEncoderFixture,
                                public ::testing::WithParamInterface<LosslessCopyCase> {};

// A copy of the shipped lossless profile under a name of its own copies the
// streams into the source's container, as the original does: its Type
// (mp4) would refuse AVI streams or turn a Matroska file into MP4.
TEST_P(RealEncoderLosslessCopy, KeepsTheSourceContainer) {
    const QString copy = appDir() + "Profiles/My lossless.apf";
    ASSERT_TRUE(QFile::copy(
        QStringLiteral(VANTREL_SOURCE_DIR "/data/Profiles/Settings of the source file..apf"),
        copy));
    MainForm->cmbProfile->addItem("My lossless");
    MainForm->cmbProfile->setCurrentText("My lossless");
    opSettingForm->LoadProfile(copy);
    QString options;
    BuildEncoderOptions(copy, opSettingForm->Profile(), options);
    const QString source = MakeClip(6, GetParam().extension);
    split(source, "00:00:01", "00:00:04", 1, options);
    ASSERT_FALSE(MessageBoxSeam::ShownBoxes().isEmpty());
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().last().caption, "Completed")
        << MessageBoxSeam::ShownBoxes().last().text.toStdString();
    const QString clip = output(QString("clip_6_Clip1") + GetParam().extension);
    EXPECT_GT(ProbeDuration(clip), 2.0) << clip.toStdString();
    EXPECT_FALSE(QFile::exists(output("clip_6_Clip1.mp4")));
}

INSTANTIATE_TEST_SUITE_P(, RealEncoderLosslessCopy,
                         ::testing::Values(LosslessCopyCase{"Matroska", ".mkv"},
                                           LosslessCopyCase{"Avi", ".avi"}),
                         [](const ::testing::TestParamInfo<LosslessCopyCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(RealEncoder, CancelLeavesNoEncoderAndNoFfmpeg) {
    const QString clip = MakeClip(120);
    QTimer::singleShot(1500, [] {
        MessageBoxSeam::QueueAnswer(TMessageAnswer::Yes);
        MainForm->imgCancelClick();
    });
    split(clip, "00:00:00", "00:02:00", 1);
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1);
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().first().caption, "Query");
    EXPECT_EQ(MainForm->JobState(), TJobState::Idle);
    // The encoder finishes its file after the window has gone idle.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !AnyProcessMentions(appDir() + "out/"); }, 10000));
}
