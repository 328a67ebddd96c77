#include "platform/system/AppEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <optional>

#include "platform/logic/PlatformError.h"
#include "platform/logic/WholeFile.h"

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

// Writes what the user is given; a write that fails is remembered and the
// rest still done, so one full or broken file does not hold back the others.
class TGiving final {
public:
    void Copy(const QString& from, const QString& to) {
        if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) return;
        const std::optional<QByteArray> bytes = ReadWholeFile(from, kMaxSettingsFileBytes);
        if (!bytes) return;
        Write(to, *bytes);
    }
    void Write(const QString& path, const QByteArray& bytes) {
        try {
            ReplaceFileContents(path, bytes);
        } catch (const EPlatformError& error) {
            if (!failure_) failure_ = error;
        }
    }
    void RaiseFirstFailure() const {
        if (failure_) throw *failure_;
    }

private:
    std::optional<EPlatformError> failure_;
};

QStringList ReadLines(const QString& path) {
    const std::optional<QByteArray> bytes = ReadWholeFile(path, kMaxSettingsFileBytes);
    return bytes ? QString::fromUtf8(*bytes).split('\n', Qt::SkipEmptyParts) : QStringList();
}

void GiveShippedProfiles(TGiving& giving, const QString& shipped, const QString& user,
                         const QString& record) {
    QStringList given = ReadLines(record);
    const qsizetype before = given.size();
    for (const QString& name : QDir(shipped).entryList(QDir::Files)) {
        if (given.contains(name)) continue;
        giving.Copy(shipped + name, user + name);
        // A copy that failed is tried again at the next start.
        if (QFileInfo::exists(user + name)) given.append(name);
    }
    if (given.size() != before) giving.Write(record, (given.join('\n') + '\n').toUtf8());
}

bool IsUnder(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + '/');
}

// A folder that a package installed: dpkg lists it among the package's
// files.
bool InstalledByPackage(const QString& folder, const QString& packageList) {
    const std::optional<QByteArray> list = ReadWholeFile(packageList, 64 * 1024 * 1024);
    if (!list) return false;
    const QByteArray line = QFile::encodeName(folder);
    for (const QByteArray& entry : list->split('\n'))
        if (entry == line) return true;
    return false;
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

bool IsOwnApplicationFolder(const QString& applicationFolder, const QString& packageList) {
    QString folder = QFileInfo(applicationFolder).canonicalFilePath();
    if (folder.isEmpty()) folder = QDir::cleanPath(QDir(applicationFolder).absolutePath());
    // Root may write anywhere, so being writable alone does not make a
    // folder ours: what the system's package manager or an administrator put
    // under /usr is never rewritten by the program running from it.
    if (IsUnder(folder, QStringLiteral("/usr"))) return false;
    if (InstalledByPackage(folder, packageList)) return false;
    return QFileInfo(folder).isWritable();
}

QString SettingsFolderFor(const QString& applicationFolder, bool ownApplicationFolder,
                          const QString& userFolder) {
    return WithSlash(ownApplicationFolder ? applicationFolder : userFolder);
}

void GiveUserSettings(const QString& applicationFolder, const QString& userFolder) {
    const QString application = WithSlash(applicationFolder);
    const QString user = WithSlash(userFolder);
    if (user == application) return;
    if (!QDir().mkpath(user + "Profiles"))
        throw EPlatformError(QStringLiteral("Unable to write to %1").arg(user + "Profiles"));
    TGiving giving;
    giving.Copy(application + "Preferences.ini", user + "Preferences.ini");
    GiveShippedProfiles(giving, application + "Profiles/", user + "Profiles/",
                        user + kGivenProfiles);
    giving.RaiseFirstFailure();
}

QString SettingsFolder() {
    const QString application = ExecutableFolder();
    if (overriddenUserFolder) return SettingsFolderFor(application, false, *overriddenUserFolder);
    return SettingsFolderFor(
        application,
        IsOwnApplicationFolder(application,
                               QStringLiteral("/var/lib/dpkg/info/vantrel-splitter.list")),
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
