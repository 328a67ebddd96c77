/*
 * Checks how the main window's picture buttons, labelled fields and position bar present
 * themselves through QAccessible. Two parameterised suites walk tables of buttons and fields. Each
 * row holds a member pointer or fetch function that is resolved against MainForm only after
 * createWindows has built it. Buttons are checked for role, name and tab reach and are then
 * clicked by keys and by the press action; fields are checked for their name and label relation.
 * Further tests cover shortcut override, Start by keyboard through the message-box seam, and the
 * position bar's slider interface, whose value setting must move the filter graph.
 */
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <ostream>
#include <string>

#include "app/Main.h"
#include "platform/media/FilterGraph.h"
#include "platform/seams/MessageBox.h"
#include "platform/widgets/DSTrackBar.h"
#include "support/AppFixture.h"
#include "support/Media.h"

namespace {

// A row of the button table: name becomes the test's suffix, image is resolved on the live
// MainForm in each test, and accessibleName is what the accessible Name must equal, which differs
// from name for SelStart, SelEnd, Erase and Logo.
struct NamedButton {
    std::string name;
    TImage* TMainForm::*image;
    QString accessibleName;
};

// Lets gtest print a parameter by its short name instead of dumping the member pointer.
void PrintTo(const NamedButton& c, std::ostream* os) {
    *os << c.name;
}

// Shows the window and waits for it to become active before each test, so that setFocus and the
// key clicks act on an active window; a failed wait fails SetUp, and gtest then skips the test
// body.
class ImageButtonAccess : public AppFixture, public ::testing::WithParamInterface<NamedButton> {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        createWindows();
        // Cancel shows only during a job, when the small buttons are off.
        if (GetParam().image == &TMainForm::imgCancel) MainForm->EnterBusyState();
        MainForm->show();
        MainForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm));
    }
    TImage* image() const { return MainForm->*GetParam().image; }
};

// Follows the circular focus chain from the window until it comes back round to it, so the loop
// ends even when the widget is absent.
bool InTabChain(QWidget* window, QWidget* widget) {
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (w == widget) return true;
    return false;
}

}  // namespace

TEST_P(ImageButtonAccess, IsANamedButtonReachedWithTab) {
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(image());
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::Button);
    EXPECT_EQ(access->text(QAccessible::Name), GetParam().accessibleName);
    // The policy is tested as a bit mask because StrongFocus and WheelFocus also contain TabFocus.
    EXPECT_TRUE(image()->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(InTabChain(MainForm, image()));
}

// Space too: a button the user has tabbed to takes it before the window's
// play and pause.
TEST_P(ImageButtonAccess, SpaceEnterAndThePressActionClickIt) {
    // Three key clicks and one press action must give exactly 4 clicks, so Space, Return and Enter
    // each count once and none is swallowed or doubled.
    QSignalSpy clicks(image(), &TImage::Click);
    image()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(image()->hasFocus());
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(image(), key);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(image());
    // The ASSERT stops the test before doAction could be called through a null action interface.
    ASSERT_NE(access->actionInterface(), nullptr);
    access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 4);
    // None of the four clicks came from the mouse, and none of them may leave a click position
    // behind.
    EXPECT_FALSE(image()->LastClickPosition.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    All, ImageButtonAccess,
    ::testing::Values(NamedButton{"Play", &TMainForm::imgPlay, "Play"},
                      NamedButton{"Pause", &TMainForm::imgPause, "Pause"},
                      NamedButton{"Stop", &TMainForm::imgStop, "Stop"},
                      NamedButton{"SelStart", &TMainForm::imgSelStart, "Set the Start Time"},
                      NamedButton{"SelEnd", &TMainForm::imgSelEnd, "Set the End Time"},
                      NamedButton{"Erase", &TMainForm::imgErase, "Remove the selection"},
                      NamedButton{"Start", &TMainForm::imgStart, "Start"},
                      NamedButton{"Cancel", &TMainForm::imgCancel, "Cancel"},
                      NamedButton{"Logo", &TMainForm::imgLogo, "Website"}),
    [](const ::testing::TestParamInfo<NamedButton>& info) { return info.param.name; });

using Accessibility = AppFixture;

// The circle test is for the pointer only: Space on Start runs its click,
// whose first check then speaks.
TEST_F(Accessibility, SpaceOnStartRunsTheJobWithoutTheCircleTest) {
    createWindows();
    MainForm->show();
    MainForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm));
    MainForm->imgStart->setFocus(Qt::TabFocusReason);
    QTest::keyClick(MainForm->imgStart, Qt::Key_Space);
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1);
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().first().caption, "Invalid File");
}

// The corner decoration must be a Graphic with NoFocus, so Tab never stops on it as it does on the
// picture buttons.
TEST_F(Accessibility, TheDecorationIsNoButton) {
    createWindows();
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(MainForm->imgRightBottom);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::Graphic);
    EXPECT_EQ(MainForm->imgRightBottom->focusPolicy(), Qt::NoFocus);
}

