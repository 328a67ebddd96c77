#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>

#include "app/Look.h"
#include "platform/seams/FileDialogs.h"
#include "platform/seams/MessageBox.h"
#include "platform/seams/Shell.h"
#include "support/JobToKill.h"
#include "support/Media.h"

int main(int argc, char** argv) {
    // One locale for every test, whatever the machine's; children (the
    // encoder, ffmpeg) inherit it. Tests about the locale switch it themselves.
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");
    // gtest's discovery runs this binary without ctest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // The windows under test look and measure as the program's do.
    ApplyLook(application);
    // Nothing a test does may block on a dialog or reach the desktop.
    MessageBoxSeam::Install();
    FileDialogSeam::Install();
    ShellSeam::Install();
    if (const int status = RunJobToKillIfAsked(); status >= 0) return status;
    if (application.arguments().contains("--make-shared-media")) return MakeAllSharedMedia();
    return RUN_ALL_TESTS();
}
