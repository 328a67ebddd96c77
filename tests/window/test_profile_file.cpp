/*
 * Tests the profile file layer: splitting comma lists, building the profile catalogue from the
 * Profiles folder, and reading [Main] and row sections when a profile loads. Catalogue tests write
 * files through ProfileFixture before createWindows, which fills both profile combo boxes from the
 * folder. Reading tests write a small profile, load it with LoadProfile and compare DescribeRows
 * for each group, whose entries read as key=value followed by the row's kind.
 */
#include <gtest/gtest.h>

#include <QComboBox>

#include "app/Main.h"
#include "platform/system/AppGlobals.h"
#include "platform/system/FileHelpers.h"
#include "profiles/ProfileFile.h"
#include "support/ProfileFixture.h"

// A comma ends each item, so "a,b,c" yields a and b and drops the trailing c. Empty items between
// commas are kept.
TEST(ProfileFile, SplitCommaList) {
    const struct {
        const char* list;
        QStringList items;
    } cases[] = {
        {"a,b,c,", {"a", "b", "c"}},
        {"a,b,c", {"a", "b"}},  // text after the last comma is no item
        {"Original Size,Custom Size", {"Original Size"}},
        {"abc", {}},
        {"", {}},
        {",x,", {"", "x"}},
        {"x,,y,", {"x", "", "y"}},
        {" a , b ,", {" a ", " b "}},  // not trimmed
        {",\\,", {"", "\\"}},
    };
    // The input list is printed with any failure, so the failing case can be identified.
    for (const auto& c : cases) EXPECT_EQ(SplitCommaList(c.list), c.items) << c.list;
}

using ProfileCatalogue = ProfileFixture;

// The extension is matched without regard to case (clips.APF) and only the last one is removed
// (a.b.apf gives a.b). Other extensions are left out, and the names come back sorted.
TEST_F(ProfileCatalogue, NamesAreFileNamesWithoutTheLastExtension) {
    writeProfile("b", "");
    writeFile("Profiles/clips.APF", "");
    writeFile("Profiles/a.b.apf", "");
    writeFile("Profiles/notes.txt", "");
    createWindows();
    QStringList names;
    for (int i = 0; i < MainForm->cmbProfile->count(); ++i)
        names.append(MainForm->cmbProfile->itemText(i));
    EXPECT_EQ(names, QStringList({"a.b", "b", "clips"}));
    EXPECT_EQ(ProfileFilePath("a.b"), appDir() + "Profiles/a.b.apf");
    EXPECT_TRUE(SourceExists(ProfileFilePath("a.b")));
    // Joined as plain text: the name's own dot stays.
    EXPECT_EQ(ProfileFilePath("Settings of the source file."),
              AppDir + "Profiles/Settings of the source file..apf");
    // An empty name still yields a path, made of the folder and the extension alone.
    EXPECT_EQ(ProfileFilePath(""), AppDir + "Profiles/.apf");
}

TEST_F(ProfileCatalogue, EditorListIsACopyOfTheMainList) {
    writeProfile("one", "");
    writeProfile("two", "");
    createWindows();
    ASSERT_EQ(opSettingForm->cmbProfile->count(), 2);
    EXPECT_EQ(opSettingForm->cmbProfile->itemText(0), "one");
    EXPECT_EQ(opSettingForm->cmbProfile->itemText(1), "two");
    // The editor's combo box lists the same names but starts with no selection.
    EXPECT_EQ(opSettingForm->cmbProfile->currentIndex(), -1);
}

// The file format's reading rules, seen through a load.
using ProfileKeysRead = ProfileFixture;

// "0x2", "$2" and "2" all read as two rows. Sort=1 places A in Video and Sort=2 places B in Audio,
// and B has no Caption, so its value is empty.
TEST_F(ProfileKeysRead, ParaInHexadecimal) {
    createWindows();
    for (const char* para : {"0x2", "$2", "2"}) {
        const QString path = writeProfile("hex", QByteArray("[Main]\nPara=") + para +
                                                     "\n0=A\n1=B\n[A]\nSort=1\nList=0\n"
                                                     "Caption=a\n[B]\nSort=2\nList=0\n");
        opSettingForm->LoadProfile(path);
        EXPECT_EQ(DescribeRows(TRowGroup::Video), QStringList({"A=a text"})) << para;
        EXPECT_EQ(DescribeRows(TRowGroup::Audio), QStringList({"B= text"})) << para;
    }
}

TEST_F(ProfileKeysRead, NoRowsWithoutPara) {
    createWindows();
    // A Para that is missing, zero, negative or not a number gives no rows, even though 0=A names
    // a section.
    for (const char* para : {"", "Para=0\n", "Para=-3\n", "Para=six\n"}) {
        const QString path =
            writeProfile("none", QByteArray("[Main]\n") + para + "0=A\n[A]\nSort=1\nList=0\n");
        opSettingForm->LoadProfile(path);
        for (TRowGroup group : {TRowGroup::Video, TRowGroup::Audio, TRowGroup::Advanced})
            EXPECT_TRUE(DescribeRows(group).isEmpty()) << para;
    }
}

// Only numbers count: ReadOnly=2 and 0x1 are true and List=$0 is false.
TEST_F(ProfileKeysRead, BooleansAreNumbers) {
    loadProfile(R"([Main]
Para=4
0=Words
1=Zero
2=Two
3=Hex
[Words]
Sort=1
ReadOnly=true
List=no
Caption=a,b,
[Zero]
Sort=1
ReadOnly=0
List=0
Caption=typed
[Two]
Sort=1
ReadOnly=2
List=0
Caption=fixed
[Hex]
Sort=1
ReadOnly=0x1
List=$0
Caption=fixed too
)");
    // "true" and "no" are no numbers: ReadOnly stays false and List true,
    // so Words is a choice row.
    EXPECT_EQ(DescribeRows(TRowGroup::Video),
              QStringList(
                  {"Words=a choice", "Zero=typed text", "Two=fixed fixed", "Hex=fixed too fixed"}));
}

// Without a Type key the extension stays .mp4. An empty Type gives a bare dot, and spaces and
// quotes around the value are stripped.
TEST_F(ProfileKeysRead, TypeGivesTheOutputExtension) {
    const struct {
        const char* main;
        const char* extension;
    } cases[] = {
        {"[Main]\nPara=0\n", ".mp4"},
        {"[Main]\nType=\n", "."},
        {"[Main]\nType=avi\n", ".avi"},
        {"[Main]\nType = \"mkv\" \n", ".mkv"},
    };
    createWindows();
    for (const auto& c : cases) {
        opSettingForm->LoadProfile(writeProfile("type", c.main));
        // LoadProfile sets the global OutputExtension, which each case reads back.
        EXPECT_EQ(OutputExtension, c.extension) << c.main;
    }
}