TEST_F(Accessibility, AFocusedButtonTakesSpaceBeforeWindowShortcuts) {
    createWindows();
    // Qt sends ShortcutOverride to the focus widget before shortcuts see a key; the event starts
    // ignored so that only the button's own accept can mark it.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Space, Qt::NoModifier);
    override.ignore();
    QApplication::sendEvent(MainForm->imgPlay, &override);
    EXPECT_TRUE(override.isAccepted());
    // The button must leave a key it has no use for, here I, ignored, so it does not take every
    // key from the window.
    QKeyEvent other(QEvent::ShortcutOverride, Qt::Key_I, Qt::NoModifier);
    other.ignore();
    QApplication::sendEvent(MainForm->imgPlay, &other);
    EXPECT_FALSE(other.isAccepted());
}

namespace {

// field and label are plain function pointers, which captureless lambdas convert to; they fetch
// widgets only when the test runs, after createWindows.
struct NamedField {
    std::string name;
    QWidget* (*field)();
    QString accessibleName;
    QLabel* (*label)();
};

void PrintTo(const NamedField& c, std::ostream* os) {
    *os << c.name;
}

class FieldAccess : public AppFixture, public ::testing::WithParamInterface<NamedField> {};

}  // namespace

// A screen reader announces the field by its label's words, and the label
// points at its field. On Linux a drop-down list's name is its current
// item, by Qt's design: there the label relation names it.
TEST_P(FieldAccess, IsNamedAfterItsLabel) {
    createWindows();
    QWidget* field = GetParam().field();
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(field);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(field->accessibleName(), GetParam().accessibleName);
    // For a QComboBox only the widget's accessibleName property is compared with the table.
    if (!qobject_cast<QComboBox*>(field)) {
        EXPECT_EQ(access->text(QAccessible::Name), GetParam().accessibleName);
    }
    QLabel* label = GetParam().label();
    EXPECT_EQ(label->buddy(), field);
    // A group box around the field labels it as well.
    QList<QObject*> labels;
    // Collects every Label relation; the buddy label must be among them, though not necessarily
    // the only one.
    for (const auto& [other, relation] : access->relations(QAccessible::Label))
        labels.append(other->object());
    EXPECT_TRUE(labels.contains(label));
}

INSTANTIATE_TEST_SUITE_P(
    All, FieldAccess,
    ::testing::Values(NamedField{"Source", []() -> QWidget* { return MainForm->edtSource; },
                                 "Source", [] { return MainForm->Label2; }},
                      NamedField{"StartTime", []() -> QWidget* { return MainForm->edtStart; },
                                 "Start Time", [] { return MainForm->Label4; }},
                      NamedField{"EndTime", []() -> QWidget* { return MainForm->edtEnd; },
                                 "End Time", [] { return MainForm->Label5; }},
                      NamedField{"SectionCount",
                                 []() -> QWidget* { return MainForm->edtSectionQty; },
                                 "Equal sections", [] { return MainForm->Label7; }},
                      NamedField{"OutputProfile", []() -> QWidget* { return MainForm->cmbProfile; },
                                 "Output Profile", [] { return MainForm->Label10; }},
                      NamedField{"OutputPath", []() -> QWidget* { return MainForm->edtOutputDir; },
                                 "Output Path", [] { return MainForm->Label3; }},
                      NamedField{"CurrentProgress",
                                 []() -> QWidget* { return MainForm->pgbCurrent; }, "Current",
                                 [] { return MainForm->Label1; }},
                      NamedField{"TotalProgress", []() -> QWidget* { return MainForm->pgbTotal; },
                                 "Total", [] { return MainForm->Label6; }}),
    [](const ::testing::TestParamInfo<NamedField>& info) { return info.param.name; });

TEST_F(Accessibility, ThePositionBarIsASliderWithNameAndValue) {
    createWindows();
    TDSTrackBar* bar = MainForm->tkbProgress;
    // With Max 200 and position 83, the Value text is 83 written as hours, minutes and seconds,
    // 00:01:23, while the value interface reports the raw 83 in the range 0 to 200.
    bar->SetMax(200);
    bar->SetPosition(83);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::Slider);
    EXPECT_EQ(access->text(QAccessible::Name), "Position");
    EXPECT_EQ(access->text(QAccessible::Value), "00:01:23");
    QAccessibleValueInterface* value = access->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 83);
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 200);
}

// Setting the value is a seek, as releasing the thumb there is.
TEST_F(Accessibility, SettingThePositionBarsValueSeeks) {
    createWindows();
    MainForm->LoadSource(MakeClip(4.0));
    TDSTrackBar* bar = MainForm->tkbProgress;
    // FollowGraph sets Max from the loaded clip: a clip made with 4.0 gives Max 4, asserted before
    // seeking.
    bar->FollowGraph();
    ASSERT_EQ(bar->Max(), 4);
    // The thumb must move at once. The graph's Position is then awaited for up to 5000 ms until it
    // is within 300 of 2000, so bar value 2 counts as 2000 graph units; the last position is
    // printed on failure.
    QAccessible::queryAccessibleInterface(bar)->valueInterface()->setCurrentValue(2);
    EXPECT_EQ(bar->Position(), 2);
    EXPECT_TRUE(
        QTest::qWaitFor([] { return qAbs(MainForm->FilterGraph->Position() - 2000) < 300; }, 5000))
        << MainForm->FilterGraph->Position();
}
