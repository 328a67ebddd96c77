/*
 * Drives the main window with key presses on a 60-second clip that is loaded paused. It checks the
 * player position, the track bar, the time labels and the range marks. Press sends keys to the
 * main window in order, and StopAtTheStart gives each sequence a stopped graph at 0 ms. The seek
 * cases form a parameter table whose expected position is traced from 0 through each key; frame
 * steps assume 25 frames a second, which is 40 ms a frame. The last tests check where keys must
 * not act: in text fields, before a source is loaded, and while the window is busy.
 */
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <ostream>
#include <utility>
#include <vector>

#include "platform/media/VideoWindow.h"
#include "platform/seams/FileDialogs.h"
#include "source/TimeCode.h"
#include "test_range_fixture.h"

namespace {

struct TKey {
    Qt::Key key;
    // Defaults to no modifier, so the short form {Qt::Key_Home} can be used in key lists.
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

void Press(std::initializer_list<TKey> keys) {
    // Each key goes to the main window itself and not to the focused child, so the window's own
    // shortcuts are what is tested.
    for (const TKey& k : keys) QTest::keyClick(MainForm, k.key, k.modifiers);
}

// From a stopped graph at 0 ms: nothing but the keys moves it.
void StopAtTheStart() {
    MainForm->imgStopClick();
    ASSERT_EQ(MainForm->FilterGraph->Position(), 0);
}

// In the cases below, a plain arrow seeks one second and Shift with an arrow seeks ten seconds.
const TKey kRight{Qt::Key_Right};
const TKey kLeft{Qt::Key_Left};
const TKey kLongRight{Qt::Key_Right, Qt::ShiftModifier};
const TKey kLongLeft{Qt::Key_Left, Qt::ShiftModifier};

}  // namespace

using Keyboard = RangeWindow;

// --- Seeking ------------------------------------------------------------

struct SeekCase {
    // Becomes the suffix of the generated test name and is printed for the case.
    const char* name;
    std::vector<TKey> keys;
    qint32 milliseconds;  // -1: the source's duration
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const SeekCase& c, std::ostream* os) {
    *os << c.name;
}

class SeekKeys : public RangeWindow, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(SeekKeys, MoveGraphBarAndLabelAtOnce) {
    loadPaused(60, 60);
    StopAtTheStart();
    for (const TKey& k : GetParam().keys) QTest::keyClick(MainForm, k.key, k.modifiers);
    // A negative entry is resolved here to the exact duration the graph reports.
    const qint32 expected =
        GetParam().milliseconds < 0 ? MainForm->FilterGraph->Duration() : GetParam().milliseconds;
    EXPECT_EQ(MainForm->FilterGraph->Position(), expected);
    // The bar and the label work in whole seconds, so 9000 ms shows as 9 and 00:00:09.
    EXPECT_EQ(MainForm->tkbProgress->Position(), expected / 1000);
    EXPECT_EQ(MainForm->labCurrent->text(), SecondsToTimeCode(expected / 1000));
}

// Traces: LeftGoesBack 10000+1000-1000-1000=9000; ShiftLeftGoesBackTen 20000-10000=10000;
// NotBeforeTheStart goes 1000, then -9000 clamped to 0, and stays at 0. Seven ten-second steps
// would reach 70 s, past the 60 s clip, so they stop at the duration.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, SeekKeys,
    ::testing::Values(SeekCase{"RightIsOneSecond", {kRight}, 1000},
                      SeekCase{"ShiftRightIsTenSeconds", {kLongRight}, 10000},
                      SeekCase{"LeftGoesBack", {kLongRight, kRight, kLeft, kLeft}, 9000},
                      SeekCase{"ShiftLeftGoesBackTen", {kLongRight, kLongRight, kLongLeft}, 10000},
                      SeekCase{"NotBeforeTheStart", {kRight, kLongLeft, kLeft}, 0},
                      SeekCase{"NotBeyondTheEnd", std::vector<TKey>(7, kLongRight), -1},
                      SeekCase{"HomeGoesToTheStart", {kLongRight, kRight, {Qt::Key_Home}}, 0},
                      SeekCase{"EndGoesToTheEnd", {kRight, {Qt::Key_End}}, -1}),
    [](const ::testing::TestParamInfo<SeekCase>& info) { return std::string(info.param.name); });

