#include "platform/system/AppEnvironment.h"

#include <QCoreApplication>
#include <QStringList>
#include <optional>

namespace {
std::optional<QString> overriddenFolder;
std::optional<QString> overriddenArgument;
QString applicationTitle;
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
void Reset() {
    overriddenFolder.reset();
    overriddenArgument.reset();
}
}  // namespace AppEnvironmentSeam
