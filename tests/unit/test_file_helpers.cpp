/*
 * Tests the file name helpers, the profile catalogue listing and the source checks in FileHelpers,
 * along with the main form's open-dialog filter text.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/Main.h"
#include "platform/logic/PlatformError.h"
#include "platform/system/FileHelpers.h"

// StripExtension cuts at the last dot, so "movie." loses only the dot, ".apf" leaves nothing, and
// the double-dot profile name keeps one dot.
TEST(FileHelpers, NameOperations) {
    const std::pair<const char*, const char*> strip[] = {
        {"my.video.avi", "my.video"},
        {"movie", "movie"},
        {"movie.", "movie"},
        {".apf", ""},
        {"Settings of the source file..apf", "Settings of the source file."}};
    for (const auto& [name, expected] : strip) EXPECT_EQ(StripExtension(name), expected) << name;

    // The separator added is '/', and only when the path does not already end in one.
    EXPECT_EQ(WithTrailingBackslash("/out"), "/out/");
    EXPECT_EQ(WithTrailingBackslash("/"), "/");

    // Only the last path component is searched, so the dot in "/x.y" is not an extension; letter
    // case is kept.
    const std::pair<const char*, const char*> ext[] = {
        {"a.avi", ".avi"}, {"/x.y/name", ""}, {"/x/name.MOV", ".MOV"}, {"noext", ""}};
    for (const auto& [name, expected] : ext) EXPECT_EQ(ExtractFileExt(name), expected) << name;

    EXPECT_EQ(ExtractFilePath("/clips/a.avi"), "/clips/");
    EXPECT_EQ(ExtractFileName("/clips/a.avi"), "a.avi");
}

// The file's extension is lowercased before it is compared with the list, so the list entries are
// given in lower case; a dot in a folder name never counts.
TEST(FileHelpers, SupportedSourcesCompareTheExtensionInLowerCase) {
    const QStringList extensions{".avi", ".mov"};
    EXPECT_TRUE(IsSupportedSource("/clips/Holiday.AVI", extensions));
    EXPECT_TRUE(IsSupportedSource("trip.mov", extensions));
    EXPECT_FALSE(IsSupportedSource("notes.txt", extensions));
    EXPECT_FALSE(IsSupportedSource("/clips.avi/readme", extensions));
}

// Only files are matched, so the sub.apf folder is left out, and the extension matches in any
// case. A file named just ".apf" is listed and strips to an empty profile name; the order ignores
// case.
TEST(FileHelpers, CatalogueListsMatchingFilesByNameIgnoringCase) {
    QTemporaryDir dir;
    for (const char* name : {"b.apf", "A.apf", "c.APF", "d.txt", "e.apf.bak", ".apf"}) {
        QFile file(dir.path() + '/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QDir(dir.path()).mkdir("sub.apf");
    const QStringList names = ListFilesWithExtension(dir.path(), ".apf");
    EXPECT_EQ(names, QStringList({".apf", "A.apf", "b.apf", "c.APF"}));
    QStringList profiles;
    for (const QString& name : names) profiles.append(StripExtension(name));
    EXPECT_EQ(profiles, QStringList({"", "A", "b", "c"}));

    // A folder that does not exist throws EPlatformError rather than giving an empty list.
    EXPECT_THROW(ListFilesWithExtension(dir.path() + "/missing", ".apf"), EPlatformError);
}

// True only for an existing file: a folder, a missing name and the empty string are all false.
TEST(FileHelpers, SourceExistsOnlyForFiles) {
    QTemporaryDir dir;
    QFile file(dir.path() + "/a.avi");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(SourceExists(dir.path() + "/a.avi"));
    EXPECT_FALSE(SourceExists(dir.path()));
    EXPECT_FALSE(SourceExists(dir.path() + "/b.avi"));
    EXPECT_FALSE(SourceExists(""));
}

// Each extension adds "*.ext;" to the combined entry and gets a pair of its own, ending with All
// Files; for these eight the text is 333 characters long.
TEST(OpenDialogFilter, IsTheFixedTextOfTheSupportedTypes) {
    const QString filter = TMainForm::BuildOpenDialogFilter(
        {".avi", ".mpg", ".mpeg", ".mp4", ".wmv", ".mov", ".vob", ".asf"});
    EXPECT_EQ(filter,
              "All Support Files(*.avi;*.mpg;*.mpeg;*.mp4;*.wmv;*.mov;*.vob;*.asf;)|*.avi;*.mpg;"
              "*.mpeg;*.mp4;*.wmv;*.mov;*.vob;*.asf;|AVI Files (*.avi)|*.avi|MPG Files (*.mpg)|"
              "*.mpg|MPEG Files (*.mpeg)|*.mpeg|MP4 Files (*.mp4)|*.mp4|WMV Files (*.wmv)|*.wmv|"
              "MOV Files (*.mov)|*.mov|VOB Files (*.vob)|*.vob|ASF Files (*.asf)|*.asf|"
              "All Files (*.*)|*.*");
    EXPECT_EQ(filter.size(), 333);
}