TEST_F(Keyboard, SeekMovesThePicture) {
    loadPaused(60, 60);
    // The paused picture first settles on its frame.
    QImage before = MainForm->VideoWindow->grab().toImage();
    ASSERT_TRUE(QTest::qWaitFor(
        [&before] {
            QTest::qWait(200);
            const QImage now = MainForm->VideoWindow->grab().toImage();
            // exchange stores the new grab and returns the previous one. The lambda is true once
            // two grabs taken 200 ms apart are equal.
            return std::exchange(before, now) == now;
        },
        10000));
    // A 20-second jump must change the settled picture within ten seconds.
    Press({kLongRight, kLongRight});
    EXPECT_TRUE(QTest::qWaitFor(
        [&before] { return MainForm->VideoWindow->grab().toImage() != before; }, 10000));
}

TEST_F(Keyboard, FrameKeysStepOneFrameAndPause) {
    loadPaused(60, 60);
    MainForm->imgPlayClick();
    // A frame step while playing also pauses the graph.
    Press({{Qt::Key_Period}});
    EXPECT_EQ(MainForm->FilterGraph->State(), TFilterGraph::TState::Paused);
    StopAtTheStart();
    Press({kRight, {Qt::Key_Period}, {Qt::Key_Period}});
    // One second plus two frames of 40 ms gives 1000+80=1080.
    EXPECT_EQ(MainForm->FilterGraph->Position(), 1080) << "25 frames a second";
    Press({{Qt::Key_Comma}});
    // One frame back: 1080-40=1040.
    EXPECT_EQ(MainForm->FilterGraph->Position(), 1040);
    EXPECT_EQ(MainForm->FilterGraph->State(), TFilterGraph::TState::Paused);
    // The frames land once mpv has shown them.
    QTest::qWait(500);
    // 1040-1000=40, one frame back gives 0, and a second step stays at 0.
    Press({kLeft, {Qt::Key_Comma}, {Qt::Key_Comma}});
    EXPECT_EQ(MainForm->FilterGraph->Position(), 0);
}

TEST_F(Keyboard, FrameStepsThenMarksKeepTheFramesTimes) {
    loadPaused(60, 60);
    StopAtTheStart();
    Press({kLongRight, {Qt::Key_I}});
    // Thirteen steps of 40 ms take the position from 10000 to 10520.
    for (int i = 0; i < 13; ++i) Press({{Qt::Key_Period}});
    Press({{Qt::Key_O}});
    // A whole second is shown without a fraction, while 10520 ms is shown with its milliseconds.
    EXPECT_EQ(MainForm->edtStart->text(), "00:00:10");
    EXPECT_EQ(MainForm->edtEnd->text(), "00:00:10.520") << "13 frames at 25 a second";
    EXPECT_EQ(MainForm->labEnd->text(), "00:00:10.520 ]");
    EXPECT_EQ(MainForm->labLength->text(), "The length of the marked rang is 00:00:00.520");
    EXPECT_EQ(MainForm->labCurrent->text(), "00:00:10.520") << "paused: to the millisecond";
}

TEST_F(Keyboard, UpAndDownJumpBetweenKeyFrames) {
    // ffmpeg's default for this clip: a key frame every 250 frames (10 s).
    loadPaused(60, 60);
    StopAtTheStart();
    Press({{Qt::Key_Down}});
    EXPECT_EQ(MainForm->FilterGraph->Position(), 10000);
    Press({{Qt::Key_Down}, {Qt::Key_Down}});
    EXPECT_EQ(MainForm->FilterGraph->Position(), 30000);
    // 30000+1000=31000, and Up returns to the key frame at or before it, 30000.
    Press({kRight, {Qt::Key_Up}});
    EXPECT_EQ(MainForm->FilterGraph->Position(), 30000) << "back to the key frame of the picture";
    Press({{Qt::Key_Up}});
    EXPECT_EQ(MainForm->FilterGraph->Position(), 20000);
    Press({{Qt::Key_Home}, {Qt::Key_Up}});
    EXPECT_EQ(MainForm->FilterGraph->Position(), 0) << "nothing before the first";
    EXPECT_EQ(MainForm->labCurrent->text(), "00:00:00");
}

