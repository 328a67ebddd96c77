#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <ostream>
#include <string>

#include "app/Main.h"
#include "platform/seams/MessageBox.h"
#include "support/AppFixture.h"

namespace {

struct NamedButton {
    std::string name;
    TImage* TMainForm::*image;
    QString accessibleName;
};

void PrintTo(const NamedButton& c, std::ostream* os) {
    *os << c.name;
}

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
    EXPECT_TRUE(image()->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(InTabChain(MainForm, image()));
}

// Space too: a button the user has tabbed to takes it before the window's
// play and pause.
TEST_P(ImageButtonAccess, SpaceEnterAndThePressActionClickIt) {
    QSignalSpy clicks(image(), &TImage::Click);
    image()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(image()->hasFocus());
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(image(), key);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(image());
    ASSERT_NE(access->actionInterface(), nullptr);
    access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 4);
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

TEST_F(Accessibility, TheDecorationIsNoButton) {
    createWindows();
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(MainForm->imgRightBottom);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::Graphic);
    EXPECT_EQ(MainForm->imgRightBottom->focusPolicy(), Qt::NoFocus);
}

TEST_F(Accessibility, AFocusedButtonTakesSpaceBeforeWindowShortcuts) {
    createWindows();
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Space, Qt::NoModifier);
    override.ignore();
    QApplication::sendEvent(MainForm->imgPlay, &override);
    EXPECT_TRUE(override.isAccepted());
    QKeyEvent other(QEvent::ShortcutOverride, Qt::Key_I, Qt::NoModifier);
    other.ignore();
    QApplication::sendEvent(MainForm->imgPlay, &other);
    EXPECT_FALSE(other.isAccepted());
}
