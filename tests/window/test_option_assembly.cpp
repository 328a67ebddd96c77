/*
 * Tests BuildEncoderOptions, which appends to the caller's text the encoder switches built from a
 * profile file and the values opSettingForm shows for its rows. Each test loads or writes a
 * profile through ProfileFixture, sets shown values on the form, then compares the whole string.
 * The cases fix how a row's cmd switch, its Caption and Value lists and its shown text combine,
 * when a row is left out, and the order rows come out in.
 */
#include <gtest/gtest.h>

#include "profiles/OptionAssembly.h"
#include "support/ProfileFixture.h"

using OptionAssembly = ProfileFixture;

namespace {

// The form's current profile goes along with the path; starting from the given text shows what the
// call keeps of it.
QString Options(const QString& path, QString options = QString()) {
    BuildEncoderOptions(path, opSettingForm->Profile(), options);
    return options;
}

}  // namespace

TEST_F(OptionAssembly, WorkedExample) {
    const QString path = loadProfile(kExampleProfile);
    // Video Size is on its original size here, so no -s switch appears until a size is shown.
    EXPECT_EQ(Options(path), " -vcodec mpeg4 -b 800k -ac 2 -deinterlace ");
    opSettingForm->SetShownValue(TRowGroup::Video, "Video Size", "352x288");
    EXPECT_EQ(Options(path), " -vcodec mpeg4 -s 352x288 -b 800k -ac 2 -deinterlace ");
    opSettingForm->SetShownValue(TRowGroup::Video, "Video Size", "640X480");  // any case
    opSettingForm->SetShownValue(TRowGroup::Video, "Bit Rate", "1200k");      // never saved
    opSettingForm->SetShownValue(TRowGroup::Video, "Video Codec", "shown only");
    // The caller's -x stays in front; size and bit rate follow the shown text, lower-cased for the
    // size, while the codec stays mpeg4 whatever text is shown.
    EXPECT_EQ(Options(path, "-x"), "-x -vcodec mpeg4 -s 640x480 -b 1200k -ac 2 -deinterlace ");
}

TEST_F(OptionAssembly, RowValues) {
    const struct {
        const char* row;  // a row section of group 1 named R
        const char* shown;
        const char* options;
    } cases[] = {
        {"Caption=No,Yes,\nValue=,\\,\n", "Yes", " -r "},
        {"Caption=No,Yes,\nValue=, \\,\n", "Yes", " -r  \\"},
        {"Caption=No,Yes,\nValue=,\\,\n", "No", ""},
        {"Caption=a,A,\nValue=1,2,\n", "A", " -r 1"},  // first caption, any case
        {"Caption=a,b,\nValue=1,2,\n", "c d", " -r c d"},
        {"Caption=a,b,\nValue=1,\n", "b", ""},  // beyond the Value list
        {"Caption=,a,\nValue=e,1,\n", "", " -r e"},
        {"List=0\nReadOnly=1\nCaption=shown\nValue=sent\n", "x", " -r sent"},
        {"List=0\nReadOnly=1\nCaption=shown\nValue=\n", "x", ""},
        {"List=0\nCaption=shown\nValue=file\n", "typed", " -r typed"},
        {"List=0\nCaption=shown\nValue=file\n", "", ""},
    };
    createWindows();
    // Each case writes one row R in group 1 with switch -r. Traced: with Caption=a,b and Value=1,
    // a shown b has index 1, which has no Value entry, so the row is left out entirely. A shown
    // text matching no caption, c d, is sent as typed.
    for (const auto& c : cases) {
        const QString path =
            writeProfile("r", QByteArray("[Main]\nPara=1\n0=R\n[R]\nSort=1\ncmd=-r\n") + c.row);
        opSettingForm->LoadProfile(path);
        opSettingForm->SetShownValue(TRowGroup::Video, "R", c.shown);
        EXPECT_EQ(Options(path), c.options) << c.row << " shown " << c.shown;
    }
}

TEST_F(OptionAssembly, RowsWithoutSwitchOrRowsAndMissingFiles) {
    createWindows();
    // A profile without rows, a row without cmd even with a fixed value, and a profile file that
    // does not exist all add nothing, and the caller's text is kept.
    EXPECT_EQ(Options(writeProfile("none", "[Main]\nPara=0\n")), "");
    EXPECT_EQ(Options(writeProfile("nocmd",
                                   "[Main]\nPara=1\n0=R\n[R]\nSort=1\nList=0\n"
                                   "ReadOnly=1\nValue=v\n")),
              "");
    EXPECT_EQ(Options(profilePath("gone"), "kept"), "kept");
}

TEST_F(OptionAssembly, RowListOrderAcrossGroups) {
    const QString path = loadProfile(
        "[Main]\nPara=3\n0=C\n1=A\n2=B\n[A]\nSort=1\nList=0\nCaption=a\ncmd=-a\n"
        "[B]\nSort=2\nList=0\nCaption=b\ncmd=-b\n[C]\nSort=3\nList=0\nCaption=c\ncmd=-c\n");
    // Sort puts A, B and C in different groups, yet the string follows the numbered list in
    // [Main], where 0=C, so C's switch comes first.
    EXPECT_EQ(Options(path), " -c c -a a -b b");
}