// --- Playback and marks -------------------------------------------------

TEST_F(Keyboard, SpacePausesAndPlays) {
    loadPaused(60, 60);
    // A source loaded paused starts playing on Space.
    Press({{Qt::Key_Space}});
    EXPECT_EQ(MainForm->FilterGraph->State(), TFilterGraph::TState::Playing);
    Press({{Qt::Key_Space}});
    EXPECT_EQ(MainForm->FilterGraph->State(), TFilterGraph::TState::Paused);
    MainForm->imgStopClick();
    // Space also starts playback from the stopped state, not only from pause.
    Press({{Qt::Key_Space}});
    EXPECT_EQ(MainForm->FilterGraph->State(), TFilterGraph::TState::Playing);
}

TEST_F(Keyboard, MarkKeysTakeWhatTheSeekShows) {
    loadPaused(60, 60);
    StopAtTheStart();
    Press({kLongRight, {Qt::Key_I}});
    // The bar's selection is in whole seconds: 10000 ms marks 10.
    EXPECT_EQ(MainForm->tkbProgress->SelStart(), 10);
    EXPECT_EQ(MainForm->labStart->text(), "[ 00:00:10");
    // 10+10+5×1 = 25 s for the end, so the length is 25-10 = 15 s.
    Press({kLongRight, kRight, kRight, kRight, kRight, kRight, {Qt::Key_O}});
    EXPECT_EQ(MainForm->tkbProgress->SelEnd(), 25);
    EXPECT_EQ(MainForm->edtEnd->text(), "00:00:25");
    EXPECT_EQ(MainForm->labLength->text(), "The length of the marked rang is 00:00:15");
}

TEST_F(Keyboard, DeleteAndBackspaceErase) {
    loadPaused(60, 60);
    // Both erase keys are tried in one test. StopAtTheStart resets the position before each round.
    for (Qt::Key erase : {Qt::Key_Delete, Qt::Key_Backspace}) {
        StopAtTheStart();
        Press({kRight, {Qt::Key_I}, kLongRight, {Qt::Key_O}, {erase}});
        EXPECT_EQ(MainForm->tkbProgress->SelStart(), 0) << erase;
        EXPECT_EQ(MainForm->tkbProgress->SelEnd(), 0) << erase;
        EXPECT_EQ(MainForm->edtStart->text(), "00:00:00") << erase;
        EXPECT_TRUE(MainForm->labStart->isHidden()) << erase;
        // After erasing, the start label is hidden, while the length label stays visible.
        EXPECT_FALSE(MainForm->labLength->isHidden()) << erase;
    }
}

// --- Where keys do not act ----------------------------------------------

TEST_F(Keyboard, KeysTypeInTextFields) {
    loadPaused(60, 60);
    showActive();
    MainForm->edtSource->setFocus();
    MainForm->edtSource->clear();
    // Typed into the field: "I O.", then Left moves before the '.', and Backspace removes the 'O',
    // which leaves "I .". None of these keys may reach the player or the marks.
    QTest::keyClicks(MainForm->edtSource, "I O.");
    QTest::keyClick(MainForm->edtSource, Qt::Key_Left);
    QTest::keyClick(MainForm->edtSource, Qt::Key_Backspace);
    EXPECT_EQ(MainForm->edtSource->text(), "I .");
    EXPECT_EQ(MainForm->FilterGraph->State(), TFilterGraph::TState::Paused);
    EXPECT_EQ(MainForm->tkbProgress->SelStart(), 0);
    EXPECT_TRUE(MainForm->labStart->isHidden());
}

