/*
 * Checks that the newer container types are accepted: each extension must be in
 * SupportedExtensions and in the open dialog's filter, and a 3 s clip of that type, made by ffmpeg
 * from a test pattern and a tone, must open when dropped with no box and its length shown.
 * MakeTypedClip appends each case's codec options to the shared inputs and hands them to
 * SharedMedia. The last test cuts a Matroska clip with the lossless profile and expects the clip
 * to stay .mkv although the profile's Type is mp4.
 */
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <ostream>

#include "app/Main.h"
#include "platform/media/FilterGraph.h"
#include "platform/seams/MessageBox.h"
#include "profiles/OutputSettings.h"
#include "split/SplitJob.h"
#include "support/AppFixture.h"
#include "support/Media.h"
#include "support/RealEncoder.h"

// The video types people have today, beyond the eight of old: each opens
// when dropped, with its length shown.
namespace {

struct TypeCase {
    const char* extension;
    QStringList codecs;  // how ffmpeg makes a file of this type
};

// Names a case by its extension in googletest output.
void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << c.extension;
}

QString MakeTypedClip(const TypeCase& c) {
    // Both inputs last 3 s; -shortest ends the file with the shorter of them.
    return SharedMedia("clip" + QString(c.extension),
                       QStringList{"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=3",
                                   "-f", "lavfi", "-i", "sine=frequency=440:duration=3",
                                   "-shortest"} +
                           c.codecs);
}

class NewSourceTypes : public AppFixture, public ::testing::WithParamInterface<TypeCase> {};

}  // namespace

TEST_P(NewSourceTypes, OpenWhenDropped) {
    createWindows();
    EXPECT_TRUE(MainForm->SupportedExtensions.contains(GetParam().extension));
    // Each pattern must be followed by ";" in the filter text, so a longer extension starting with
    // the same letters does not count as a match.
    EXPECT_TRUE(MainForm->OpenDialog1.Filter.contains(QString("*") + GetParam().extension + ";"));
    const QString clip = MakeTypedClip(GetParam());
    MainForm->DropFiles({clip});
    EXPECT_TRUE(MessageBoxSeam::ShownBoxes().isEmpty())
        << MessageBoxSeam::ShownBoxes().value(0).text.toStdString();
    EXPECT_EQ(MainForm->edtSource->text(), clip);
    EXPECT_EQ(MainForm->labRight->text(), "00:00:03");
    // A 3 s clip must report more than 2900, just under the 3000 a duration in milliseconds would
    // give.
    EXPECT_GT(MainForm->FilterGraph->Duration(), 2900);
}

INSTANTIATE_TEST_SUITE_P(
    SourceTypes, NewSourceTypes,
    ::testing::Values(
        TypeCase{".mkv", {"-c:v", "libx264", "-c:a", "aac"}},
        TypeCase{".webm", {"-c:v", "libvpx", "-deadline", "realtime", "-c:a", "libopus"}},
        TypeCase{".m4v", {"-c:v", "libx264", "-c:a", "aac", "-f", "mp4"}},
        TypeCase{".ts", {"-c:v", "libx264", "-c:a", "aac"}},
        TypeCase{".m2ts", {"-c:v", "libx264", "-c:a", "aac", "-f", "mpegts"}},
        TypeCase{".mts", {"-c:v", "libx264", "-c:a", "aac", "-f", "mpegts"}},
        TypeCase{".3gp", {"-c:v", "libx264", "-c:a", "aac"}},
        TypeCase{".flv", {"-c:v", "flv", "-c:a", "libmp3lame"}},
        TypeCase{".ogv", {"-c:v", "libtheora", "-c:a", "libvorbis"}}),
    [](const ::testing::TestParamInfo<TypeCase>& info) {
        // Skips the leading dot so instances are named mkv, webm and so on, since googletest names
        // allow only letters, digits and underscores.
        return std::string(info.param.extension + 1);
    });

TEST_F(RealEncoderFixture, LosslessCutKeepsMatroskaAsMatroska) {
    writeFile("Profiles/Settings of the source file..apf", "[Main]\nType=mp4\n");
    MainForm->cmbProfile->addItem(LosslessProfileName);
    MainForm->cmbProfile->setCurrentText(LosslessProfileName);
    split(MakeClip(6, ".mkv"), "00:00:01", "00:00:04.5", 1);
    ASSERT_FALSE(MessageBoxSeam::ShownBoxes().isEmpty());
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().last().caption, "Completed");
    EXPECT_NEAR(ProbeDuration(output("clip_6_Clip1.mkv")), 3.5, 0.1);
    EXPECT_FALSE(QFile::exists(output("clip_6_Clip1.mp4")));
}
