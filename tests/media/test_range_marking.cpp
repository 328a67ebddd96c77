/*
 * Exercises how the main window marks a range on its progress bar: by typed time codes, by the
 * mark buttons, and through erasing and loading a source. Each window test loads a generated clip
 * paused through RangeWindow, drives the widgets as a user would, then reads back the bar's
 * selection, both time fields, the bracket markers over the bar and the length label. Table-driven
 * suites hold the expected state for typed times, start-marker x positions and the drawing of a
 * selection. The drawing cases run on a bare TDSTrackBar with no window. PrintTo overloads and
 * name generators make each failing case report under its own name.
 */
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <ostream>

#include "test_range_fixture.h"

namespace {

// The length label shows this whenever the end is not later than the start, including right after
// a load, where the end is still 0.
const QString kEndBeforeStart = "The End Time should be later than the Start Time.";

// The time code is appended as given, so callers pass it in field format, e.g. "00:00:15" for
// marks at 10 and 25.
QString LengthText(const char* timeCode) {
    return QString("The length of the marked rang is ") + timeCode;
}

// Enter presses Return in the field; Exit commits by moving focus away to the section count field.
enum class TCommit { Enter, Exit };

// Types the text into the field and commits it as the user would.
void Commit(QLineEdit* field, const QString& text, TCommit commit) {
    // The field takes focus first so that the Exit path causes a real focus loss; that needs an
    // active window, which is why tests that commit call showActive.
    field->setFocus();
    field->setText(text);
    if (commit == TCommit::Enter)
        QTest::keyClick(field, Qt::Key_Return);
    else
        MainForm->edtSectionQty->setFocus();
}

// The button takes the frame the graph shows, not the bar's second.
void MarkWithButton(TImage* button, int second) {
    // SetPosition takes milliseconds, so second 25 is passed as 25000.
    MainForm->FilterGraph->SetPosition(second * 1000);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Shown text of a label, empty while it is hidden.
QString Shown(const QLabel* label) {
    // Lets a table row write "" for a marker that must be hidden, instead of checking visibility
    // separately.
    return label->isHidden() ? QString() : label->text();
}

// The range after erasing or loading: nothing marked anywhere.
void ExpectNoMarks() {
    // The length label is left out on purpose: erasing keeps it while loading hides it, so each
    // test checks it itself.
    EXPECT_EQ(MainForm->tkbProgress->SelStart(), 0);
    EXPECT_EQ(MainForm->tkbProgress->SelEnd(), 0);
    EXPECT_EQ(MainForm->edtStart->text(), "00:00:00");
    EXPECT_EQ(MainForm->edtEnd->text(), "00:00:00");
    EXPECT_TRUE(MainForm->labStart->isHidden());
    EXPECT_TRUE(MainForm->labEnd->isHidden());
}

}  // namespace

// --- Typed times on a 60-second source ---------------------------------

struct TypedCase {
    // Used as the gtest name suffix and by PrintTo, so it must stay a valid identifier.
    const char* name;
    // Committed before end, so a row describes the state after both commits in that order.
    const char* start;  // committed first; nullptr: not typed
    const char* end;    // committed next; nullptr: not typed
    TCommit commit;
    // Whole bar seconds; a half-second mark is drawn rounded to the even second, so 5.5 gives 6
    // and 4.5 gives 4.
    int selStart;
    int selEnd;
    // The field text after the window rewrites it on commit, e.g. "1:2:3" becomes "01:02:03".
    const char* startField;
    const char* endField;
    const char* startMarker;  // "" while hidden
    const char* endMarker;
    // A QString so it can hold both kEndBeforeStart and LengthText results; compared against
    // Shown(labLength).
    QString length;  // "" while hidden
};

// gtest prints a parameter through this, so a failure shows only the case name.
void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.name;
}

class TypedTimes : public RangeWindow, public ::testing::WithParamInterface<TypedCase> {};

// Each row loads its own 60-second clip, so rows do not share marks.
TEST_P(TypedTimes, SetTheBarFieldsMarkersAndLength) {
    const TypedCase& c = GetParam();
    // Continues only once the bar's maximum has reached 60, i.e. the clip is fully loaded.
    loadPaused(60, 60);
    showActive();
    // A null pointer skips that field, leaving its loaded value of 00:00:00.
    if (c.start) Commit(MainForm->edtStart, c.start, c.commit);
    if (c.end) Commit(MainForm->edtEnd, c.end, c.commit);
    EXPECT_EQ(MainForm->tkbProgress->SelStart(), c.selStart);
    EXPECT_EQ(MainForm->tkbProgress->SelEnd(), c.selEnd);
    EXPECT_EQ(MainForm->edtStart->text(), c.startField);
    EXPECT_EQ(MainForm->edtEnd->text(), c.endField);
    EXPECT_EQ(Shown(MainForm->labStart), c.startMarker);
    EXPECT_EQ(Shown(MainForm->labEnd), c.endMarker);
    EXPECT_EQ(Shown(MainForm->labLength), c.length);
}

