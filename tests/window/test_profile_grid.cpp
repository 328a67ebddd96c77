/*
 * Tests TValueListEditor on its own. SetUp builds three rows: a typed text row, a read-only row
 * with a pick list that acts as a choice row, and a read-only row without one that is fixed.
 * Moving the cursor onto a value cell opens that row's editor as an index widget: a QLineEdit, a
 * non-editable QComboBox, or nothing. StringsChange spies count how many changes each action
 * reports.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "platform/widgets/ValueListEditor.h"

// The grid as the user meets it: typing into text rows, picking in choice
// rows, nothing in fixed rows.
class ValueListEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.AppendRow("Text", "old");
        grid.AppendRow("Choice", "Low");
        grid.SetPickList(1, {"Low", "Medium", "High"});
        // Being read-only with a pick list still gives row 1 a combo box, as the tests below
        // expect.
        grid.SetReadOnly(1, true);
        grid.AppendRow("Fixed", "grey");
        grid.SetReadOnly(2, true);
        // The grid is shown with a real size so that cell editors can open on it.
        grid.resize(400, 200);
        grid.show();
    }

    // Moving the cursor onto a value cell opens its editor.
    QWidget* openEditor(int row) {
        grid.setCurrentCell(row, 1);
        return grid.indexWidget(grid.model()->index(row, 1));
    }

    TValueListEditor grid;
};

TEST_F(ValueListEditorTest, TypingChangesTheValueAtOnce) {
    auto* edit = qobject_cast<QLineEdit*>(openEditor(0));
    ASSERT_NE(edit, nullptr);
    QSignalSpy changes(&grid, &TValueListEditor::StringsChange);
    edit->selectAll();
    QTest::keyClicks(edit, "new");
    EXPECT_EQ(grid.Value(0), "new");  // before the editor closes
    // Three changes, one for each typed character of "new", since the first key replaces the
    // selected text.
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(ValueListEditorTest, PickingSetsTheCaptionWithoutTyping) {
    // "medium" matches the list item Medium, so the combo opens on index 1.
    grid.SetValue(1, "medium");  // matched without regard to case
    auto* combo = qobject_cast<QComboBox*>(openEditor(1));
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->currentIndex(), 1);
    QSignalSpy changes(&grid, &TValueListEditor::StringsChange);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(grid.Value(1), "High");
    // One key press moves the combo one item and reports exactly one change.
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(ValueListEditorTest, PickListCellShowsAValueOutsideTheList) {
    auto* combo = qobject_cast<QComboBox*>(openEditor(1));
    ASSERT_NE(combo, nullptr);
    grid.SetValue(1, "352x288");
    EXPECT_EQ(combo->currentIndex(), -1);
    // A value outside the list leaves the combo with no current item and shows the value as
    // placeholder text.
    EXPECT_EQ(combo->placeholderText(), "352x288");
}

TEST_F(ValueListEditorTest, FixedRowTakesNoEditor) {
    EXPECT_EQ(openEditor(2), nullptr);
    EXPECT_FALSE(grid.item(2, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.item(0, 0)->flags() & Qt::ItemIsEditable);  // keys are never edited
}

TEST_F(ValueListEditorTest, RowsAndLookup) {
    QSignalSpy changes(&grid, &TValueListEditor::StringsChange);
    EXPECT_EQ(grid.FindRow("CHOICE"), 1);
    EXPECT_EQ(grid.FindRow("none"), -1);
    // AppendRow returns the new row's index and accepts a duplicate key. FindRow still returns the
    // first match, whatever the case.
    EXPECT_EQ(grid.AppendRow("choice", "second"), 3);
    EXPECT_EQ(grid.FindRow("Choice"), 1);
    EXPECT_EQ(grid.PickListPosition(1), 0);
    grid.SetValue(1, "352x288");
    EXPECT_EQ(grid.PickListPosition(1), -1);
    grid.ClearRows();
    EXPECT_EQ(grid.RowCount(), 0);
    // Three changes, one each from AppendRow, SetValue and ClearRows; the lookups report none.
    EXPECT_EQ(changes.count(), 3);
}
