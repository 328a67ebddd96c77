/*
 * Runs every shipped output profile end to end and checks the profile catalogue. For each profile
 * the shipped data is installed and the windows are created; the profile is loaded into the
 * output-settings window, and BuildEncoderOptions turns it into an option string. ffmpeg then
 * encodes a generated clip with those options, and ffprobe reports the container and stream codecs
 * for comparison with the table. A second test checks that the profile combo lists exactly the
 * table's names, in the table's order.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QRegularExpression>

#include "app/Main.h"
#include "profiles/OptionAssembly.h"
#include "support/Media.h"
#include "test_profile_fixture.h"

namespace {

// Expected result for one shipped profile, where name is the profile and combo text, and codecs is
// the space-separated list ffprobe prints.
struct Shipped {
    const char* name;
    const char* format;  // ffprobe's format_name
    const char* codecs;  // ffprobe's codec names, stream by stream
};

// The order matters: OrderAndTheDefault compares the combo's items with this table entry by entry
// and expects the MP4 H.264 profile at index 4.
const Shipped kShipped[] = {
    {"Audio only MP3", "mp3", "mp3"},
    {"AVI MPEG-4 + MP3", "avi", "mpeg4 mp3"},
    {"MKV H.264 + AAC", "matroska,webm", "h264 aac"},
    {"MOV H.264 + AAC", "mov,mp4,m4a,3gp,3g2,mj2", "h264 aac"},
    {"MP4 H.264 + AAC", "mov,mp4,m4a,3gp,3g2,mj2", "h264 aac"},
    {"MP4 H.265 + AAC", "mov,mp4,m4a,3gp,3g2,mj2", "hevc aac"},
    {"MPEG-2 for DVD players", "mpeg", "mpeg2video mp2"},
    {"Settings of the source file.", "mov,mp4,m4a,3gp,3g2,mj2", "h264 aac"},
    {"WebM VP9 + Opus", "matroska,webm", "vp9 opus"},
    {"WMV wmv2 + wmav2", "asf", "wmv2 wmav2"},
};

// ffprobe prints bare values, one per line; simplified() joins the lines with single spaces, so a
// two-stream file compares as "h264 aac".
QString Probe(const QString& file, const QString& entries) {
    QString out;
    RunProgram("ffprobe",
               {"-v", "error", "-show_entries", entries, "-of",
                "default=noprint_wrappers=1:nokey=1", file},
               &out);
    return out.simplified();
}

}  // namespace

class ShippedProfiles : public ProfileFixture, public ::testing::WithParamInterface<Shipped> {};

// Loaded as the main window loads it, assembled as a job assembles it and
// run through ffmpeg as the encoder runs it.
TEST_P(ShippedProfiles, Encodes) {
    installShippedData();
    createWindows();
    const QString path = ProfileFilePath(GetParam().name);
    ASSERT_TRUE(ProfileExists(path));
    opSettingForm->LoadProfile(path);
    QString options;
    BuildEncoderOptions(path, options);
    const QString out = appDir() + "out" + OutputExtension;
    // The options string is cut at spaces with empty pieces dropped, so each word becomes one
    // ffmpeg argument, placed after the input and before the output file.
    const QStringList args = QStringList({"-v", "error", "-y", "-i", MakeClip(2)}) +
                             options.split(' ', Qt::SkipEmptyParts) + QStringList(out);
    ASSERT_EQ(RunProgram("ffmpeg", args), 0) << options.toStdString();
    EXPECT_EQ(Probe(out, "format=format_name"), GetParam().format) << options.toStdString();
    EXPECT_EQ(Probe(out, "stream=codec_name"), GetParam().codecs) << options.toStdString();
    EXPECT_GT(ProbeDuration(out), 1.5);
}

// Test names replace every character outside A-Z, a-z and 0-9 with an underscore, so "MP4 H.264 +
// AAC" becomes "MP4_H_264___AAC".
INSTANTIATE_TEST_SUITE_P(, ShippedProfiles, ::testing::ValuesIn(kShipped), [](const auto& info) {
    return QString(info.param.name).replace(QRegularExpression("[^A-Za-z0-9]"), "_").toStdString();
});

using ShippedCatalogue = ProfileFixture;

TEST_F(ShippedCatalogue, OrderAndTheDefault) {
    installShippedData();
    createWindows();
    QStringList names;
    for (int i = 0; i < MainForm->cmbProfile->count(); ++i)
        names.append(MainForm->cmbProfile->itemText(i));
    QStringList expected;
    for (const Shipped& s : kShipped) expected.append(s.name);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(names.value(4), "MP4 H.264 + AAC");
}