INSTANTIATE_TEST_SUITE_P(
    RangeMarking, TypedTimes,
    ::testing::Values(
        TypedCase{"StartBeyondTheEndMarksTheEnd", "00:00:90", nullptr, TCommit::Enter, 60, 0,
                  "00:01:30", "00:00:00", "[ 00:01:30", "", kEndBeforeStart},
        TypedCase{"SingleDigitFieldsAreWidened", "1:2:3", nullptr, TCommit::Exit, 60, 0, "01:02:03",
                  "00:00:00", "[ 01:02:03", "", kEndBeforeStart},
        TypedCase{"HalfSecondIsKeptAndDrawnRoundedUpToEven", "00:00:05.5", nullptr,
                  TCommit::Enter, 6, 0, "00:00:05.500", "00:00:00", "[ 00:00:05.500", "",
                  kEndBeforeStart},
        TypedCase{"HalfSecondIsKeptAndDrawnRoundedDownToEven", "00:00:04.5", nullptr,
                  TCommit::Exit, 4, 0, "00:00:04.500", "00:00:00", "[ 00:00:04.500", "",
                  kEndBeforeStart},
        TypedCase{"EndFractionIsKeptInTheLength", "00:00:03", "00:00:10.7", TCommit::Enter, 3, 11,
                  "00:00:03", "00:00:10.700", "[ 00:00:03", "00:00:10.700 ]",
                  LengthText("00:00:07.700")},
        TypedCase{"BelowAMillisecondIsCutAsShown", "00:00:01.2349", "00:00:02.0001",
                  TCommit::Exit, 1, 2, "00:00:01.234", "00:00:02", "[ 00:00:01.234",
                  "00:00:02 ]", LengthText("00:00:00.766")},
        TypedCase{"MarksWithinOneBarSecondAreStillARange", "00:00:05.1", "00:00:05.4",
                  TCommit::Enter, 5, 5, "00:00:05.100", "00:00:05.400", "[ 00:00:05.100",
                  "00:00:05.400 ]", LengthText("00:00:00.300")},
        TypedCase{"EndBeyondTheSourceCountsToItsEnd", "00:00:03", "00:02:00", TCommit::Exit, 3, 60,
                  "00:00:03", "00:02:00", "[ 00:00:03", "00:02:00 ]", LengthText("00:00:57")},
        TypedCase{"StartAfterEndIsOnlyReported", "00:00:20", "00:00:10", TCommit::Enter, 20, 10,
                  "00:00:20", "00:00:10", "[ 00:00:20", "00:00:10 ]", kEndBeforeStart},
        TypedCase{"NegativeStartHasNoLowerLimit", "00:00:-5", nullptr, TCommit::Enter, -5, 0,
                  "00:00:-05", "00:00:00", "[ 00:00:-05", "", LengthText("00:00:05")},
        TypedCase{"TextThatIsNoTimeCodeIsLeftAsTyped", "ten seconds", nullptr, TCommit::Exit, 0, 0,
                  "ten seconds", "00:00:00", "", "", ""},
        TypedCase{"TimeBeyondAnyTimeCodeIsLeftAsTyped", "00:00:1e300", nullptr, TCommit::Enter, 0,
                  0, "00:00:1e300", "00:00:00", "", "", ""}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

// --- Marking buttons ----------------------------------------------------

TEST_F(RangeWindow, ButtonsMarkTheBarPositionAndReportTheLength) {
    // No showActive: clicking the buttons needs no keyboard focus.
    loadPaused(60, 60);
    MarkWithButton(MainForm->imgSelStart, 10);
    EXPECT_EQ(MainForm->tkbProgress->SelStart(), 10);
    EXPECT_EQ(MainForm->edtStart->text(), "00:00:10");
    EXPECT_EQ(Shown(MainForm->labStart), "[ 00:00:10");
    EXPECT_TRUE(MainForm->labEnd->isHidden());
    EXPECT_EQ(Shown(MainForm->labLength), kEndBeforeStart) << "the end is still 0";

    // With the start at 10 and the end at 25, the length becomes 25 − 10 = 15 s.
    MarkWithButton(MainForm->imgSelEnd, 25);
    EXPECT_EQ(MainForm->tkbProgress->SelEnd(), 25);
    EXPECT_EQ(MainForm->edtEnd->text(), "00:00:25");
    EXPECT_EQ(Shown(MainForm->labEnd), "00:00:25 ]");
    EXPECT_EQ(Shown(MainForm->labLength), LengthText("00:00:15"));
}

// Erasing resets every mark but leaves the length label visible with its last text.
TEST_F(RangeWindow, EraseKeepsTheLengthLabel) {
    loadPaused(60, 60);
    MarkWithButton(MainForm->imgSelStart, 10);
    MarkWithButton(MainForm->imgSelEnd, 25);
    QTest::mouseClick(MainForm->imgErase, Qt::LeftButton);
    ExpectNoMarks();
    EXPECT_EQ(Shown(MainForm->labLength), LengthText("00:00:15"));
}

TEST_F(RangeWindow, LoadingASourceClearsMarksSetWithTheButtons) {
    loadPaused(60, 60);
    MarkWithButton(MainForm->imgSelStart, 10);
    MarkWithButton(MainForm->imgSelEnd, 25);
    // Loading a 3-second clip clears the same marks as erasing, but also hides the length label.
    MainForm->LoadSource(MakeClip(3));
    ExpectNoMarks();
    EXPECT_TRUE(MainForm->labLength->isHidden());
}

// Without a loaded source, typed text is kept verbatim ("1:2:3" is not widened) and all three
// buttons do nothing.
TEST_F(RangeWindow, NothingHappensBeforeASource) {
    createWindows();
    showActive();
    Commit(MainForm->edtStart, "00:00:10", TCommit::Enter);
    Commit(MainForm->edtEnd, "1:2:3", TCommit::Exit);
    for (TImage* button : {MainForm->imgSelStart, MainForm->imgSelEnd, MainForm->imgErase})
        QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(MainForm->edtStart->text(), "00:00:10");
    EXPECT_EQ(MainForm->edtEnd->text(), "1:2:3");
    EXPECT_EQ(MainForm->tkbProgress->SelStart(), 0);
    EXPECT_EQ(MainForm->tkbProgress->SelEnd(), 0);
    EXPECT_TRUE(MainForm->labStart->isHidden());
    EXPECT_TRUE(MainForm->labEnd->isHidden());
    EXPECT_TRUE(MainForm->labLength->isHidden());
}

// --- Marker placement (bar at x 11, 326 wide) ---------------------------

struct StartMarkerCase {
    // Second passed to the start button.
    int mark;
    // Expected label x: the bar starts at x 11 and is 326 wide, so mark m sits at 11 + m × 326 /
    // 60.
    int left;
};

void PrintTo(const StartMarkerCase& c, std::ostream* os) {
    *os << "mark " << c.mark << " at " << c.left;
}

class StartMarkerPlace : public RangeWindow,
                         public ::testing::WithParamInterface<StartMarkerCase> {};

TEST_P(StartMarkerPlace, RoundsHalvesToEven) {
    loadPaused(60, 60);
    MarkWithButton(MainForm->imgSelStart, GetParam().mark);
    // Start markers stand on row 332 whenever they do not crowd an end marker.
    EXPECT_EQ(MainForm->labStart->x(), GetParam().left);
    EXPECT_EQ(MainForm->labStart->y(), 332);
}

// Mark 15 gives 11 + 81.5 = 92.5, and mark 45 gives 11 + 244.5 = 255.5; halves go to the even
// pixel, so 92 and 256. Marks 0 and 60 land exactly on 11 and 337.
INSTANTIATE_TEST_SUITE_P(RangeMarking, StartMarkerPlace,
                         ::testing::Values(StartMarkerCase{0, 11}, StartMarkerCase{15, 92},
                                           StartMarkerCase{45, 256}, StartMarkerCase{60, 337}),
                         [](const ::testing::TestParamInfo<StartMarkerCase>& info) {
                             // Produces case names such as "Second15".
                             return "Second" + std::to_string(info.param.mark);
                         });

TEST_F(RangeWindow, EndMarkerStandsLeftOfItsMark) {
    loadPaused(60, 60);
    MarkWithButton(MainForm->imgSelEnd, 30);
    // The end marker's right edge, not its left, marks the position: 30 s is 326 / 2 = 163 pixels
    // in.
    EXPECT_EQ(MainForm->labEnd->x() + MainForm->labEnd->width(), 11 + 163);
    MarkWithButton(MainForm->imgSelEnd, 60);
    EXPECT_EQ(MainForm->labEnd->x() + MainForm->labEnd->width(), 11 + 326);
}

// Marks 10 and 11 lie only about 5 pixels apart, so the end marker drops from row 332 to 342 to
// avoid overlapping the start marker.
TEST_F(RangeWindow, CloseMarkersPutTheEndMarkerTenPixelsLower) {
    loadPaused(60, 60);
    MarkWithButton(MainForm->imgSelStart, 10);
    MarkWithButton(MainForm->imgSelEnd, 11);
    EXPECT_EQ(MainForm->labStart->y(), 332);
    EXPECT_EQ(MainForm->labEnd->y(), 342);
    MarkWithButton(MainForm->imgSelStart, 0);
    MarkWithButton(MainForm->imgSelEnd, 60);
    EXPECT_EQ(MainForm->labStart->y(), 332);
    EXPECT_EQ(MainForm->labEnd->y(), 332) << "apart, both stand on one line";
}

// A half-second clip gives the bar a maximum of 0, so both marks are 0 and both markers sit on x
// 11. The equal marks make the end marker drop to 342, and because the end is not later than the
// start, the length label reports that.
TEST_F(RangeWindow, SourceUnderOneSecondPutsBothMarkersAtTheBarsLeftEdge) {
    loadPaused(0.5, 0);
    QTest::mouseClick(MainForm->imgSelStart, Qt::LeftButton);
    QTest::mouseClick(MainForm->imgSelEnd, Qt::LeftButton);
    EXPECT_EQ(MainForm->labStart->x(), 11);
    EXPECT_EQ(MainForm->labEnd->x(), 11);
    EXPECT_EQ(MainForm->labEnd->y(), 342);
    EXPECT_EQ(Shown(MainForm->labLength), kEndBeforeStart);
    showActive();
    // A typed 0.4 s still draws at bar second 0, so neither the marker nor the selection moves.
    Commit(MainForm->edtEnd, "00:00:00.4", TCommit::Enter);
    EXPECT_EQ(MainForm->labEnd->x(), 11);
    EXPECT_EQ(MainForm->tkbProgress->SelEnd(), 0);
}

// --- The section count --------------------------------------------------

TEST_F(RangeWindow, ClickIntoSectionCountSelectsEqualSectionsButTabbingDoesNot) {
    // No clip is loaded; the section count's behaviour does not depend on one.
    createWindows();
    showActive();
    // Focus arrives by Tab, and typing alone must not switch the mode; neither may a right click.
    // Only a left click selects rdbEqual.
    MainForm->edtSectionQty->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(MainForm->edtSectionQty, "3");
    EXPECT_TRUE(MainForm->rdbStartEnd->isChecked());
    QTest::mouseClick(MainForm->edtSectionQty, Qt::RightButton);
    EXPECT_TRUE(MainForm->rdbStartEnd->isChecked());
    QTest::mouseClick(MainForm->edtSectionQty, Qt::LeftButton);
    EXPECT_TRUE(MainForm->rdbEqual->isChecked());
}

// --- The bar's selection ------------------------------------------------

struct SelectionCase {
    const char* name;
    int start;
    int end;
    bool drawn;
};

void PrintTo(const SelectionCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs on a bare track bar, so no main window or clip is involved.
class BarSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(BarSelection, IsDrawnBetweenItsEnds) {
    QWidget parent;
    auto* bar = new TDSTrackBar(&parent);
    // Same size as the bar in the window: 326 wide and 13 high.
    bar->setGeometry(0, 0, 326, 13);
    bar->SetMax(60);
    // Puts the thumb near the right end, away from both sampled columns.
    bar->SetPosition(59);
    bar->SetSelStart(GetParam().start);
    bar->SetSelEnd(GetParam().end);
    const QImage image = bar->grab().toImage();
    const QRgb highlight = bar->palette().color(QPalette::Highlight).rgb();
    // The channel's row, inside the selection (second 15) and outside (45).
    const int row = bar->height() / 2;
    // The channel is taken as 318 pixels starting at x 4. Integer division puts second 15 at 4 +
    // 79 = 83.
    EXPECT_EQ(image.pixel(4 + 15 * 318 / 60, row) == highlight, GetParam().drawn);
    // Second 45 (x 4 + 238 = 242) lies outside every case's selection, so it must never be
    // highlighted.
    EXPECT_NE(image.pixel(4 + 45 * 318 / 60, row), highlight);
}

// A selection is drawn between its two ends whatever their order; only 0..0 counts as no
// selection.
INSTANTIATE_TEST_SUITE_P(RangeMarking, BarSelection,
                         ::testing::Values(SelectionCase{"BothZeroDrawsNothing", 0, 0, false},
                                           SelectionCase{"StartBeforeEnd", 10, 20, true},
                                           SelectionCase{"StartAfterEnd", 20, 10, true},
                                           SelectionCase{"FromTheBeginning", 0, 20, true}),
                         [](const ::testing::TestParamInfo<SelectionCase>& info) {
                             return std::string(info.param.name);
                         });
