/*
 * Plays a generated video whose frames each carry their own grey level, steps to marks with the
 * keys, runs the split through the real encoder and reads the clip's levels back to name the
 * frames it holds. FrameAt turns a mark's time code into a source frame index, NearestNeighbour
 * ties a level to a frame, and Pictures folds the repeats a constant-rate re-encoding adds. Each
 * case pairs a frame rate with a profile: a lossless copy or a re-encoding, at 29.97 or at a
 * variable rate.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <ostream>

#include "app/Main.h"
#include "platform/media/FilterGraph.h"
#include "platform/media/VideoWindow.h"
#include "platform/seams/MessageBox.h"
#include "platform/widgets/DSTrackBar.h"
#include "profiles/OutputSettings.h"
#include "source/TimeCode.h"
#include "support/AppFixture.h"
#include "support/BuiltEncoder.h"
#include "support/FrameMedia.h"

// What is shown is what is cut: marks set with the keys on the frames the
// preview shows, a split through the real encoder, and the clip's frames
// compared with the source's.
namespace {

struct CutCase {
    const char* name;
    TFrameRate rate;
    const char* profile;
    const char* extension;
};

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

// Each press is its own key click on the main window, so seven presses are seven separate steps.
void Press(Qt::Key key, int times = 1) {
    for (int i = 0; i < times; ++i) QTest::keyClick(MainForm, key);
}

// A re-encoding at a constant rate repeats frames of a variable-rate
// source; what counts is the run of different pictures (neighbours in the
// source never share a grey).
QVector<double> Pictures(const QVector<double>& levels) {
    QVector<double> pictures;
    for (const double level : levels)
        if (pictures.isEmpty() || std::abs(pictures.last() - level) > 8) pictures.append(level);
    return pictures;
}

// The source frame a mark starts: the first whose time is not before it.
int FrameAt(const QVector<double>& times, const QString& timeCode) {
    // Both sides are compared in whole milliseconds, so a time code that rounds a frame's time
    // still finds that frame.
    const qint64 mark = WholeMilliseconds(TimeCodeToSeconds(timeCode));
    for (int i = 0; i < times.size(); ++i)
        if (WholeMilliseconds(times[i]) >= mark) return i;
    // -1 when the mark lies after every frame; the assertions on first then fail.
    return -1;
}

class FrameExactCut : public AppFixture, public ::testing::WithParamInterface<CutCase> {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        installShippedData();
        // Without the built encoder copied into the app folder, the split below cannot run.
        ASSERT_TRUE(CopyBuiltEncoder(appDir())) << "the encoder is not built";
        // The clip is written here and looked for here by name.
        QDir().mkpath(appDir() + "out");
    }
};

}  // namespace

TEST_P(FrameExactCut, ClipRunsFromTheFrameShownAtTheStartToTheOneBeforeTheEnd) {
    const QString source = MakeLevelVideo(GetParam().rate);
    const QVector<double> levels = FrameLevels(source);
    const QVector<double> times = FrameTimes(source);
    ASSERT_EQ(levels.size(), times.size());
    createWindows();
    // Chosen as a user does: the profile is loaded when picked.
    MainForm->cmbProfile->setCurrentText(GetParam().profile);
    ASSERT_EQ(MainForm->cmbProfile->currentText(), GetParam().profile);
    // The change handler is called by hand so the picked profile is loaded before the source.
    MainForm->cmbProfileChange();
    MainForm->LoadSource(source);
    // The trackbar's maximum turns positive once the source is open; up to 10 s are allowed.
    ASSERT_TRUE(QTest::qWaitFor([] { return MainForm->tkbProgress->Max() > 0; }, 10000));
    MainForm->imgPauseClick();
    MainForm->edtOutputDir->setText(appDir() + "out/");

    Press(Qt::Key_Right, 2);
    // These presses only set where the start mark falls; first must lie past frame 0.
    Press(Qt::Key_Period, 7);
    const double startShown = ShownLevel(MainForm->VideoWindow);
    Press(Qt::Key_I);
    // 45 frame steps, so the end mark lies 45 source frames after the start mark.
    Press(Qt::Key_Period, 45);
    const double endShown = ShownLevel(MainForm->VideoWindow);
    Press(Qt::Key_O);

    const int first = FrameAt(times, MainForm->edtStart->text());
    const int end = FrameAt(times, MainForm->edtEnd->text());
    ASSERT_GT(first, 0) << MainForm->edtStart->text().toStdString();
    EXPECT_EQ(end - first, 45) << "each step is one frame";
    // The picture shown at the mark must be its own frame, not a neighbour of it.
    EXPECT_EQ(NearestNeighbour(levels, first, startShown), first) << "the start mark's frame";
    EXPECT_EQ(NearestNeighbour(levels, end, endShown), end) << "the end mark's frame";
    EXPECT_TRUE(MainForm->labLength->text().startsWith("The length of the marked rang is "));

    // Clicking start runs the split; a "Completed" box is its end.
    QTest::mouseClick(MainForm->imgStart, Qt::LeftButton);
    ASSERT_FALSE(MessageBoxSeam::ShownBoxes().isEmpty());
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().last().caption, "Completed")
        << MessageBoxSeam::ShownBoxes().last().text.toStdString();
    const QString clip = appDir() + "out/" + QFileInfo(source).completeBaseName() + "_Clip1" +
                         GetParam().extension;
    const QVector<double> cut = Pictures(FrameLevels(clip));
    ASSERT_FALSE(cut.isEmpty()) << clip.toStdString();
    // The clip holds first to end - 1, so 45 different pictures: the end mark's frame is left out.
    EXPECT_EQ(cut.size(), end - first);
    EXPECT_EQ(NearestNeighbour(levels, first, cut.first()), first) << "the clip's first frame";
    EXPECT_EQ(NearestNeighbour(levels, end - 1, cut.last()), end - 1) << "the clip's last frame";
}

INSTANTIATE_TEST_SUITE_P(
    EndToEnd, FrameExactCut,
    ::testing::Values(
        CutCase{"LosslessExactAt2997", TFrameRate::Ntsc2997, "Settings of the source file.", ".mp4"},
        CutCase{"LosslessExactAtAVariableRate", TFrameRate::Variable,
                "Settings of the source file.", ".mp4"},
        CutCase{"ReencodedAt2997", TFrameRate::Ntsc2997, "MP4 H.264 + AAC", ".mp4"},
        CutCase{"ReencodedAtAVariableRate", TFrameRate::Variable, "MP4 H.264 + AAC", ".mp4"}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });
