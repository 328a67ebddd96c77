// The profile as a plain value: read, assembled and judged without any
// window.

#include <gtest/gtest.h>

#include <QFile>

#include "platform/system/AppGlobals.h"
#include "platform/logic/IniFile.h"
#include "profiles/CurrentProfile.h"
#include "profiles/OptionAssembly.h"
#include "profiles/OptionRows.h"
#include "support/ProfileFixture.h"

namespace {

// "name group kind shown cmd", kind being "choice", "fixed" or "text".
QStringList Describe(const TProfile& profile) {
    QStringList rows;
    for (const TProfileRow& row : profile.rows) {
        // A row with a list is a choice; otherwise IsFixed decides between fixed and text.
        const QString kind = row.list ? "choice" : row.IsFixed() ? "fixed" : "text";
        rows.append(QString("%1 %2 %3 %4 %5")
                        .arg(row.name)
                        .arg(int(row.group))
                        .arg(kind, row.shown, row.cmd));
    }
    return rows;
}

}  // namespace

// Profiles named through ProfileFilePath, in the test's own folder.
class ProfileValue : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // SettingsDir is a global, so each test points it at its own folder once the base SetUp
        // has run.
        SettingsDir = appDir();
    }
};

TEST_F(ProfileValue, ReadGivesRowsInFileOrderWithWhatLoadingShows) {
    // The result is empty when the file does not exist, as the last check shows.
    const std::optional<TProfile> profile = ReadProfile(writeProfile("example", kExampleProfile));
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->type, "mp4");
    EXPECT_EQ(
        Describe(*profile),
        QStringList({"Video Codec 1 fixed MPEG-4 -vcodec", "Video Size 1 choice Original Size -s",
                     "Bit Rate 1 text 800k -b", "Channels 2 choice Stereo -ac",
                     "Disable Audio 2 choice No -an", "Deinterlace 3 choice Yes -deinterlace"}));
    const TProfileRow& size = profile->rows[1];
    EXPECT_EQ(size.captions, QStringList({"Original Size", "320x240", "640x480", "Custom Size"}));
    // Captions without a value of their own, such as "Original Size" and "Custom Size", hold an
    // empty value.
    EXPECT_EQ(size.values, QStringList({"", "320x240", "640x480", ""}));
    // The fixed row shows "MPEG-4" but sends "mpeg4".
    EXPECT_EQ(profile->rows[0].value, "mpeg4");
    EXPECT_FALSE(ReadProfile(profilePath("gone")));
}

TEST_F(ProfileValue, IndexFollowsTheShownCaption) {
    TProfile profile = *ReadProfile(writeProfile("example", kExampleProfile));
    // Row names match regardless of case, but only within the given group.
    TProfileRow* size = profile.Find(TRowGroup::Video, "VIDEO size");
    ASSERT_TRUE(size);
    EXPECT_EQ(size->Index(), 0);
    // Captions match regardless of case too; a caption that is not in the list gives -1.
    profile.SetShown(TRowGroup::Video, "video size", "640X480");
    EXPECT_EQ(size->Index(), 2);
    profile.SetShown(TRowGroup::Video, "Video Size", "352x288");
    EXPECT_EQ(size->Index(), -1);
    // Another group's row of that name is another row.
    EXPECT_FALSE(profile.Find(TRowGroup::Audio, "Video Size"));
    // Setting a row that does not exist in the group does nothing.
    profile.SetShown(TRowGroup::Audio, "Video Size", "ignored");
    EXPECT_EQ(profile.Shown(TRowGroup::Audio, "Video Size"), "");
}

