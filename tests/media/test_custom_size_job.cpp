/*
 * Runs a split with the shipped H.264 profile and the real encoder, after a custom frame size has
 * been picked in the profile editor. CustomSizeJob installs data, copies the built encoder and
 * picks the profile. chooseCustomSize then drives the editor grid into the size window, and split
 * builds the options and runs a section from 1 to 3 s. One test checks that the size reaches the
 * clips; the parameterized one checks that unusable sizes fail with ffmpeg's own reason.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/Main.h"
#include "platform/logic/IniFile.h"
#include "platform/seams/MessageBox.h"
#include "platform/widgets/ValueListEditor.h"
#include "profiles/CustomSize.h"
#include "profiles/OptionAssembly.h"
#include "profiles/OutputSettings.h"
#include "split/SplitJob.h"
#include "support/AppFixture.h"
#include "support/BuiltEncoder.h"
#include "support/Media.h"

namespace {

QString FrameSize(const QString& file) {
    QString out;
    // ffprobe prints the first video stream's size as WIDTHxHEIGHT, e.g. 352x288: csv with p=0
    // drops the section name, and s=x sets the separator.
    RunProgram("ffprobe",
               {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=width,height",
                "-of", "csv=p=0:s=x", file},
               &out);
    return out.trimmed();
}

}  // namespace

// A custom frame size chosen in the editor, through the real encoder and
// the shipped H.264 profile.
class CustomSizeJob : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        installShippedData();
        ASSERT_TRUE(CopyBuiltEncoder(appDir())) << "the encoder is not built";
        QDir().mkpath(appDir() + "out");
        createWindows();
        MainForm->show();
        const int h264 = MainForm->cmbProfile->findText("MP4 H.264 + AAC");
        ASSERT_GE(h264, 0);
        MainForm->cmbProfile->setCurrentIndex(h264);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // signal is emitted here to run the app's handling of a picked profile.
        emit MainForm->cmbProfile->activated(h264);
        MainForm->edtOutputDir->setText(appDir() + "out/");
        profile = ProfileFilePath("MP4 H.264 + AAC");
    }

    // Detail, the cursor on "Video Size", "Custom Size" picked, the size typed.
    void chooseCustomSize(const QString& width, const QString& height) {
        MainForm->BitBtn1->click();
        TValueListEditor* grid = opSettingForm->vleVideo;
        const int row = grid->FindRow("Video Size");
        // Setting the value to Custom Size must open the size window, and the next line checks for
        // it; without that window the typed size has nowhere to go.
        grid->setCurrentCell(row, 1);
        grid->SetValue(row, "Custom Size");
        ASSERT_TRUE(SizeForm->isVisible());
        SizeForm->edtWidth->setText(width);
        SizeForm->edtHeight->setText(height);
        SizeForm->btnOK->click();
    }

    void split(const QString& source) {
        MainForm->edtSource->setText(source);
        MainForm->edtStart->setText("00:00:01");
        MainForm->edtEnd->setText("00:00:03");
        MainForm->rdbStartEnd->setChecked(true);
        QString options;
        // The options come from the profile file together with the editor's current state, so a
        // size that was chosen but never saved still reaches the encoder.
        BuildEncoderOptions(profile, opSettingForm->Profile(), options);
        RunSplitJobWithDuration(*MainForm, options, qint32(ProbeDuration(source) * 1000));
    }

    QString profile;
};

TEST_F(CustomSizeJob, ClipsTakeTheSizeWhileTheFileKeepsOriginalSize) {
    chooseCustomSize("352", "288");
    opSettingForm->Button1->click();  // OK saves
    // The file stores index 0 under Video Size, yet the clip comes out at the typed 352x288. The
    // size reaches the encoder through the editor's state.
    EXPECT_EQ(TIniFile(profile).ReadInteger("Video Size", "Index", -1), 0);
    split(MakeClip(4));
    ASSERT_FALSE(MessageBoxSeam::ShownBoxes().isEmpty());
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().last().caption, "Completed");
    EXPECT_EQ(FrameSize(appDir() + "out/clip_4_Clip1.mp4"), "352x288");
}

struct UnusableSize {
    const char* name;
    const char* width;
    const char* height;
    const char* ffmpegLine;
};

// Prints a case by its name in googletest output.
void PrintTo(const UnusableSize& s, std::ostream* os) {
    *os << s.name;
}

class CustomSizeJobFailure : public CustomSizeJob,
                             public ::testing::WithParamInterface<UnusableSize> {};

// Stored as typed, such a size fails the job; the message names ffmpeg's
// own reason, not a line of chatter before it.
TEST_P(CustomSizeJobFailure, MessageNamesFfmpegsReason) {
    chooseCustomSize(GetParam().width, GetParam().height);
    split(MakeClip(4));
    ASSERT_FALSE(MessageBoxSeam::ShownBoxes().isEmpty());
    const MessageBoxSeam::Shown box = MessageBoxSeam::ShownBoxes().last();
    EXPECT_EQ(box.caption, "Splitting Failed");
    // Lines may come before it, but ffmpeg's reason must be the last text in the box.
    EXPECT_TRUE(box.text.endsWith(GetParam().ffmpegLine)) << box.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, CustomSizeJobFailure,
    ::testing::Values(UnusableSize{"OddWidth", "353", "288", "width not divisible by 2 (353x288)"},
                      UnusableSize{"Zero", "0", "0", "Invalid frame size: 0x0."},
                      UnusableSize{"Negative", "-5", "0", "Invalid frame size: -5x0."}),
    [](const ::testing::TestParamInfo<UnusableSize>& info) {
        // Test names are the case names, e.g.
        // Table/CustomSizeJobFailure.MessageNamesFfmpegsReason/OddWidth.
        return std::string(info.param.name);
    });