TEST_F(Keyboard, SpaceOnAFocusedPictureButtonPlaysOnceASourceIsLoaded) {
    loadPaused(60, 60);
    showActive();
    MainForm->imgStop->setFocus();
    // Space on a focused button does not click it. It toggles playback instead.
    QTest::keyClick(MainForm->imgStop, Qt::Key_Space);
    EXPECT_EQ(MainForm->FilterGraph->State(), TFilterGraph::TState::Playing);
    QTest::keyClick(MainForm->imgStop, Qt::Key_Space);
    EXPECT_EQ(MainForm->FilterGraph->State(), TFilterGraph::TState::Paused);
}

TEST_F(Keyboard, SpaceOnAFocusedOpenButtonPlaysInsteadOfOpening) {
    loadPaused(60, 60);
    showActive();
    MainForm->tbtnOpen->setFocus();
    QTest::keyClick(MainForm->tbtnOpen, Qt::Key_Space);
    // Space on the focused Open button opens no dialog.
    EXPECT_TRUE(FileDialogSeam::ShownDialogs().isEmpty());
    EXPECT_EQ(MainForm->FilterGraph->State(), TFilterGraph::TState::Playing);
}

TEST_F(Keyboard, OnlyOpenActsBeforeASource) {
    createWindows();
    showActive();
    MainForm->tbtnOpen->setFocus();
    // Before a source is loaded, Space on Open opens no dialog, and the other keys change nothing
    // either.
    QTest::keyClick(MainForm->tbtnOpen, Qt::Key_Space);
    Press({{Qt::Key_I}, {Qt::Key_O}, kRight, {Qt::Key_Period}, {Qt::Key_Delete}});
    EXPECT_TRUE(FileDialogSeam::ShownDialogs().isEmpty());
    EXPECT_FALSE(MainForm->FilterGraph->Active());
    EXPECT_TRUE(MainForm->labStart->isHidden());
    EXPECT_TRUE(MainForm->labEnd->isHidden());
    EXPECT_EQ(MainForm->labCurrent->text(), "00:00:00");

    const QString clip = MakeClip(3);
    // The next file dialog takes this queued answer as if the user had chosen the clip.
    FileDialogSeam::QueueAnswer(clip);
    Press({{Qt::Key_O, Qt::ControlModifier}});
    ASSERT_EQ(FileDialogSeam::ShownDialogs().size(), 1);
    EXPECT_EQ(FileDialogSeam::ShownDialogs()[0].kind, FileDialogSeam::Kind::Open);
    EXPECT_EQ(MainForm->edtSource->text(), clip);
    EXPECT_TRUE(MainForm->SourceLoaded);
}

TEST_F(Keyboard, BusyStateBlocksTheKeysOfItsDisabledButtons) {
    loadPaused(60, 60);
    MainForm->EnterBusyState();
    // Taken after entering the busy state, so every blocked key must leave it unchanged.
    const qint32 position = MainForm->FilterGraph->Position();
    Press({{Qt::Key_Space},
           kLongRight,
           {Qt::Key_Period},
           {Qt::Key_I},
           {Qt::Key_O},
           {Qt::Key_O, Qt::ControlModifier}});
    EXPECT_EQ(MainForm->FilterGraph->State(), TFilterGraph::TState::Stopped);
    EXPECT_EQ(MainForm->FilterGraph->Position(), position);
    EXPECT_TRUE(MainForm->labStart->isHidden());
    EXPECT_TRUE(MainForm->labEnd->isHidden());
    EXPECT_TRUE(FileDialogSeam::ShownDialogs().isEmpty());
    MainForm->LeaveBusyState();
    // Once the window leaves the busy state, Ctrl+O works again and shows exactly one dialog.
    Press({{Qt::Key_O, Qt::ControlModifier}});
    EXPECT_EQ(FileDialogSeam::ShownDialogs().size(), 1);
}
