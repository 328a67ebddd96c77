#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>

// Every test gets its own application folder. Windows are created on
// request, after the test has put what it needs into the folder.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The application folder, ending in "/".
    QString appDir() const;
    // Writes a file below the application folder (folders created).
    void writeFile(const QString& relativePath, const QByteArray& contents) const;
    // Copies the shipped data folder (Profiles/, Preferences.ini, ...) in.
    void installShippedData() const;
    // Creates the six windows in order, as the program does at start-up,
    // with firstArgument as the command line's first argument.
    void createWindows(const QString& firstArgument = QString());
    // Destroys the windows and gives the test a new, empty application
    // folder and empty seam records, as the next case of a table needs.
    void startAfresh();

private:
    std::unique_ptr<QTemporaryDir> dir_ = std::make_unique<QTemporaryDir>();
    bool windowsCreated_ = false;
};
