/*
 * Tests that saving the editor's profile while a ScopedFileSizeLimit of 8 bytes is held throws
 * EPlatformError and leaves every existing profile file byte for byte as it was. The limit lives
 * only inside a block around the save, so the fixture's writes and the reads that follow are not
 * subject to it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/logic/PlatformError.h"
#include "profiles/CurrentProfile.h"
#include "support/FileLimits.h"
#include "support/ProfileFixture.h"

namespace {

// A missing file reads as "<missing>", so a deleted file fails the comparison instead of matching
// an empty array.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// One Video row, Quality, with two choices, their values, an index and a command, long enough to
// pass 8 bytes.
const QByteArray kProfile =
    "[Main]\nType=mp4\nPara=1\n0=Quality\n\n[Quality]\nSort=1\nCaption=High,Low,\n"
    "Value=20,28,\nIndex=0\ncmd=-crf\n";

using ProfileFullDisk = ProfileFixture;

}  // namespace

// "Save as" copies the profile, then saves the rows into the copy: on a full
// disk either step must leave the file that was there as it was.
TEST_F(ProfileFullDisk, SaveAsKeepsTheTargetAndSaysSo) {
    const QString source = loadProfile(kProfile);
    const QByteArray before = "[Main]\nType=avi\n";
    const QString target = writeProfile("target", before);
    QString message;
    {
        // The limit ends with the block, before the files are read back.
        const ScopedFileSizeLimit full(8);
        try {
            SaveProfileValuesAs(opSettingForm->Profile(), source, target);
        } catch (const EPlatformError& error) {
            message = error.message();
        }
    }
    EXPECT_EQ(message, "Unable to write to " + target);
    EXPECT_EQ(ReadAll(target), before);
    EXPECT_EQ(ReadAll(source), kProfile);
    // Hidden entries are listed too, so any leftover temporary copy would fail this check.
    EXPECT_EQ(QDir(appDir() + "Profiles").entryList(QDir::Files | QDir::Hidden),
              QStringList({"target.apf", "test.apf"}));
}

TEST_F(ProfileFullDisk, SaveKeepsTheProfileAndSaysSo) {
    const QString path = loadProfile(kProfile);
    // Picking Low makes the rows differ from the file, so a save that got through would change it.
    opSettingForm->SetShownValue(TRowGroup::Video, "Quality", "Low");
    {
        const ScopedFileSizeLimit full(8);
        EXPECT_THROW(SaveProfileValues(opSettingForm->Profile(), path), EPlatformError);
    }
    EXPECT_EQ(ReadAll(path), kProfile);
}
