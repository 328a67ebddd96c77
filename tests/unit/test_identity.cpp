/*
 * Checks that the application identity constants agree with the packaging files in the source tree
 * and with the running application. Whole files are read, and single values are pulled out with
 * regular expressions and compared with ApplicationId, WindowClass and a fixed licence string. The
 * last test applies the identity to the live application and then puts the previous values back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>

#include "app/Identity.h"

namespace {

// Adjacent string literals join at compile time, so VANTREL_SOURCE_DIR must expand to a string
// literal; the trailing slash lets file names be appended directly.
const QString kPackaging = QStringLiteral(VANTREL_SOURCE_DIR "/packaging/");

// Gives an empty string when the file cannot be opened, so callers treat isEmpty as "file missing"
// and stop with ASSERT before matching.
QString ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Returns the first match's group 1, or an empty string when nothing matches; MultilineOption
// makes ^ and $ match at each line rather than only at the text's ends.
QString Captured(const QString& text, const QString& pattern) {
    return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text).captured(1);
}

}  // namespace

TEST(Identity, DesktopEntryIsNamedAfterTheIdAndGivesTheWindowClass) {
    const QString entry = ReadAll(kPackaging + ApplicationId + ".desktop");
    ASSERT_FALSE(entry.isEmpty());
    EXPECT_EQ(Captured(entry, "^StartupWMClass=(.*)$"), WindowClass);
}

TEST(Identity, MetainfoCarriesTheIdAndTheLicence) {
    const QString metainfo = ReadAll(kPackaging + ApplicationId + ".metainfo.xml");
    ASSERT_FALSE(metainfo.isEmpty());
    EXPECT_EQ(Captured(metainfo, "<id>(.*)</id>"), ApplicationId);
    EXPECT_EQ(Captured(metainfo, "<launchable type=\"desktop-id\">(.*)</launchable>"),
              QString(ApplicationId) + ".desktop");
    EXPECT_EQ(Captured(metainfo, "<project_license>(.*)</project_license>"), "GPL-3.0-or-later");
}

// An address is a real one or none at all.
TEST(Identity, NoPlaceholderAddressInThePackaging) {
    // Only regular files directly in the folder are scanned; subfolders are not searched.
    for (const QString& name : QDir(kPackaging).entryList(QDir::Files)) {
        const QString text = ReadAll(kPackaging + name);
        for (const char* placeholder : {"example.com", "example.org", "example.net"})
            EXPECT_FALSE(text.contains(QLatin1String(placeholder))) << name.toStdString();
    }
}

TEST(Identity, AppliedToTheApplication) {
    // The current values are saved first and restored at the end; the checks use EXPECT, which
    // does not return, so the restore runs even when they fail and later tests see the old
    // identity.
    const QString name = QGuiApplication::applicationName();
    const QString desktopFile = QGuiApplication::desktopFileName();
    ApplyIdentity();
    EXPECT_EQ(QGuiApplication::applicationName(), WindowClass);
    EXPECT_EQ(QGuiApplication::desktopFileName(), ApplicationId);
    QGuiApplication::setApplicationName(name);
    QGuiApplication::setDesktopFileName(desktopFile);
}
