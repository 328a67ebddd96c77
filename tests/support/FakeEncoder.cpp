/*
 * Sets up a split job whose encoder is a bash script written into the test's folder. SetUp writes
 * the profile and source files, creates the windows and fills in the main form's fields, then
 * installs the script with a body that exits with 0. Tests that need different behaviour call
 * installEncoder again before runJob. args.log and the message-box records are read back
 * afterwards.
 */
#include "support/FakeEncoder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "app/Main.h"
#include "platform/seams/MessageBox.h"
#include "prefs/Settings.h"
#include "profiles/OutputSettings.h"
#include "split/SplitJob.h"

void FakeEncoderFixture::SetUp() {
    AppFixture::SetUp();
    writeFile("Profiles/Test.apf", "[Main]\nType=mp4\n");
    writeFile("src.mov", "not really a video");
    QDir().mkpath(outputDir());
    createWindows();
    // Tests run jobs again over their own clips; the question is tested
    // where it is asked for.
    SettingForm->chkOverwrite->setChecked(true);
    // The item is added by hand, so "Test" is selectable even if the profile list was built before
    // the file existed.
    MainForm->cmbProfile->addItem("Test");
    MainForm->cmbProfile->setCurrentText("Test");
    MainForm->edtSource->setText(appDir() + "src.mov");
    MainForm->edtStart->setText("00:00:10");
    MainForm->edtEnd->setText("00:00:20");
    MainForm->edtOutputDir->setText(outputDir());
    OutputExtension = ".mp4";
    installEncoder("exit 0");
}

void FakeEncoderFixture::installEncoder(const QString& body) {
    // The clip length is the end capped at 60 minus the start, from arguments five and seven. With
    // 10 and 10 the length is 10; with 55 and 10 it is 60 - 55 = 5.
    const QString script =
        "#!/bin/bash\n"
        "echo \"$*\" >> '" +
        appDir() +
        "args.log'\n"
        "out=\"${@: -1}\"\n"
        // A real clip of the asked length, cut short where the 60 s source
        // ends, as the program checks it.
        "len=$(awk \"BEGIN { e = $5 + $7; print (e > 60 ? 60 : e) - $5 }\")\n"
        "ffmpeg -v error -nostdin -y -f lavfi -i \"testsrc=size=64x48:rate=25:duration=$len\" "
        "-f lavfi -i \"sine=sample_rate=8000:duration=$len\" -shortest -c:v mpeg4 \"$out\"\n" +
        body + "\n";
    writeFile("wmaspi.dll", script.toUtf8());
    // Owner execute permission lets the program start the script directly.
    QFile::setPermissions(appDir() + "wmaspi.dll",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void FakeEncoderFixture::runJob(qint32 durationMs) {
    // The duration stands in for the source's length. The default of 60 000 ms matches the
    // script's 60 s cap.
    RunSplitJobWithDuration(*MainForm, QString(), durationMs);
}

QStringList FakeEncoderFixture::loggedCommandLines() const {
    QFile log(appDir() + "args.log");
    if (!log.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

QStringList FakeEncoderFixture::shownCaptions() const {
    QStringList captions;
    for (const auto& box : MessageBoxSeam::ShownBoxes()) captions.append(box.caption);
    return captions;
}
