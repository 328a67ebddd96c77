/*
 * Tests that an edited profile is saved back into an ini file. Only the value lines of rows the
 * file itself lists are rewritten: Index for a choice row, and Caption and Value for a text row.
 * Every other byte, including comments, blank lines and odd spacing, stays the same. The tests
 * build TProfile values with ReadProfile and edit them with SetShown, with no window involved.
 * They check that rows held in a different form, choice positions beyond the file's captions,
 * missing targets and unwritable files leave the file alone. They also check that
 * SaveProfileValuesAs first copies the source over the target and then saves into that copy.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/logic/PlatformError.h"
#include "profiles/CurrentProfile.h"
#include "support/ProfileFixture.h"

namespace {

// Returns an empty string when the file cannot be opened, so a deleted file compares as empty.
QString ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every kind of row, with lines saving must keep (a comment, odd spacing).
const QByteArray kProfile = R"([Main]
Type=avi
Para=5
0=Choice
1=Locked Choice
2=Text
3=Fixed
4=Elsewhere
; kept as it is

[Choice]
Sort=1
Caption=Low,Medium,High,
Value=1,2,3,
Index=0
cmd=-q

[Locked Choice]
Sort=1
ReadOnly=1
Caption=No,Yes,
Value=,\,
Index=0
cmd=-an

[Text]
Sort = 2
List=0
Caption=old
Value=old
cmd=-b

[Fixed]
Sort=2
ReadOnly=1
List=0
Caption=shown
Value=sent
cmd=-c

[Elsewhere]
Sort=3
List=0
Caption=x
Value=x
)";

// replace changes every occurrence, and each pattern the tests use occurs once in kProfile.
QByteArray Replaced(QByteArray text, const char* from, const char* to) {
    return text.replace(from, to);
}

// Saving works on the profile value alone: no window is made here.
TProfile Read(const QString& path) {
    // A failed read marks the test failed but still returns an empty profile, so the test can go
    // on.
    const std::optional<TProfile> profile = ReadProfile(path);
    EXPECT_TRUE(profile) << path.toStdString();
    return profile.value_or(TProfile());
}

}  // namespace

using SaveProfile = ProfileFixture;

// "high" matches the caption High despite its case, so Choice gets Index=2. The two ReadOnly rows
// keep their file lines after being set. The Text row writes the typed text into both Caption and
// Value. Elsewhere is untouched because it was not changed.
TEST_F(SaveProfile, WritesOnlyIndexOfChoiceRowsAndTextOfTextRows) {
    const QString path = writeProfile("test", kProfile);
    TProfile profile = Read(path);
    profile.SetShown(TRowGroup::Video, "Choice", "high");
    profile.SetShown(TRowGroup::Video, "Locked Choice", "Yes");
    profile.SetShown(TRowGroup::Audio, "Text", "typed text");
    profile.SetShown(TRowGroup::Audio, "Fixed", "changed");
    // A row the file does not list is not written.
    TProfileRow extra;
    extra.name = "Extra";
    extra.group = TRowGroup::Advanced;
    extra.shown = "e";
    profile.rows.push_back(extra);
    SaveProfileValues(profile, path);

    // Only these two spans differ from the file as written.
    QByteArray expected = Replaced(kProfile, "Index=0\ncmd=-q", "Index=2\ncmd=-q");
    expected = Replaced(expected, "Caption=old\nValue=old", "Caption=typed text\nValue=typed text");
    EXPECT_EQ(ReadAll(path), expected);
}

// "Sort = 2", the comment and the blank lines all survive a save that changes nothing.
TEST_F(SaveProfile, UnchangedProfileLeavesTheFileAsItWas) {
    const QString path = writeProfile("test", kProfile);
    SaveProfileValues(Read(path), path);
    EXPECT_EQ(ReadAll(path), kProfile);
}

TEST_F(SaveProfile, RowsHeldInAnotherFormAreNotWritten) {
    // The profile holds Choice as a text row and Text as a choice row; a
    // custom size is none of the captions.
    TProfile other =
        Read(writeProfile("other",
                          "[Main]\nPara=3\n0=Choice\n1=Text\n2=Size\n[Choice]\nSort=1\nList=0\n"
                          "Caption=High\n[Text]\nSort=2\nCaption=a,b,\n[Size]\nSort=1\n"
                          "Caption=Original Size,320x240,Custom Size,\n"));
    other.SetShown(TRowGroup::Video, "Size", "352x288");
    // The target gains a [Size] choice section whose only caption is Original Size, and Para goes
    // from 5 to 6.
    const QByteArray target = kProfile + "\n[Size]\nSort=1\nCaption=Original Size,\nIndex=0\n";
    const QString path = writeProfile("target", Replaced(target, "Para=5", "Para=6\n5=Size"));
    const QString before = ReadAll(path);
    SaveProfileValues(other, path);
    EXPECT_EQ(ReadAll(path), before);
}

// The source holds Choice at position 3 ("d"), but the target lists only three captions, so the
// first save writes nothing. After "b" is picked, position 1 fits, and Index=1 is written even
// though the target's caption there is Medium.
TEST_F(SaveProfile, PositionBeyondTheFileCaptionsIsNotWritten) {
    TProfile longer = Read(writeProfile(
        "long", "[Main]\nPara=1\n0=Choice\n[Choice]\nSort=1\nCaption=a,b,c,d,\nIndex=3\n"));
    const QString path = writeProfile("short", kProfile);
    SaveProfileValues(longer, path);
    EXPECT_EQ(ReadAll(path), kProfile);
    longer.SetShown(TRowGroup::Video, "Choice", "b");
    SaveProfileValues(longer, path);
    EXPECT_EQ(ReadAll(path), Replaced(kProfile, "Index=0\ncmd=-q", "Index=1\ncmd=-q"));
}

// Saving to a path that does not exist must not create the file.
TEST_F(SaveProfile, MissingFileIsNotCreated) {
    SaveProfileValues(Read(writeProfile("test", kProfile)), profilePath("gone"));
    EXPECT_FALSE(QFile::exists(profilePath("gone")));
}

// With the file made read-only, the error names the path and the file keeps its old text.
TEST_F(SaveProfile, UnwritableFileStopsWithAnError) {
    const QString path = writeProfile("test", kProfile);
    TProfile profile = Read(path);
    profile.SetShown(TRowGroup::Audio, "Text", "typed");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    try {
        SaveProfileValues(profile, path);
        ADD_FAILURE() << "no error";
    } catch (const EPlatformError& error) {
        EXPECT_EQ(error.message(), "Unable to write to " + path);
    }
    EXPECT_EQ(ReadAll(path), kProfile);
}

using SaveProfileAs = ProfileFixture;

// The target's old [Old] content is replaced whole by the source's text before the edit is saved
// into it. The source itself is not changed.
TEST_F(SaveProfileAs, CopiesTheSourceThenSavesIntoTheCopy) {
    const QString source = writeProfile("test", kProfile);
    const QString target = writeProfile("target", "[Old]\nkey=gone\n");
    TProfile profile = Read(source);
    profile.SetShown(TRowGroup::Audio, "Text", "new");
    SaveProfileValuesAs(profile, source, target);
    EXPECT_EQ(ReadAll(source), kProfile);
    EXPECT_EQ(ReadAll(target),
              Replaced(kProfile, "Caption=old\nValue=old", "Caption=new\nValue=new"));
}

// When the source and target are the same path, the call acts as a plain save.
TEST_F(SaveProfileAs, OntoItsOwnSource) {
    const QString source = writeProfile("test", kProfile);
    TProfile profile = Read(source);
    profile.SetShown(TRowGroup::Video, "Choice", "Medium");
    SaveProfileValuesAs(profile, source, source);
    EXPECT_EQ(ReadAll(source), Replaced(kProfile, "Index=0\ncmd=-q", "Index=1\ncmd=-q"));
}

// With the source gone, neither a new target nor an existing one is written.
TEST_F(SaveProfileAs, FromAVanishedSourceDoesNothing) {
    const QString source = writeProfile("test", kProfile);
    const TProfile profile = Read(source);
    const QString existing = writeProfile("existing", "[Main]\n");
    ASSERT_TRUE(QFile::remove(source));
    SaveProfileValuesAs(profile, source, profilePath("new"));
    SaveProfileValuesAs(profile, source, existing);
    EXPECT_FALSE(QFile::exists(profilePath("new")));
    EXPECT_EQ(ReadAll(existing), "[Main]\n");
}
