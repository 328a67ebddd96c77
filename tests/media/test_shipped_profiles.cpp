/*
 * Checks the profiles shipped in data/Profiles, with kShipped as the table all three tests read.
 * Each profile is loaded by the settings form, assembled into encoder options as a job does, and
 * used to encode a 2-second generated clip. ffprobe must then report the listed container and
 * codecs. The main window must list the profiles in kShipped's order. Each profile file's rows
 * must keep the structural rules the program relies on.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QRegularExpression>

#include "app/Main.h"
#include "platform/logic/IniFile.h"
#include "platform/system/FileHelpers.h"
#include "profiles/OptionAssembly.h"
#include "support/Media.h"
#include "support/ProfileFixture.h"

namespace {

struct Shipped {
    const char* name;
    // Compared verbatim, including the comma-joined aliases ffprobe prints for some containers.
    const char* format;  // ffprobe's format_name
    // Space-separated, in stream order, matching Probe's joined output.
    const char* codecs;  // ffprobe's codec names, stream by stream
};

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

void PrintTo(const Shipped& shipped, std::ostream* os) {
    *os << shipped.name;
}

// Prints bare values one per line; simplified() joins them with single spaces, so two streams read
// as "h264 aac".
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
// run through the encoder, which takes out the options that are its own.
TEST_P(ShippedProfiles, Encodes) {
    installShippedData();
    createWindows();
    const QString path = ProfileFilePath(GetParam().name);
    ASSERT_TRUE(SourceExists(path));
    opSettingForm->LoadProfile(path);
    QString options;
    // Assembles the options from the file path and the form's loaded profile, the same way a job
    // does.
    BuildEncoderOptions(path, opSettingForm->Profile(), options);
    const QString out = appDir() + "out" + OutputExtension;
    // Covers the whole 2-second clip. Profile options follow the input and cutting arguments, and
    // the output path comes last, with its extension taken from OutputExtension.
    const QStringList args = QStringList({"-y", "-i", MakeClip(2), "-ss", "0", "-t", "2"}) +
                             options.split(' ', Qt::SkipEmptyParts) + QStringList(out);
    ASSERT_EQ(RunProgram(VANTREL_APP_DIR "/wmaspi.dll", args), 0) << options.toStdString();
    EXPECT_EQ(Probe(out, "format=format_name"), GetParam().format) << options.toStdString();
    EXPECT_EQ(Probe(out, "stream=codec_name"), GetParam().codecs) << options.toStdString();
    // The output must hold most of the 2-second clip, not just a header.
    EXPECT_GT(ProbeDuration(out), 1.5);
}

INSTANTIATE_TEST_SUITE_P(, ShippedProfiles, ::testing::ValuesIn(kShipped), [](const auto& info) {
    // Every non-alphanumeric character becomes "_", so "MP4 H.264 + AAC" is named MP4_H_264___AAC.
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
    // The profile at index 4 must be the MP4 H.264 + AAC entry.
    EXPECT_EQ(names.value(4), "MP4 H.264 + AAC");
}

// The rules every profile the program writes keeps, checked on the files
// themselves.
TEST(ShippedProfileRules, RowsAreSound) {
    for (const Shipped& s : kShipped) {
        const TIniFile profile(QStringLiteral(VANTREL_SOURCE_DIR "/data/Profiles/") + s.name +
                               ".apf");
        // Para counts the rows. Rows are keyed "0" to Para − 1 under Main, each value naming its
        // own section. A missing count reads as 0 and fails.
        const qint32 count = profile.ReadInteger("Main", "Para", 0);
        ASSERT_GT(count, 0) << s.name;
        QStringList names;
        for (qint32 i = 0; i < count; ++i) {
            const QString row = profile.ReadString("Main", QString::number(i), QString());
            const std::string where = std::string(s.name) + " / " + row.toStdString();
            // Row names must be unique, ignoring case.
            EXPECT_FALSE(names.contains(row, Qt::CaseInsensitive)) << where;
            names.append(row);
            EXPECT_TRUE(profile.SectionExists(row)) << where;
            const qint32 sort = profile.ReadInteger(row, "Sort", -1);
            // A missing Sort reads as -1 and fails the 1..3 range.
            EXPECT_TRUE(sort >= 1 && sort <= 3) << where;
            EXPECT_FALSE(profile.ReadString(row, "cmd", QString()).isEmpty()) << where;
            // List defaults to true; a row with List=false skips the caption checks.
            if (!profile.ReadBool(row, "List", true)) continue;
            const QStringList captions = SplitCommaList(profile.ReadString(row, "Caption", ""));
            const QStringList values = SplitCommaList(profile.ReadString(row, "Value", ""));
            const qint32 index = profile.ReadInteger(row, "Index", 0);
            EXPECT_FALSE(captions.isEmpty()) << where;
            EXPECT_EQ(values.size(), captions.size()) << where;
            // Index must select an existing caption, so it must be at least 0 and below the
            // caption count.
            EXPECT_TRUE(index >= 0 && index < captions.size()) << where;
        }
        // A profile counts as video when it lists two codecs, except the source-settings profile;
        // the MP3-only profile is excluded by its single codec.
        const bool video =
            QString(s.codecs).contains(' ') && QString(s.name) != "Settings of the source file.";
        if (!video) continue;
        ASSERT_TRUE(names.contains("Video Size")) << s.name;
        EXPECT_EQ(profile.ReadInteger("Video Size", "Sort", -1), 1) << s.name;
        const QStringList captions =
            SplitCommaList(profile.ReadString("Video Size", "Caption", ""));
        const QStringList values = SplitCommaList(profile.ReadString("Video Size", "Value", ""));
        for (const char* caption : {"Original Size", "Custom Size"}) {
            const int at = captions.indexOf(caption);
            ASSERT_GE(at, 0) << s.name << " " << caption;
            // Defaulting to "x" makes a missing value fail rather than pass as empty.
            EXPECT_EQ(values.value(at, "x"), "") << s.name << " " << caption;
        }
        EXPECT_EQ(profile.ReadInteger("Video Size", "Index", -1), 0) << s.name;
    }
}
