/*
 * Tests the custom video size dialog. It appears when "Custom Size" is picked on the editor's
 * Video Size row, and it disables the main window while it shows. On OK it checks each field and
 * either writes "width x height" into the row, as "352x288", or shows an information box naming
 * the first bad field. The parameterised tables list accepted and refused answers and the ways to
 * close the dialog without an answer. Closing it unanswered puts "Original Size" back into a row
 * that still shows "Custom Size".
 */
#include <gtest/gtest.h>

#include <QTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/Main.h"
#include "platform/seams/MessageBox.h"
#include "platform/widgets/ValueListEditor.h"
#include "profiles/CustomSize.h"
#include "support/ProfileFixture.h"

// The size dialog as the editor opens it: the cursor on the "Video Size"
// row and "Custom Size" picked there.
class SizeDialog : public ProfileFixture {
protected:
    // The example profile supplies the Video Size row. Showing the main window and the editor
    // gives the dialog visible windows to disable.
    void SetUp() override {
        ProfileFixture::SetUp();
        loadProfile(kExampleProfile);
        MainForm->show();
        opSettingForm->show();
    }

    void pickCustomSize() {
        // The cursor is placed on the row's value column before the pick, as the editor does when
        // a user picks there.
        opSettingForm->vleVideo->setCurrentCell(opSettingForm->vleVideo->FindRow("Video Size"), 1);
        opSettingForm->SetShownValue(TRowGroup::Video, "Video Size", "Custom Size");
    }

    static QString row() { return opSettingForm->ShownValue(TRowGroup::Video, "Video Size"); }

    void answer(const QString& width, const QString& height) {
        SizeForm->edtWidth->setText(width);
        SizeForm->edtHeight->setText(height);
        SizeForm->btnOK->click();
    }
};

TEST_F(SizeDialog, Layout) {
    EXPECT_FALSE(SizeForm->isVisible());
    EXPECT_EQ(SizeForm->windowTitle(), "Video Size of output files");
    EXPECT_EQ(SizeForm->size(), QSize(336, 106));
    EXPECT_EQ(SizeForm->Label1->text(), "Width:");
    EXPECT_EQ(SizeForm->Label1->pos(), QPoint(19, 24));
    EXPECT_EQ(SizeForm->Label2->text(), "Height:");
    EXPECT_EQ(SizeForm->Label2->pos(), QPoint(176, 24));
    EXPECT_EQ(SizeForm->edtWidth->pos(), QPoint(56, 20));
    EXPECT_EQ(SizeForm->edtWidth->width(), 81);
    EXPECT_EQ(SizeForm->edtHeight->pos(), QPoint(216, 20));
    EXPECT_EQ(SizeForm->edtHeight->width(), 97);
    EXPECT_TRUE(SizeForm->edtWidth->text().isEmpty());
    EXPECT_EQ(SizeForm->btnOK->text(), "&OK");
    EXPECT_EQ(SizeForm->btnOK->geometry(), QRect(160, 64, 75, 25));
    EXPECT_EQ(SizeForm->btnCancel->text(), "&Cancel");
    EXPECT_EQ(SizeForm->btnCancel->geometry(), QRect(248, 64, 75, 25));
}

// A row text of "" marks a refused answer, and caption then names the message expected for it.
struct SizeAnswer {
    const char* name;
    const char* width;
    const char* height;
    const char* rowText;  // empty: refused
    const char* caption;  // of the message, when refused
};

// Lets gtest print a parameter by its name and its two fields in failure messages.
void PrintTo(const SizeAnswer& a, std::ostream* os) {
    *os << a.name << " (\"" << a.width << "\" x \"" << a.height << "\")";
}

class SizeDialogAnswers : public SizeDialog, public ::testing::WithParamInterface<SizeAnswer> {};

// An accepted answer closes the dialog with no message. A refused one leaves the dialog open,
// moves focus to the bad field and keeps "Custom Size" in the row.
TEST_P(SizeDialogAnswers, OkTakesProperNumbersAsTyped) {
    const SizeAnswer& a = GetParam();
    pickCustomSize();
    ASSERT_TRUE(SizeForm->isVisible());
    answer(a.width, a.height);
    if (*a.rowText) {
        EXPECT_TRUE(MessageBoxSeam::ShownBoxes().isEmpty());
        EXPECT_EQ(row(), a.rowText);
        EXPECT_FALSE(SizeForm->isVisible());
        EXPECT_TRUE(MainForm->isEnabled());
        return;
    }
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1);
    const MessageBoxSeam::Shown box = MessageBoxSeam::ShownBoxes().first();
    // The width is checked first. For "abc" with an empty height, only the width message appears.
    const bool width = QString(a.caption) == "Incorrect Width";
    EXPECT_EQ(box.caption, a.caption);
    EXPECT_EQ(box.text, width ? "Please specify a proper width for output videos."
                              : "Please specify a proper height for output videos.");
    EXPECT_EQ(box.owner, SizeForm);
    EXPECT_EQ(box.kind, TMessageKind::Information);
    EXPECT_EQ(SizeForm->focusWidget(), width ? SizeForm->edtWidth : SizeForm->edtHeight);
    EXPECT_TRUE(SizeForm->isVisible());
    EXPECT_EQ(row(), "Custom Size");
    EXPECT_FALSE(MainForm->isEnabled());
}