// The row list and the switches come from one profile, the values from the
// current one: rows it does not hold send their fixed value or nothing.
TEST_F(ProfileValue, AssemblyTakesValuesFromTheCurrentProfile) {
    const TProfile example = *ReadProfile(writeProfile("example", kExampleProfile));
    // Empty values send nothing, so "Original Size" and "No" drop -s and -an; the initial
    // profile's empty text rows leave only the fixed codec.
    EXPECT_EQ(AssembleOptions(example, example), " -vcodec mpeg4 -b 800k -ac 2 -deinterlace ");
    EXPECT_EQ(AssembleOptions(example, InitialProfile()), " -vcodec mpeg4");
    TProfile current = example;
    current.SetShown(TRowGroup::Video, "Video Size", "352x288");
    current.SetShown(TRowGroup::Audio, "Channels", "mono");
    current.SetShown(TRowGroup::Video, "Video Codec", "shown only");
    QString options = "-x";
    // Options are appended to the existing text; free text "352x288" is sent as typed, "mono" maps
    // to its caption's value 1, and the fixed row ignores its shown text.
    BuildEncoderOptions(profilePath("example"), current, options);
    EXPECT_EQ(options, "-x -vcodec mpeg4 -s 352x288 -b 800k -ac 1 -deinterlace ");
    // A single row's switch, found regardless of case; a name from the wrong group gives an empty
    // string.
    EXPECT_EQ(RowEncoderOptions(profilePath("example"), current, TRowGroup::Audio, "CHANNELS"),
              " -ac 1");
    EXPECT_EQ(RowEncoderOptions(profilePath("example"), current, TRowGroup::Video, "Channels"), "");
}

TEST_F(ProfileValue, InitialProfileHoldsEmptyTextRows) {
    const TProfile initial = InitialProfile();
    ASSERT_EQ(initial.rows.size(), 14u);
    for (const TProfileRow& row : initial.rows) {
        EXPECT_TRUE(row.IsText()) << row.name.toStdString();
        EXPECT_EQ(row.shown, "");
    }
    EXPECT_EQ(initial.Find(TRowGroup::Audio, "Volumn")->name, "Volumn");
}

struct ContainerCase {
    const char* name;
    const char* profile;  // the profile's name
    // When no file is written, the rule must fall back to the name alone.
    const char* main;     // its [Main] section after Type; nullptr: no file
    bool keeps;
};

void PrintTo(const ContainerCase& c, std::ostream* os) {
    *os << c.name;
}

class KeepsSourceContainerRule : public ProfileValue,
                                 public ::testing::WithParamInterface<ContainerCase> {};

TEST_P(KeepsSourceContainerRule, FromTheFileOrElseByName) {
    const ContainerCase& c = GetParam();
    // The Type line always comes first, so each case varies only what follows it.
    if (c.main) writeProfile(c.profile, QByteArray("[Main]\nType=mp4\n") + c.main);
    EXPECT_EQ(KeepsSourceContainer(c.profile), c.keeps);
}

// A "source" key in any case keeps the container; the lossless name keeps it without the key, but
// any other value, even an empty one, overrides the name; the name match is case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    , KeepsSourceContainerRule,
    ::testing::Values(
        ContainerCase{"CopyWithTheKey", "My lossless", "Container=source\n", true},
        ContainerCase{"KeyInAnyCase", "My lossless", "container = SOURCE\n", true},
        ContainerCase{"LosslessWithTheKey", "Settings of the source file.", "Container=source\n",
                      true},
        ContainerCase{"LosslessWithoutTheKey", "Settings of the source file.", "", true},
        ContainerCase{"LosslessSaysType", "Settings of the source file.", "Container=type\n",
                      false},
        ContainerCase{"LosslessWithEmptyKey", "Settings of the source file.", "Container=\n",
                      false},
        ContainerCase{"OtherWithoutTheKey", "My lossless", "", false},
        ContainerCase{"OtherWithAnotherValue", "MP4", "Container=mp4\n", false},
        ContainerCase{"LosslessNameWithoutFile", "Settings of the source file.", nullptr, true},
        ContainerCase{"NameInAnotherCase", "settings of the source file.", "", false}),
    [](const ::testing::TestParamInfo<ContainerCase>& info) {
        // GoogleTest needs a std::string for the generated test name.
        return std::string(info.param.name);
    });

// The shipped lossless profile says so itself, so its copies do too.
TEST_F(ProfileValue, ShippedLosslessProfileCarriesTheKey) {
    installShippedData();
    EXPECT_EQ(TIniFile(ProfileFilePath(LosslessProfileName)).ReadString("Main", "Container", ""),
              "source");
    // The copy has another name, so it can only keep the container through the key it carries.
    ASSERT_TRUE(QFile::copy(ProfileFilePath(LosslessProfileName), profilePath("Copy")));
    EXPECT_TRUE(KeepsSourceContainer("Copy"));
    EXPECT_FALSE(KeepsSourceContainer("MP4 H.264 + AAC"));
}
