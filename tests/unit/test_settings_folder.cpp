/*
 * Tests where settings live and how they are filled. SettingsFolderFor returns the application
 * folder or the user's configuration folder, depending on its second argument. GiveUserSettings
 * then copies the installed Preferences.ini and profiles into that folder. It never overwrites the
 * user's files, restores a deleted Preferences.ini but not a deleted profile, and keeps a record
 * of the profiles already given. The fixture builds both folders in one temporary directory, and
 * start() makes the two calls in the order a program start needs. A parameterised test at the end
 * checks IsOwnApplicationFolder against a package file list.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <ostream>
#include <string>

#include "platform/logic/PlatformError.h"
#include "platform/system/AppEnvironment.h"
#include "support/FileLimits.h"

namespace {

// An installed application folder and the user's configuration folder, both
// inside one temporary folder.
class SettingsFolderTest : public ::testing::Test {
protected:
    // Both paths end in a slash so tests can append relative names directly.
    QString app() const { return root_.path() + "/app/"; }
    QString user() const { return root_.path() + "/config/vantrel-splitter/"; }

    // Missing parent folders are made first. A failed ASSERT_TRUE here ends only this helper, not
    // the calling test.
    static void write(const QString& path, const QByteArray& contents) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(contents);
    }
    // A missing file reads as a marker, never as empty bytes, so it cannot compare equal to an
    // empty file.
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // The shipped file is made read-only, so shipping the same name again needs the old file
    // removed first, as the upgrade test does.
    void ship(const QString& relativePath, const QByteArray& contents) const {
        write(app() + relativePath, contents);
        // Installed files belong to root and are read-only for the user.
        QFile::setPermissions(app() + relativePath,
                              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // A start of the installed program.
    QString start() const {
        // False rules out the application folder, so the user's folder is returned.
        // GiveUserSettings must follow so the copies go where that call pointed.
        const QString folder = SettingsFolderFor(app(), false, user());
        GiveUserSettings(app(), folder);
        return folder;
    }

    // Removed with everything under it when the fixture ends, so each test starts from nothing.
    QTemporaryDir root_;
};

}  // namespace

TEST_F(SettingsFolderTest, WritableApplicationFolderKeepsItsOwnFiles) {
    ship("Preferences.ini", "[Main]\nProfile=1\n");
    ship("Profiles/A.apf", "[Main]\n");
    // The path is given without a trailing slash, yet app() with one is expected, so the returned
    // folder always ends in a slash.
    const QString folder = SettingsFolderFor(root_.path() + "/app", true, user());
    EXPECT_EQ(folder, app());
    GiveUserSettings(root_.path() + "/app", folder);
    // Using the application folder must create nothing under the user's configuration path.
    EXPECT_FALSE(QFileInfo::exists(user()));
}

TEST_F(SettingsFolderTest, FirstStartCopiesPreferencesAndProfilesForTheUserToWrite) {
    ship("Preferences.ini", "[Main]\nProfile=1\n");
    ship("Profiles/A.apf", "[Main]\nType=mp4\n");
    // A name ending in two dots must be copied unchanged, as the loop below compares it by that
    // exact name.
    ship("Profiles/Settings of the source file..apf", "[Main]\nType=\n");
    EXPECT_EQ(start(), user());
    for (const char* name :
         {"Preferences.ini", "Profiles/A.apf", "Profiles/Settings of the source file..apf"}) {
        EXPECT_EQ(read(user() + name), read(app() + name)) << name;
        // The copies must be writable by the user even though the shipped files were made
        // read-only.
        EXPECT_TRUE(QFile::permissions(user() + name) & QFile::WriteOwner) << name;
    }
}

TEST_F(SettingsFolderTest, LaterStartsNeverOverwriteTheUsersFiles) {
    ship("Preferences.ini", "[Main]\nProfile=1\n");
    ship("Profiles/A.apf", "[Main]\nType=mp4\n");
    start();
    // The user's edits plus a profile of their own, which no later start may touch.
    write(user() + "Preferences.ini", "[Main]\nProfile=7\n");
    write(user() + "Profiles/A.apf", "[Main]\nType=mkv\n");
    write(user() + "Profiles/Mine.apf", "[Main]\nType=avi\n");
    // An upgrade ships other contents under the same names.
    QFile::remove(app() + "Preferences.ini");
    QFile::remove(app() + "Profiles/A.apf");
    ship("Preferences.ini", "[Main]\nProfile=2\n");
    ship("Profiles/A.apf", "[Main]\nType=webm\n");
    EXPECT_EQ(start(), user());
    EXPECT_EQ(read(user() + "Preferences.ini"), "[Main]\nProfile=7\n");
    EXPECT_EQ(read(user() + "Profiles/A.apf"), "[Main]\nType=mkv\n");
    EXPECT_EQ(read(user() + "Profiles/Mine.apf"), "[Main]\nType=avi\n");
}

TEST_F(SettingsFolderTest, UpgradeAddsTheProfilesItShips) {
    ship("Profiles/A.apf", "[Main]\nType=mp4\n");
    start();
    ship("Profiles/New.apf", "[Main]\nType=webm\n");
    start();
    EXPECT_EQ(read(user() + "Profiles/New.apf"), "[Main]\nType=webm\n");
    // entryList sorts by name, so exactly the two profiles are expected. The record of given
    // profiles lives beside Profiles, not in it.
    EXPECT_EQ(QDir(user() + "Profiles").entryList(QDir::Files), QStringList({"A.apf", "New.apf"}));
}

TEST_F(SettingsFolderTest, ShippedProfileTheUserDeletedStaysDeleted) {
    ship("Profiles/A.apf", "[Main]\n");
    ship("Profiles/B.apf", "[Main]\n");
    start();
    ASSERT_TRUE(QFile::remove(user() + "Profiles/B.apf"));
    // A second start must go by its record of given profiles rather than copy whatever is missing.
    start();
    EXPECT_FALSE(QFileInfo::exists(user() + "Profiles/B.apf"));
    EXPECT_TRUE(QFileInfo::exists(user() + "Profiles/A.apf"));
}

TEST_F(SettingsFolderTest, DeletedPreferencesAreCopiedAgainFromTheInstallation) {
    ship("Preferences.ini", "[Main]\nProfile=1\n");
    start();
    ASSERT_TRUE(QFile::remove(user() + "Preferences.ini"));
    start();
    // Unlike a profile, a deleted Preferences.ini comes back with the shipped contents.
    EXPECT_EQ(read(user() + "Preferences.ini"), "[Main]\nProfile=1\n");
}

TEST_F(SettingsFolderTest, InstallationWithoutDataStillGivesAProfileFolder) {
    QDir().mkpath(app());
    EXPECT_EQ(start(), user());
    // The Profiles folder is made even with nothing to copy, and no Preferences.ini is invented.
    EXPECT_TRUE(QFileInfo(user() + "Profiles").isDir());
    EXPECT_FALSE(QFileInfo::exists(user() + "Preferences.ini"));
}

TEST_F(SettingsFolderTest, FullDiskAtTheFirstStartLeavesNoEmptyCopyAndSaysSo) {
    ship("Preferences.ini", "[Main]\nOverwrite=0\nAptotic=0\nProfile=1\n");
    ship("Profiles/A.apf", "[Main]\nType=mp4\nPara=0\n");
    QDir().mkpath(user());
    QString message;
    {
        // Inside this block writes are limited to 8 bytes, fewer than either shipped file holds.
        const ScopedFileSizeLimit full(8);
        try {
            start();
        } catch (const EPlatformError& error) {
            message = error.message();
        }
    }
    // The error names Preferences.ini, and neither file may remain, not even a truncated one.
    EXPECT_EQ(message, "Unable to write to " + user() + "Preferences.ini");
    EXPECT_FALSE(QFileInfo::exists(user() + "Preferences.ini"));
    EXPECT_FALSE(QFileInfo::exists(user() + "Profiles/A.apf"));
    // The next start, with room again, gives what the first could not.
    start();
    EXPECT_EQ(read(user() + "Preferences.ini"), read(app() + "Preferences.ini"));
    EXPECT_EQ(read(user() + "Profiles/A.apf"), read(app() + "Profiles/A.apf"));
}

TEST_F(SettingsFolderTest, FullDiskKeepsTheRecordOfGivenProfiles) {
    ship("Profiles/A long name that makes the record longer than the room left.apf", "[M]\n");
    start();
    const QString record = user() + ".shipped-profiles";
    const QByteArray given = read(record);
    // The long profile name makes the record longer than 32 bytes, so rewriting it under the limit
    // below must fail.
    ASSERT_GT(given.size(), 32);
    ship("Profiles/N.apf", "[M]\n");
    {
        const ScopedFileSizeLimit full(32);
        // N.apf is 4 bytes and fits under 32, so the failure comes from the record. The old record
        // must then survive whole.
        EXPECT_THROW(start(), EPlatformError);
    }
    EXPECT_EQ(read(record), given);
}

TEST_F(SettingsFolderTest, LinkInTheUserFolderIsNeverFollowed) {
    ship("Preferences.ini", "[Main]\nProfile=1\n");
    QDir().mkpath(user());
    const QString elsewhere = root_.path() + "/elsewhere.ini";
    // The link points at a file that does not exist. Copying Preferences.ini through the link
    // would create that file.
    ASSERT_TRUE(QFile::link(elsewhere, user() + "Preferences.ini"));
    start();
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
}

namespace {

struct OwnFolderCase {
    std::string name;
    // Either makes a folder under the test's temporary root or returns a fixed system path.
    std::function<QString(const QString& root)> folder;  // made under root
    // When true, the folder itself is written into the package file list.
    bool listedByPackage;
    // The result IsOwnApplicationFolder must give.
    bool own;
};

void PrintTo(const OwnFolderCase& c, std::ostream* os) {
    *os << c.name;
}

class OwnApplicationFolder : public ::testing::TestWithParam<OwnFolderCase> {
protected:
    QTemporaryDir root_;
};

}  // namespace

TEST_P(OwnApplicationFolder, DecidesWhereTheSettingsLive) {
    const OwnFolderCase& c = GetParam();
    const QString folder = c.folder(root_.path());
    // One path per line. Every case lists the root, /usr and the program's binary, and only listed
    // cases add the folder under test.
    const QString list = root_.path() + "/vantrel-splitter.list";
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("/.\n/usr\n/usr/bin/vantrel-splitter\n");
    if (c.listedByPackage) file.write(QFile::encodeName(folder) + "\n");
    file.close();
    EXPECT_EQ(IsOwnApplicationFolder(folder, list), c.own);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnApplicationFolder,
    ::testing::Values(
        OwnFolderCase{"WritablePortableFolder",
                      [](const QString& root) {
                          // Writable, outside /usr and not in the list, so the folder is the
                          // program's own.
                          QDir().mkpath(root + "/portable");
                          return root + "/portable";
                      },
                      false, true},
        // Root may write there, and still it is the system's.
        OwnFolderCase{"UnderUsr",
                      [](const QString&) { return QString("/usr/lib/vantrel-splitter"); }, false,
                      false},
        OwnFolderCase{"UnderUsrLocal",
                      [](const QString&) { return QString("/usr/local/lib/vantrel-splitter"); },
                      false, false},
        OwnFolderCase{"InstalledByThePackageElsewhere",
                      [](const QString& root) {
                          // Outside /usr, yet the package list names it, so it is not the
                          // program's own.
                          QDir().mkpath(root + "/opt/vantrel-splitter");
                          return root + "/opt/vantrel-splitter";
                      },
                      true, false},
        OwnFolderCase{"LinkToAFolderUnderUsr",
                      [](const QString& root) {
                          // The link's own path lies outside /usr, so the target it resolves to
                          // must decide.
                          QFile::link("/usr/lib", root + "/looks-portable");
                          return root + "/looks-portable";
                      },
                      false, false}),
    [](const ::testing::TestParamInfo<OwnFolderCase>& info) { return info.param.name; });