// Each field must parse as a 32-bit signed integer, so 2147483647 is accepted and 2147483648 is
// refused. Hex is accepted after "$", "x" or "0x". The width's text is kept exactly as typed, even
// " 640". A trailing blank, a blank inside the number, or hex digits with no prefix, as in "1e0",
// are refused.
const SizeAnswer kSizeAnswers[] = {
    {"Plain", "352", "288", "352x288", ""},
    {"NegativeAndZero", "-5", "0", "-5x0", ""},
    {"BlankBeforeWidth", " 640", "480", " 640x480", ""},
    {"Signs", "+16", "-0", "+16x-0", ""},
    // Dropped: they would reach the encoder as an argument of its own.
    {"BlankBeforeHeight", "640", "  480", "640x480", ""},
    {"HexAfterDollar", "$160", "$f0", "$160x$f0", ""},
    {"HexAfterX", "x160", "X0F0", "x160xX0F0", ""},
    {"HexAfter0x", "0x160", "-0XF0", "0x160x-0XF0", ""},
    {"LowestInteger", "-2147483648", "2147483647", "-2147483648x2147483647", ""},
    {"LettersWidthEmptyHeight", "abc", "", "", "Incorrect Width"},
    {"EmptyWidth", "", "288", "", "Incorrect Width"},
    {"BlankAfterWidth", "352 ", "288", "", "Incorrect Width"},
    {"FractionWidth", "352.5", "288", "", "Incorrect Width"},
    {"WidthBeyond32Bits", "2147483648", "288", "", "Incorrect Width"},
    {"LonePrefix", "0x", "288", "", "Incorrect Width"},
    {"BlanksOnly", "   ", "288", "", "Incorrect Width"},
    {"EmptyHeight", "640", "", "", "Incorrect Height"},
    {"BlankInsideHeight", "640", "4 80", "", "Incorrect Height"},
    {"HexDigitsWithoutPrefix", "640", "1e0", "", "Incorrect Height"},
};

// Names each test instance after the case's name field.
INSTANTIATE_TEST_SUITE_P(Table, SizeDialogAnswers, ::testing::ValuesIn(kSizeAnswers),
                         [](const ::testing::TestParamInfo<SizeAnswer>& info) {
                             return std::string(info.param.name);
                         });

struct SizeClosing {
    const char* name;
    void (*close)();
};

void PrintTo(const SizeClosing& c, std::ostream* os) {
    *os << c.name;
}

class SizeDialogClosing : public SizeDialog, public ::testing::WithParamInterface<SizeClosing> {};

// Only the main window is disabled, so the editor stays usable. Each way of closing puts Original
// Size back into the row.
TEST_P(SizeDialogClosing, UnansweredCustomSizeFallsBackAndTheMainWindowReturns) {
    pickCustomSize();
    EXPECT_FALSE(MainForm->isEnabled());
    EXPECT_TRUE(opSettingForm->isEnabled());  // the editor stays usable
    GetParam().close();
    EXPECT_FALSE(SizeForm->isVisible());
    EXPECT_EQ(row(), "Original Size");
    EXPECT_TRUE(MainForm->isEnabled());
}

const SizeClosing kSizeClosings[] = {
    {"Cancel", [] { SizeForm->btnCancel->click(); }},
    {"TitleBarButton", [] { SizeForm->close(); }},
    {"EscapeInAField", [] { QTest::keyClick(SizeForm->edtWidth, Qt::Key_Escape); }},
};

INSTANTIATE_TEST_SUITE_P(Ways, SizeDialogClosing, ::testing::ValuesIn(kSizeClosings),
                         [](const ::testing::TestParamInfo<SizeClosing>& info) {
                             return std::string(info.param.name);
                         });

// Cancel resets the row only while it still shows Custom Size, so a size picked meanwhile stays.
TEST_F(SizeDialog, ARowSetMeanwhileIsLeftAlone) {
    pickCustomSize();
    // Picked in the editor while the dialog is open.
    opSettingForm->SetShownValue(TRowGroup::Video, "Video Size", "640x480");
    SizeForm->btnCancel->click();
    EXPECT_EQ(row(), "640x480");
    EXPECT_TRUE(MainForm->isEnabled());
}

// The fields are not cleared between openings.
TEST_F(SizeDialog, EditsKeepTheirTextsBetweenOpenings) {
    pickCustomSize();
    answer("720", "576");
    opSettingForm->SetShownValue(TRowGroup::Video, "Video Size", "Original Size");
    pickCustomSize();
    ASSERT_TRUE(SizeForm->isVisible());
    EXPECT_EQ(SizeForm->edtWidth->text(), "720");
    EXPECT_EQ(SizeForm->edtHeight->text(), "576");
}

// A second pick while the dialog is open keeps it showing, and a single Cancel is enough to enable
// the main window again.
TEST_F(SizeDialog, ShowingItAgainKeepsItOpen) {
    pickCustomSize();
    pickCustomSize();
    EXPECT_TRUE(SizeForm->isVisible());
    EXPECT_FALSE(MainForm->isEnabled());
    SizeForm->btnCancel->click();
    EXPECT_TRUE(MainForm->isEnabled());
}
