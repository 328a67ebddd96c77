#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/system/AppEnvironment.h"

namespace {

// An installed application folder and the user's configuration folder, both
// inside one temporary folder.
class SettingsFolderTest : public ::testing::Test {
protected:
    QString app() const { return root_.path() + "/app/"; }
    QString user() const { return root_.path() + "/config/vantrel-splitter/"; }

    static void write(const QString& path, const QByteArray& contents) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(contents);
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void ship(const QString& relativePath, const QByteArray& contents) const {
        write(app() + relativePath, contents);
        // Installed files belong to root and are read-only for the user.
        QFile::setPermissions(app() + relativePath,
                              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // A start of the installed program.
    QString start() const { return SettingsFolderFor(app(), false, user()); }

    QTemporaryDir root_;
};

}  // namespace

TEST_F(SettingsFolderTest, WritableApplicationFolderKeepsItsOwnFiles) {
    ship("Preferences.ini", "[Main]\nProfile=1\n");
    ship("Profiles/A.apf", "[Main]\n");
    EXPECT_EQ(SettingsFolderFor(root_.path() + "/app", true, user()), app());
    EXPECT_FALSE(QFileInfo::exists(user()));
}

TEST_F(SettingsFolderTest, FirstStartCopiesPreferencesAndProfilesForTheUserToWrite) {
    ship("Preferences.ini", "[Main]\nProfile=1\n");
    ship("Profiles/A.apf", "[Main]\nType=mp4\n");
    ship("Profiles/Settings of the source file..apf", "[Main]\nType=\n");
    EXPECT_EQ(start(), user());
    for (const char* name :
         {"Preferences.ini", "Profiles/A.apf", "Profiles/Settings of the source file..apf"}) {
        EXPECT_EQ(read(user() + name), read(app() + name)) << name;
        EXPECT_TRUE(QFile::permissions(user() + name) & QFile::WriteOwner) << name;
    }
}

TEST_F(SettingsFolderTest, LaterStartsNeverOverwriteTheUsersFiles) {
    ship("Preferences.ini", "[Main]\nProfile=1\n");
    ship("Profiles/A.apf", "[Main]\nType=mp4\n");
    start();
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
    EXPECT_EQ(QDir(user() + "Profiles").entryList(QDir::Files), QStringList({"A.apf", "New.apf"}));
}

TEST_F(SettingsFolderTest, ShippedProfileTheUserDeletedStaysDeleted) {
    ship("Profiles/A.apf", "[Main]\n");
    ship("Profiles/B.apf", "[Main]\n");
    start();
    ASSERT_TRUE(QFile::remove(user() + "Profiles/B.apf"));
    start();
    EXPECT_FALSE(QFileInfo::exists(user() + "Profiles/B.apf"));
    EXPECT_TRUE(QFileInfo::exists(user() + "Profiles/A.apf"));
}

TEST_F(SettingsFolderTest, DeletedPreferencesAreCopiedAgainFromTheInstallation) {
    ship("Preferences.ini", "[Main]\nProfile=1\n");
    start();
    ASSERT_TRUE(QFile::remove(user() + "Preferences.ini"));
    start();
    EXPECT_EQ(read(user() + "Preferences.ini"), "[Main]\nProfile=1\n");
}

TEST_F(SettingsFolderTest, InstallationWithoutDataStillGivesAProfileFolder) {
    QDir().mkpath(app());
    EXPECT_EQ(start(), user());
    EXPECT_TRUE(QFileInfo(user() + "Profiles").isDir());
    EXPECT_FALSE(QFileInfo::exists(user() + "Preferences.ini"));
}
