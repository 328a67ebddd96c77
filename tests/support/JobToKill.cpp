/*
 * When the variable names a folder, points the application environment at it and fills the main
 * window with profile "Test" and a range from zero to 99 hours, so all of source.mkv is cut. It
 * then runs the job and tears the windows down.
 */
#include "support/JobToKill.h"

#include <QComboBox>
#include <QLineEdit>

#include "app/Main.h"
#include "app/Windows.h"
#include "platform/system/AppEnvironment.h"
#include "profiles/OutputSettings.h"
#include "split/SplitJob.h"

int RunJobToKillIfAsked() {
    const QString folder = qEnvironmentVariable(JobToKillVariable);
    if (folder.isEmpty()) return -1;
    AppEnvironmentSeam::Override(folder, QString());
    CreateApplicationWindows();
    MainForm->cmbProfile->setCurrentText("Test");
    MainForm->edtSource->setText(folder + "/source.mkv");
    MainForm->edtStart->setText("00:00:00");
    MainForm->edtEnd->setText("99:00:00");
    MainForm->edtOutputDir->setText(folder + "/out/");
    OutputExtension = ".mp4";
    RunSplitJobWithDuration(*MainForm, QString(), 1);
    DestroyApplicationWindows();
    return 0;
}
