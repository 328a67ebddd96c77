#include "platform/system/AppEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <optional>

namespace {
std::optional<QString> overriddenFolder;
std::optional<QString> overriddenArgument;
std::optional<QString> overriddenUserFolder;
QString applicationTitle;

// Names of the shipped profiles the user has been given, one a line: a
// shipped profile the user has deleted stays deleted.
const QString kGivenProfiles = QStringLiteral(".shipped-profiles");

QString WithSlash(const QString& folder) {
    return folder.endsWith('/') ? folder : folder + '/';
}

// The copy is the user's to write, even of a read-only installed file.
void CopyUnlessPresent(const QString& from, const QString& to) {
    if (QFileInfo::exists(to) || !QFile::copy(from, to)) return;
    QFile::setPermissions(to, QFile::permissions(to) | QFile::ReadOwner | QFile::WriteOwner);
}

QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

void WriteLines(const QString& path, const QStringList& lines) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write((lines.join('\n') + '\n').toUtf8());
    file.commit();
}

void GiveShippedProfiles(const QString& shipped, const QString& user, const QString& record) {
    QStringList given = ReadLines(record);
    const qsizetype before = given.size();
    for (const QString& name : QDir(shipped).entryList(QDir::Files)) {
        if (given.contains(name)) continue;
        CopyUnlessPresent(shipped + name, user + name);
        // A copy that failed is tried again at the next start.
        if (QFileInfo::exists(user + name)) given.append(name);
    }
    if (given.size() != before) WriteLines(record, given);
}

}  // namespace

QString ExecutableFolder() {
    // applicationDirPath() reads /proc/self/exe, so a symbolic link to the
    // program still finds the real application folder.
    return overriddenFolder ? *overriddenFolder : QCoreApplication::applicationDirPath();
}

QString FirstCommandLineArgument() {
    if (overriddenArgument) return *overriddenArgument;
    const QStringList args = QCoreApplication::arguments();
    return args.size() > 1 ? args.at(1) : QString();
}

QString SettingsFolderFor(const QString& applicationFolder, bool applicationFolderWritable,
                          const QString& userFolder) {
    const QString application = WithSlash(applicationFolder);
    if (applicationFolderWritable) return application;
    const QString user = WithSlash(userFolder);
    QDir().mkpath(user + "Profiles");
    CopyUnlessPresent(application + "Preferences.ini", user + "Preferences.ini");
    GiveShippedProfiles(application + "Profiles/", user + "Profiles/", user + kGivenProfiles);
    return user;
}

QString SettingsFolder() {
    const QString application = ExecutableFolder();
    if (overriddenUserFolder) return SettingsFolderFor(application, false, *overriddenUserFolder);
    return SettingsFolderFor(
        application, QFileInfo(application).isWritable(),
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            "/vantrel-splitter");
}

QString ApplicationTitle() {
    return applicationTitle;
}
void SetApplicationTitle(const QString& title) {
    applicationTitle = title;
}

namespace AppEnvironmentSeam {
void Override(const QString& executableFolder, const QString& firstArgument) {
    overriddenFolder = executableFolder;
    overriddenArgument = firstArgument;
}
void OverrideInstalled(const QString& userFolder) {
    overriddenUserFolder = userFolder;
}
void Reset() {
    overriddenFolder.reset();
    overriddenArgument.reset();
    overriddenUserFolder.reset();
}
}  // namespace AppEnvironmentSeam
