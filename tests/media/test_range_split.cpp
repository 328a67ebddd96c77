#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/seams/MessageBox.h"
#include "profiles/OutputSettings.h"
#include "split/SplitJob.h"
#include "support/BuiltEncoder.h"
#include "test_range_fixture.h"

// A range marked with a key and a button reaches the real encoder through
// the time fields, as the split job reads them.
TEST_F(RangeWindow, MarkedRangeSplitsThroughTheRealEncoder) {
    loadPaused(30, 30);
    ASSERT_TRUE(CopyBuiltEncoder(appDir())) << "the encoder is not built";
    // A minimal profile that declares only the mp4 type, registered in the profile combo below.
    writeFile("Profiles/Test.apf", "[Main]\nType=mp4\n");
    QDir().mkpath(appDir() + "out");
    MainForm->cmbProfile->addItem("Test");
    MainForm->cmbProfile->setCurrentText("Test");
    MainForm->edtOutputDir->setText(appDir() + "out/");
    OutputExtension = ".mp4";

    // After stopping, each Shift+Right here moves 10 s, as the field checks that follow confirm:
    // the start lands at 10 and the end at 20.
    MainForm->imgStopClick();
    QTest::keyClick(MainForm, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(MainForm, Qt::Key_I);
    QTest::keyClick(MainForm, Qt::Key_Right, Qt::ShiftModifier);
    QTest::mouseClick(MainForm->imgSelEnd, Qt::LeftButton);
    ASSERT_EQ(MainForm->edtStart->text(), "00:00:10");
    ASSERT_EQ(MainForm->edtEnd->text(), "00:00:20");

    MainForm->rdbEqual->setChecked(true);
    MainForm->edtSectionQty->setText("2");
    // The 10-second range split into 2 equal sections should yield two files of about 5 s each,
    // checked within 0.08 s.
    RunSplitJobWithDuration(*MainForm, QString(), MainForm->FilterGraph->Duration());
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1);
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().last().caption, "Completed");
    const QString clip = QFileInfo(MainForm->edtSource->text()).completeBaseName();
    for (int i = 1; i <= 2; ++i)
        EXPECT_NEAR(ProbeDuration(appDir() + "out/" + clip + "_Clip" + QString::number(i) + ".mp4"),
                    5.0, 0.08)
            << i;
}
