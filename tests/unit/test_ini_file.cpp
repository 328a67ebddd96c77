/*
 * Tests TIniFile, which reads and rewrites INI settings files, using a fresh temporary folder per
 * test. The fixture writes exact bytes to one path and reads them back, so each test sets the file
 * contents, drives TIniFile, and then compares the bytes left on disk. The cases cover value
 * parsing, keeping untouched lines and line endings, the snapshot taken at construction, refusing
 * writes that would lose data or pass through symbolic links, and the size and line-count bounds,
 * which run as a parameterised suite.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <ostream>
#include <string>

#include "platform/logic/IniFile.h"
#include "platform/logic/PlatformError.h"
#include "platform/logic/WholeFile.h"
#include "support/FileLimits.h"

namespace {

// Each test gets its own QTemporaryDir, removed with the fixture, so files never carry over
// between tests.
class IniFileTest : public ::testing::Test {
protected:
    // Truncates and replaces the whole file, then returns the path so it can go straight into a
    // TIniFile constructor; EXPECT is used because a value-returning helper cannot use ASSERT.
    QString write(const QByteArray& contents) {
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return path();
    }
    // An unreadable file gives empty bytes, which then fail the caller's comparison.
    QByteArray read() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString path() const { return dir_.path() + "/test.ini"; }

private:
    QTemporaryDir dir_;
};

// CRLF lines, one parsing rule each; Plain appears twice in Main and once, in lower case, in
// another section.
const QByteArray kTricky =
    "; a comment line\r\n"
    "[Main]\r\n"
    "Plain=value\r\n"
    "  Padded  =   spaced out   \r\n"
    "Quoted=\"  keep inner blanks  \"\r\n"
    "Single='x'\r\n"
    "HalfQuoted=\"open\r\n"
    "Empty=\r\n"
    "Hex=0x1F\r\n"
    "Dollar=$10\r\n"
    "Negative= -42\r\n"
    "Word=yes\r\n"
    "Truth=true\r\n"
    "Zero=0x0\r\n"
    "Two=2\r\n"
    "TrailingBlankNumber=5 x\r\n"
    "Huge=4294967296\r\n"
    "Plain=second occurrence\r\n"
    "[other]\r\n"
    "plain=elsewhere\r\n";

}  // namespace

TEST_F(IniFileTest, ReadsValuesAsTheProfileFunctionsDo) {
    const TIniFile ini(write(kTricky));
    const std::tuple<const char*, const char*, const char*> strings[] = {
        {"Main", "Plain", "value"},        // first occurrence wins
        {"MAIN", "plain", "value"},        // names ignore case
        {"Main", "Padded", "spaced out"},  // blanks around key and value dropped
        {"Main", "Quoted", "  keep inner blanks  "},
        {"Main", "Single", "x"},
        {"Main", "HalfQuoted", "\"open"},
        {"Main", "Empty", ""},  // present and empty: not the default
        {"Main", "Missing", "default"},
        {"Nowhere", "Plain", "default"},
        {"other", "Plain", "elsewhere"},
    };
    // The default "default" tells a missing key apart from a key that is present but empty.
    for (const auto& [section, key, expected] : strings)
        EXPECT_EQ(ini.ReadString(section, key, "default"), expected) << section << "/" << key;

    // With default 7: "0x1F" gives 31, "$10" gives 16 ($ read as a hex prefix), " -42" drops its
    // blank; "yes", empty, "5 x" and 4294967296 (past the qint32 range) all fall back to 7.
    const std::tuple<const char*, qint32> integers[] = {
        {"Hex", 31}, {"Dollar", 16}, {"Negative", -42},          {"Word", 7}, {"Empty", 7},
        {"Zero", 0}, {"Two", 2},     {"TrailingBlankNumber", 7}, {"Huge", 7}, {"Missing", 7}};
    for (const auto& [key, expected] : integers)
        EXPECT_EQ(ini.ReadInteger("Main", key, 7), expected) << key;

    // Only numbers count: "yes" and "true" give the default, "0x0" gives false and any non-zero
    // number such as 2 gives true.
    EXPECT_TRUE(ini.ReadBool("Main", "Word", true));  // words are not numbers
    EXPECT_FALSE(ini.ReadBool("Main", "Truth", false));
    EXPECT_FALSE(ini.ReadBool("Main", "Zero", true));
    EXPECT_TRUE(ini.ReadBool("Main", "Two", false));
}

TEST_F(IniFileTest, LongValuesAreCutAt2047Characters) {
    // 3000 characters go in and only the first 2047 come back.
    const QByteArray value(3000, 'v');
    const TIniFile ini(write("[S]\nK=" + value + "\n"));
    EXPECT_EQ(ini.ReadString("S", "K", ""), QString(2047, 'v'));
}

TEST_F(IniFileTest, MissingFileGivesDefaultsAndIsNotCreatedByReading) {
    const TIniFile ini(path());
    EXPECT_EQ(ini.ReadString("Main", "Version", "1.8"), "1.8");
    EXPECT_EQ(ini.ReadInteger("Main", "Profile", 3), 3);
    EXPECT_FALSE(ini.SectionExists("Main"));
    // Reading a missing file must not create it.
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(IniFileTest, WritesKeepForeignLinesInPlace) {
    write("; keep me\n[Main]\nA=1\n  ; indented comment\nB = old\n\n[Tail]\nZ=9\n");
    TIniFile ini(path());
    // The key is rewritten with the spelling the call uses, so "B = old" becomes "b=new" on its
    // own line.
    ini.WriteString("main", "b", "new");  // replaces, whatever the case
    ini.WriteInteger("Main", "C", -5);    // added at the end of its section
    ini.WriteBool("Fresh", "On", true);   // new section at the end
    // C lands after the section's last key but before its blank line, and the new section is
    // preceded by a blank line.
    EXPECT_EQ(read(),
              "; keep me\n[Main]\nA=1\n  ; indented comment\nb=new\nC=-5\n\n[Tail]\nZ=9\n"
              "\n[Fresh]\nOn=1\n");
    EXPECT_EQ(ini.ReadInteger("Main", "C", 0), -5);
}

TEST_F(IniFileTest, WritingCreatesAMissingFileAndKeepsCrLf) {
    TIniFile fresh(path());
    fresh.WriteString("Main", "Key", "v");
    // A new file uses LF; an existing CRLF file gets CRLF on added lines.
    EXPECT_EQ(read(), "[Main]\nKey=v\n");

    write("[Main]\r\nKey=v\r\n");
    TIniFile crlf(path());
    crlf.WriteString("Main", "Other", "w");
    EXPECT_EQ(read(), "[Main]\r\nKey=v\r\nOther=w\r\n");
}

TEST_F(IniFileTest, ReadsTheFileOnceForItsOperation) {
    write("[Main]\nKey=before\n");
    // The file is read at construction; the outside rewrite below is never seen.
    TIniFile ini(path());
    write("[Main]\nKey=after\n[Late]\n");
    EXPECT_EQ(ini.ReadString("Main", "Key", ""), "before");
    EXPECT_FALSE(ini.SectionExists("Late"));
    // Its own writes are part of the operation.
    ini.WriteString("Main", "Added", "1");
    EXPECT_EQ(ini.ReadString("Main", "Added", ""), "1");
    // The write rebuilt the file from the construction-time snapshot, so the outside change to
    // "after" and the [Late] section are gone from disk too.
    EXPECT_EQ(TIniFile(path()).ReadString("Main", "Key", ""), "before");
}

TEST_F(IniFileTest, LineBreaksInAValueCannotAddLines) {
    const char* hostile[] = {"/clips\n[Default]\nAuto Turn Off=1", "/clips\r\nAuto Exit=1",
                             "/clips\rAuto Exit=1", "\n"};
    for (const char* value : hostile) {
        write("[Main]\nOutput Dir=/old/\n");
        TIniFile(path()).WriteString("Main", "Output Dir", value);
        QString expected = value;
        // Each CR and LF is expected as one blank, so "\n" alone is written as a single space.
        expected.replace('\r', ' ').replace('\n', ' ');
        EXPECT_EQ(read(), "[Main]\nOutput Dir=" + expected.toUtf8() + "\n") << value;
        const TIniFile ini(path());
        EXPECT_FALSE(ini.SectionExists("Default")) << value;
        EXPECT_EQ(ini.ReadString("Main", "Auto Exit", "absent"), "absent") << value;
    }
}

TEST_F(IniFileTest, UnreadableFileIsNotWipedByAWrite) {
    const QByteArray contents = "[Main]\nA=1\nB=2\n[Default]\nC=3\n";
    write(contents);
    // Owner may write but not read, so the object sees no contents.
    QFile::setPermissions(path(), QFileDevice::WriteOwner);
    QString message;
    QString readBack;
    WithoutReadOverride([&] {
        TIniFile ini(path());
        readBack = ini.ReadString("Main", "A", "default");
        try {
            ini.WriteString("Main", "A", "9");
        } catch (const EPlatformError& error) {
            message = error.message();
        }
    });
    EXPECT_EQ(readBack, "default");
    // Writing from an empty view would drop B and [Default]; the write is expected to refuse
    // instead and leave the file whole.
    EXPECT_EQ(message, "Unable to write to " + path());
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(read(), contents);
}

TEST_F(IniFileTest, ReadOnlyFileRaisesUnableToWrite) {
    write("[Main]\nA=1\n");
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    TIniFile ini(path());
    try {
        ini.WriteString("Main", "A", "2");
        FAIL() << "no error raised";
    } catch (const EPlatformError& error) {
        EXPECT_EQ(error.message(), "Unable to write to " + path());
    }
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The failed write must leave the old bytes.
    EXPECT_EQ(read(), "[Main]\nA=1\n");
}

TEST_F(IniFileTest, FileInAMissingFolderRaisesUnableToWrite) {
    TIniFile ini(path() + ".d/nested/test.ini");
    // Missing parent folders are not created.
    EXPECT_THROW(ini.WriteString("Main", "A", "1"), EPlatformError);
}

TEST_F(IniFileTest, LoneCrEndsALineAndARewriteKeepsIt) {
    // A byte that is not UTF-8 must not hide the line ends.
    write("[Main]\rOutput Dir=/srv/Vid\xe9os/\rOverwrite=0\rAptotic=0\r");
    TIniFile ini(path());
    EXPECT_FALSE(ini.ReadBool("Main", "Overwrite", true));
    EXPECT_FALSE(ini.ReadBool("Main", "Aptotic", true));
    ini.WriteBool("Main", "Overwrite", true);
    // Only the changed line differs; every lone CR separator and the non-UTF-8 byte stay as they
    // were.
    EXPECT_EQ(read(), "[Main]\rOutput Dir=/srv/Vid\xe9os/\rOverwrite=1\rAptotic=0\r");
}

TEST_F(IniFileTest, BytesThatAreNotUtf8AreWrittenBackAsTheyWere) {
    const QByteArray latin1Folder = "/srv/Vid\xe9os/\xff/";
    write("[Main]\nOutput Dir=" + latin1Folder + "\n[Other]\nKey=\xc0\xaf\n");
    TIniFile ini(path());
    const QString folder = ini.ReadString("Main", "Output Dir", QString());
    // A decoded value must hold no replacement characters, otherwise writing it back would change
    // the bytes.
    EXPECT_FALSE(folder.contains(QChar::ReplacementCharacter));
    ini.WriteString("Main", "Output Dir", folder);
    ini.WriteString("Main", "Added", "é");
    // The value read and written back reproduces the original bytes, the added value is stored as
    // UTF-8, and the other section is untouched.
    EXPECT_EQ(read(),
              "[Main]\nOutput Dir=" + latin1Folder + "\nAdded=\xc3\xa9\n[Other]\nKey=\xc0\xaf\n");
}

TEST_F(IniFileTest, FullDiskKeepsTheOldFileAndSaysSo) {
    const QByteArray contents = "[Main]\nA=1\n";
    write(contents);
    TIniFile ini(path());
    QString message;
    {
        // The expected failure must happen inside this scope; the limit ends at the closing brace,
        // before the checks.
        const ScopedFileSizeLimit full(4);
        try {
            ini.WriteString("Main", "A", "a value longer than the disk has room for");
        } catch (const EPlatformError& error) {
            message = error.message();
        }
    }
    EXPECT_EQ(message, "Unable to write to " + path());
    EXPECT_EQ(read(), contents);
    // Hidden files are listed too, so a leftover temporary file of any name would show here.
    EXPECT_EQ(QDir(QFileInfo(path()).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"test.ini"})
        << "no temporary file is left behind";
}

TEST_F(IniFileTest, SymbolicLinkIsNeverWrittenThrough) {
    const QString elsewhere = path() + ".elsewhere";
    {
        QFile target(elsewhere);
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        target.write("[Main]\nA=1\n");
    }
    ASSERT_TRUE(QFile::link(elsewhere, path()));
    TIniFile ini(path());
    // Reading follows the link; only writing is refused.
    EXPECT_EQ(ini.ReadString("Main", "A", QString()), "1");
    EXPECT_THROW(ini.WriteString("Main", "A", "2"), EPlatformError);
    QFile target(elsewhere);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), "[Main]\nA=1\n");
    // The link itself must also remain a link, not be replaced by a regular file.
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
}

TEST_F(IniFileTest, LinkedFolderIsNeverWrittenThrough) {
    QTemporaryDir elsewhere;
    const QString linked = QFileInfo(path()).path() + "/Profiles";
    ASSERT_TRUE(QFile::link(elsewhere.path(), linked));
    TIniFile ini(linked + "/new.apf");
    EXPECT_THROW(ini.WriteString("Main", "Type", "mp4"), EPlatformError);
    // The write must not create the file inside the linked folder.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

namespace {

// A file at a bound and one a byte beyond it.
struct BoundCase {
    // Used as the test name suffix and in failure messages.
    std::string name;
    QByteArray atBound;
    QByteArray extra;
};

// GoogleTest calls this to print a parameter, so failures show the case name instead of raw bytes.
void PrintTo(const BoundCase& c, std::ostream* os) {
    *os << c.name;
}

class IniFileBound : public IniFileTest, public ::testing::WithParamInterface<BoundCase> {};

// 13 bytes and two line ends.
const QByteArray kHead = "[Main]\r\nA=1\r\n";

}  // namespace

TEST_P(IniFileBound, FileBeyondItIsNeitherReadNorWritten) {
    write(GetParam().atBound);
    EXPECT_EQ(TIniFile(path()).ReadString("Main", "A", "default"), "1");
    // A fresh object per check, since each reads the file at construction.
    EXPECT_FALSE(TIniFile(path()).TooLarge());

    const QByteArray beyond = GetParam().atBound + GetParam().extra;
    write(beyond);
    TIniFile ini(path());
    // One byte or line beyond the bound: nothing is read, the write throws, and the file keeps its
    // exact bytes.
    EXPECT_TRUE(ini.TooLarge());
    EXPECT_EQ(ini.ReadString("Main", "A", "default"), "default");
    EXPECT_THROW(ini.WriteString("Main", "A", "2"), EPlatformError);
    EXPECT_EQ(read(), beyond);
}

// Size case: 13 head bytes, one ';' and kMaxSettingsFileBytes - 14 x's total exactly
// kMaxSettingsFileBytes, with "x" one more; Lines case: two head line ends plus
// kMaxSettingsFileLines - 2 give exactly kMaxSettingsFileLines, with "\n" one more.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniFileBound,
    ::testing::Values(
        // One long comment line, so that only the size counts.
        BoundCase{"Size", kHead + ';' + QByteArray(kMaxSettingsFileBytes - kHead.size() - 1, 'x'),
                  "x"},
        BoundCase{"Lines", kHead + QByteArray(kMaxSettingsFileLines - 2, '\n'), "\n"}),
    [](const ::testing::TestParamInfo<BoundCase>& info) { return info.param.name; });
