/*
 * Prepares an application folder holding the built encoder, a bare MP4 profile "Test" and an
 * output folder, and points the main window at them. split then sets only the source, the range
 * and the section mode before running the job.
 */
#include "support/RealEncoder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

#include "app/Main.h"
#include "profiles/OutputSettings.h"
#include "split/SplitJob.h"
#include "support/BuiltEncoder.h"
#include "support/Media.h"

void RealEncoderFixture::SetUp() {
    AppFixture::SetUp();
    // A fatal assertion ends SetUp, and gtest then skips the test body.
    ASSERT_TRUE(CopyBuiltEncoder(appDir())) << "the encoder is not built";
    writeFile("Profiles/Test.apf", "[Main]\nType=mp4\n");
    QDir().mkpath(appDir() + "out");
    createWindows();
    MainForm->cmbProfile->addItem("Test");
    MainForm->cmbProfile->setCurrentText("Test");
    MainForm->edtOutputDir->setText(appDir() + "out/");
    OutputExtension = ".mp4";
}

void RealEncoderFixture::split(const QString& source, const QString& start, const QString& end,
                               int count, const QString& options) {
    MainForm->edtSource->setText(source);
    MainForm->edtStart->setText(start);
    MainForm->edtEnd->setText(end);
    (count == 1 ? MainForm->rdbStartEnd : MainForm->rdbEqual)->setChecked(true);
    MainForm->edtSectionQty->setText(QString::number(count));
    // The probed duration goes in milliseconds, for example a 2.0 s clip gives 2000; an unreadable
    // source gives -1000.
    RunSplitJobWithDuration(*MainForm, options, qint32(ProbeDuration(source) * 1000));
}
