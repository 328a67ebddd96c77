/*
 * Tests how the profile editor's grids paint fixed, choice and key cells, what hint each value
 * cell gives, and how typed and picked values reach the profile and its option string. Pixel
 * checks grab one cell from the grid's viewport with any cell editor hidden. They sample the
 * background near the cell's right edge, then detect text by its contrast against that background
 * or by its darkness. Every test starts from EditorCells: the example profile is written, the
 * windows are created, and the main window's BitBtn1 is clicked, which must leave opSettingForm as
 * the active window. EditorHints runs one check per HintCase row and compares each hint with the
 * option string that BuildEncoderOptions builds from the same profile.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include "app/Main.h"
#include "platform/widgets/Contrast.h"
#include "platform/widgets/ValueListEditor.h"
#include "profiles/OptionAssembly.h"
#include "support/ProfileFixture.h"

namespace {

// Background expected for the key cell of the cursor row in the grid that has the focus. It is
// compared exactly, so two checks depend on these three components.
const QColor kBlueKey(49, 106, 197);

// Viewport coordinates, which are what both grab() and the simulated mouse clicks take.
QRect CellRect(const TValueListEditor* grid, int row, int column) {
    return grid->visualRect(grid->model()->index(row, column));
}

// The cell as the grid paints it, without a cell editor over it.
QImage CellImage(TValueListEditor* grid, int row, int column) {
    // The hidden editor is not shown again here, so later grabs of the same cell also see the
    // painted cell.
    if (QWidget* editor = grid->indexWidget(grid->model()->index(row, column))) editor->hide();
    return grid->viewport()->grab(CellRect(grid, row, column)).toImage();
}

// The background, right of any text.
QColor Background(const QImage& cell) {
    // For a 200 by 18 cell this reads pixel (196, 9). It assumes the text never reaches the last
    // few pixels of the cell.
    return cell.pixelColor(cell.width() - 4, cell.height() / 2);
}

// Scans row by row and stops at the first pixel that passes the test. An empty image gives false.
bool HasPixel(const QImage& cell, const std::function<bool(QColor)>& test) {
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            if (test(cell.pixelColor(x, y))) return true;
    return false;
}

// Greyed as silver was, yet legible: its strongest pixel reads at 4.5:1 on
// the background, far from the 13:1 of the ordinary ink.
bool HasGreyedText(const QImage& cell) {
    const QColor background = Background(cell);
    // Both bounds must hold: some pixel reaches 4.5:1, so text is present and legible, and none
    // passes 8:1, so it is not full-strength ink. The background itself scores 1:1 and never
    // counts.
    return HasPixel(cell, [&](QColor c) { return ContrastRatio(c, background) >= 4.5; }) &&
           !HasPixel(cell, [&](QColor c) { return ContrastRatio(c, background) > 8.0; });
}

// Black, or the look's near-black ink; never the fixed rows' grey.
bool HasBlackText(const QImage& cell) {
    // value() is the largest of the red, green and blue components, so a pixel counts only when
    // every component is below 64 of 255.
    return HasPixel(cell, [](QColor c) { return c.value() < 0x40; });
}

}  // namespace

// The example profile loaded as the main window's selection, the editor
// shown and active.
class EditorCells : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // The path is kept because BuildEncoderOptions takes the file as well as the profile.
        path = writeProfile("example", kExampleProfile);
        createWindows();
        MainForm->show();
        MainForm->BitBtn1->click();
        opSettingForm->activateWindow();
        // Painting that depends on focus needs the editor to be the active window, so SetUp stops
        // the test if activation never comes.
        ASSERT_TRUE(QTest::qWaitForWindowActive(opSettingForm));
    }

    QString path;
};

TEST_F(EditorCells, FixedValuesAreGreyedAlsoAtTheCursorChoiceValuesBlack) {
    TValueListEditor* grid = opSettingForm->vleVideo;  // Video Codec, Video Size, Bit Rate
    // The cursor goes to another row first, so row 0 is grabbed away from the cursor and then at
    // it. Both grabs must stay greyed on the Base colour.
    grid->setCurrentCell(1, 1);
    const QImage fixedAway = CellImage(grid, 0, 1);
    EXPECT_TRUE(HasGreyedText(fixedAway));
    EXPECT_EQ(Background(fixedAway), grid->palette().color(QPalette::Base));
    grid->setCurrentCell(0, 1);
    const QImage fixedAtCursor = CellImage(grid, 0, 1);
    EXPECT_TRUE(HasGreyedText(fixedAtCursor));
    EXPECT_EQ(Background(fixedAtCursor), grid->palette().color(QPalette::Base));

    TValueListEditor* audio = opSettingForm->vleAudio;
    // With the flag set, the row must still paint black text, so black ink comes from being a
    // choice row and not from the read-only flag.
    audio->SetReadOnly(0, true);  // read-only choice rows are read-only already
    audio->setCurrentCell(0, 1);
    const QImage choiceAtCursor = CellImage(audio, 0, 1);
    EXPECT_TRUE(HasBlackText(choiceAtCursor));
    EXPECT_EQ(Background(choiceAtCursor), audio->palette().color(QPalette::Base));
    // Row 2 is the typed Bit Rate row, which is black away from the cursor as well.
    EXPECT_TRUE(HasBlackText(CellImage(grid, 2, 1)));
}

TEST_F(EditorCells, BlueKeyCellOnlyInTheGridWithTheFocus) {
    TValueListEditor* video = opSettingForm->vleVideo;
    TValueListEditor* audio = opSettingForm->vleAudio;
    // Clicking the value cell moves the cursor to row 2, so only that row's key in column 0 takes
    // the blue.
    QTest::mouseClick(video->viewport(), Qt::LeftButton, {}, CellRect(video, 2, 1).center());
    ASSERT_TRUE(video->HoldsFocus());
    EXPECT_EQ(Background(CellImage(video, 2, 0)), kBlueKey);
    EXPECT_NE(Background(CellImage(video, 1, 0)), kBlueKey);

    // Focus moves to the audio grid. The video grid keeps its cursor on row 2, yet that key falls
    // back to Base with black text.
    QTest::mouseClick(audio->viewport(), Qt::LeftButton, {}, CellRect(audio, 1, 1).center());
    ASSERT_TRUE(audio->HoldsFocus());
    EXPECT_EQ(Background(CellImage(audio, 1, 0)), kBlueKey);
    const QImage videoKey = CellImage(video, 2, 0);
    EXPECT_EQ(Background(videoKey), video->palette().color(QPalette::Base));
    EXPECT_TRUE(HasBlackText(videoKey));
    // Keys away from the cursor are painted as a fixed column.
    EXPECT_EQ(Background(CellImage(audio, 0, 0)), audio->palette().color(QPalette::Button));
}

TEST_F(EditorCells, AnEmptyGroupShowsOneOrdinaryEmptyRow) {
    // The single row has Sort=1 and lands in the Video group, so the Audio grid is left with no
    // rows at all.
    writeProfile("example", "[Main]\nPara=1\n0=Only\n[Only]\nSort=1\nList=0\nCaption=x\n");
    opSettingForm->cmbProfileChange();
    TValueListEditor* audio = opSettingForm->vleAudio;
    ASSERT_EQ(audio->RowCount(), 0);
    // Even with no rows, the grid keeps one row's height, and its key column (x 80) and value
    // column (x 250) are painted as in a real row.
    EXPECT_EQ(audio->height(), 18);
    const QImage row = audio->viewport()->grab().toImage();
    EXPECT_EQ(row.pixelColor(80, 8), audio->palette().color(QPalette::Button));
    EXPECT_EQ(row.pixelColor(250, 8), audio->palette().color(QPalette::Base));
}

// name labels the instance, group and row select the cell, shown is set before the check, and hint
// is the exact text the cell must report.
struct HintCase {
    const char* name;
    TRowGroup group;
    const char* row;
    const char* shown;  // nullptr: as loaded
    const char* hint;
};

// gtest prints a parameter with this in failure messages, so only the case name appears there.
void PrintTo(const HintCase& c, std::ostream* os) {
    *os << c.name;
}

class EditorHints : public EditorCells, public ::testing::WithParamInterface<HintCase> {};

TEST_P(EditorHints, ValueCellTellsWhatTheRowSends) {
    const HintCase& c = GetParam();
    // Leaving shown as nullptr keeps the value the example profile loaded.
    if (c.shown) opSettingForm->SetShownValue(c.group, c.row, c.shown);
    const TValueListEditor* grid = opSettingForm->Grid(c.group);
    EXPECT_EQ(grid->ValueHint(grid->FindRow(c.row)), c.hint);
    // The same rule as the option string, row by row.
    QString options;
    BuildEncoderOptions(path, opSettingForm->Profile(), options);
    // "nothing sent" has no counterpart in the option string. Other hints are searched for with a
    // leading space because options are joined by spaces.
    if (QString(c.hint) != "nothing sent") {
        EXPECT_TRUE(options.contains(" " + QString(c.hint)));
    }
}

// Instances are named from the name field, for example
// Table/EditorHints.ValueCellTellsWhatTheRowSends/CustomSize.
INSTANTIATE_TEST_SUITE_P(
    Table, EditorHints,
    ::testing::Values(
        HintCase{"CustomSize", TRowGroup::Video, "Video Size", "352x288", "-s 352x288"},
        HintCase{"OriginalSize", TRowGroup::Video, "Video Size", nullptr, "nothing sent"},
        HintCase{"PickedSize", TRowGroup::Video, "Video Size", "640x480", "-s 640x480"},
        HintCase{"FixedRowSendsTheFileValue", TRowGroup::Video, "Video Codec", "shown only",
                 "-vcodec mpeg4"},
        HintCase{"TypedText", TRowGroup::Video, "Bit Rate", "1200k", "-b 1200k"},
        HintCase{"EmptiedText", TRowGroup::Video, "Bit Rate", "", "nothing sent"},
        HintCase{"Choice", TRowGroup::Audio, "Channels", "Mono", "-ac 1"},
        HintCase{"EmptyItem", TRowGroup::Audio, "Disable Audio", nullptr, "nothing sent"},
        HintCase{"BareSwitch", TRowGroup::Advanced, "Deinterlace", nullptr, "-deinterlace"}),
    [](const ::testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

// What the user types and picks in the grids is the current profile, which
// the next job's options are made from.
TEST_F(EditorCells, TypingAndPickingChangeTheProfileValue) {
    TValueListEditor* video = opSettingForm->vleVideo;
    video->setCurrentCell(video->FindRow("Bit Rate"), 1);
    // Moving the cursor onto the Bit Rate value cell opens a QLineEdit as the cell's index widget.
    auto* edit = qobject_cast<QLineEdit*>(video->indexWidget(video->currentIndex()));
    ASSERT_NE(edit, nullptr);
    // Selecting all first makes the typed "64k" replace the loaded text instead of adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, "64k");
    TValueListEditor* audio = opSettingForm->vleAudio;
    audio->setCurrentCell(audio->FindRow("Channels"), 1);
    auto* combo = qobject_cast<QComboBox*>(audio->indexWidget(audio->currentIndex()));
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    // One step up in the Channels list selects Mono, which the checks below expect.
    QTest::keyClick(combo, Qt::Key_Up);

    const TProfile& profile = opSettingForm->Profile();
    EXPECT_EQ(profile.Shown(TRowGroup::Video, "Bit Rate"), "64k");
    EXPECT_EQ(profile.Shown(TRowGroup::Audio, "Channels"), "Mono");
    QString options;
    BuildEncoderOptions(path, profile, options);
    // Options begin and end with a space and appear in group order: video, then audio, then
    // advanced.
    EXPECT_EQ(options, " -vcodec mpeg4 -b 64k -ac 1 -deinterlace ");
}

TEST_F(EditorCells, HintsFollowTheMainWindowsProfileFile) {
    const TValueListEditor* grid = opSettingForm->vleVideo;
    // With no file selected in the main window, every hint turns into "nothing sent", even in rows
    // that have values.
    MainForm->cmbProfile->setCurrentIndex(-1);  // no file: the next job sends nothing
    EXPECT_EQ(grid->ValueHint(0), "nothing sent");
}

TEST_F(EditorCells, TooltipShowsTheHint) {
    TValueListEditor* grid = opSettingForm->vleAudio;
    const QPoint at = CellRect(grid, 0, 1).center();
    // The help event carries both the local point and the global point, as Qt builds it for a
    // hover.
    QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &help);
    // qWaitFor polls until the tooltip shows or the wait times out.
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), "-ac 2");
    // Hiding the tooltip keeps it from lingering into later tests.
    QToolTip::hideText();
}
