/*
 * Gives each test its own temporary application folder, writes files into it and creates the
 * program's windows against it through the environment seam. SetUp clears the message-box,
 * file-dialog and shell records. TearDown destroys the windows only if createWindows ran, and then
 * resets the environment override. startAfresh runs TearDown, swaps in a new folder and runs SetUp
 * again, which lets one test run several table cases.
 */
#include "support/AppFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "app/Windows.h"
#include "platform/seams/FileDialogs.h"
#include "platform/seams/MessageBox.h"
#include "platform/seams/Shell.h"
#include "platform/system/AppEnvironment.h"

void AppFixture::SetUp() {
    // A folder that failed to be created fails the test here, before any file is written.
    ASSERT_TRUE(dir_->isValid());
    MessageBoxSeam::Clear();
    FileDialogSeam::Clear();
    ShellSeam::Clear();
}

void AppFixture::TearDown() {
    if (windowsCreated_) DestroyApplicationWindows();
    windowsCreated_ = false;
    AppEnvironmentSeam::Reset();
}

void AppFixture::startAfresh() {
    TearDown();
    // Replacing the pointer deletes the old QTemporaryDir, and that removes the previous folder
    // with its contents.
    dir_ = std::make_unique<QTemporaryDir>();
    SetUp();
}

QString AppFixture::appDir() const {
    return dir_->path() + '/';
}

void AppFixture::writeFile(const QString& relativePath, const QByteArray& contents) const {
    const QString path = appDir() + relativePath;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(contents);
}

void AppFixture::installShippedData() const {
    const QString data = QStringLiteral(VANTREL_SOURCE_DIR "/data");
    QDirIterator it(data, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // Keeps the path below the data folder. For example, data + "/Profiles/x.apf" becomes
        // appDir() + "Profiles/x.apf".
        const QString target = appDir() + source.mid(data.size() + 1);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(source, target);
    }
}

void AppFixture::createWindows(const QString& firstArgument) {
    // Profiles is created before the windows read it. If a file already has that name, the call
    // fails and the file stays.
    QDir().mkpath(appDir() + "Profiles");
    AppEnvironmentSeam::Override(dir_->path(), firstArgument);
    CreateApplicationWindows();
    windowsCreated_ = true;
}
