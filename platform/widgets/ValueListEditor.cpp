/*
 * Builds a two-column key and value grid on QTableWidget. The key item carries only the enabled
 * flag. The value item keeps its pick list and read-only flag in custom roles, and
 * UpdateValueFlags uses them to decide whether the cell is editable. CellDelegate opens an editor
 * on a value cell and writes each edit through SetValue, which emits StringsChange. currentChanged
 * and moveCursor keep the current cell in column 1, and the mouse handlers let the user drag the
 * column border inside the viewport.
 */
#include "platform/widgets/ValueListEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

// Custom roles on the value item: the pick list as a QStringList and the read-only flag as a bool.
constexpr int kPickListRole = Qt::UserRole;
constexpr int kReadOnlyRole = Qt::UserRole + 1;
constexpr int kRowHeight = 18;  // 17 pixels and the grid line
constexpr int kKeyColumnWidth = 160;
// Pixels on either side of the column border that still grab it; with 2, the band is 5 pixels
// wide.
constexpr int kBorderGrip = 2;

// Paints the key column as a fixed column and lets the grid's owner paint
// over every cell. Edits a value cell in place: every pick and every
// keystroke goes straight into the grid, so the value is current even while
// the editor is open.
class CellDelegate final : public QStyledItemDelegate {
public:
    explicit CellDelegate(TValueListEditor* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        // The painter is saved and restored around DrawCell so that the owner's pen or clip
        // changes do not carry into later cells.
        painter->save();
        emit grid_->DrawCell(painter, index.column(), index.row(), option.rect);
        painter->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        const int row = index.row();
        // Key cells get no editor. A pick list gives a combo box even on a read-only row; without
        // one, a read-only row gets no editor.
        if (index.column() != 1) return nullptr;
        if (const QStringList items = grid_->PickList(row); !items.isEmpty()) {
            auto* combo = new QComboBox(parent);
            combo->setEditable(false);
            combo->addItems(items);
            // activated fires only on a user choice, so the setCurrentIndex in setEditorData
            // writes nothing back.
            connect(combo, &QComboBox::activated, grid_,
                    [grid = grid_, combo, row](int i) { grid->SetValue(row, combo->itemText(i)); });
            return combo;
        }
        if (grid_->ReadOnly(row)) return nullptr;
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        // textEdited, unlike textChanged, ignores setText, so refreshing the editor does not call
        // SetValue again.
        connect(edit, &QLineEdit::textEdited, grid_,
                [grid = grid_, row](const QString& text) { grid->SetValue(row, text); });
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString value = grid_->Value(index.row());
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // A value that is none of the captions (a custom size) still shows.
            combo->setPlaceholderText(value);
            combo->setCurrentIndex(grid_->PickListPosition(index.row()));
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            // Rewriting the text while the user types would move the cursor.
            if (edit->text() != value) edit->setText(value);
        }
    }

    // Already written while editing.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() == 0) option->backgroundBrush = option->palette.button();
    }

private:
    TValueListEditor* grid_;
};

}  // namespace

TValueListEditor::TValueListEditor(QWidget* parent) : QTableWidget(0, 2, parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    setColumnWidth(0, kKeyColumnWidth);
    // Rows keep kRowHeight: the minimum of 1 keeps that height from being raised, and Fixed stops
    // the user from resizing rows.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setItemDelegate(new CellDelegate(this));
    // Tracking delivers moves with no button held, so the split cursor can appear over the border.
    viewport()->setMouseTracking(true);
}

QString TValueListEditor::Key(int row) const {
    return item(row, 0)->text();
}

QString TValueListEditor::Value(int row) const {
    return ValueItem(row)->text();
}

// StringsChange is emitted on every call, even when the text is unchanged.
void TValueListEditor::SetValue(int row, const QString& value) {
    ValueItem(row)->setText(value);
    emit StringsChange();
}

int TValueListEditor::FindRow(const QString& key) const {
    for (int row = 0; row < rowCount(); ++row)
        if (Key(row).compare(key, Qt::CaseInsensitive) == 0) return row;
    return -1;
}

// Both custom roles are set before UpdateValueFlags reads them. The key item is only enabled, so
// it can be neither selected nor edited.
int TValueListEditor::AppendRow(const QString& key, const QString& value) {
    const int row = rowCount();
    insertRow(row);
    auto* keyItem = new QTableWidgetItem(key);
    keyItem->setFlags(Qt::ItemIsEnabled);
    setItem(row, 0, keyItem);
    auto* valueItem = new QTableWidgetItem(value);
    valueItem->setData(kPickListRole, QStringList());
    valueItem->setData(kReadOnlyRole, false);
    setItem(row, 1, valueItem);
    UpdateValueFlags(row);
    emit StringsChange();
    return row;
}

void TValueListEditor::ClearRows() {
    setRowCount(0);
    emit StringsChange();
}

QStringList TValueListEditor::PickList(int row) const {
    return ValueItem(row)->data(kPickListRole).toStringList();
}

// Flags are recomputed because a non-empty list makes even a read-only row editable.
void TValueListEditor::SetPickList(int row, const QStringList& items) {
    ValueItem(row)->setData(kPickListRole, items);
    UpdateValueFlags(row);
}

int TValueListEditor::PickListPosition(int row) const {
    const QStringList items = PickList(row);
    const QString value = Value(row);
    // E.g. items Small and Large with the value large give 1; a value of Custom gives -1.
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(value, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool TValueListEditor::ReadOnly(int row) const {
    return ValueItem(row)->data(kReadOnlyRole).toBool();
}

void TValueListEditor::SetReadOnly(int row, bool readOnly) {
    ValueItem(row)->setData(kReadOnlyRole, readOnly);
    UpdateValueFlags(row);
}

void TValueListEditor::UpdateValueFlags(int row) {
    // A pick list can be used even on a read-only row; only typing is barred.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // E.g. a read-only row with a pick list stays editable for the combo box; a read-only row
    // without one is only enabled and selectable.
    if (!PickList(row).isEmpty() || !ReadOnly(row)) flags |= Qt::ItemIsEditable;
    ValueItem(row)->setFlags(flags);
}

bool TValueListEditor::HoldsFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    // isAncestorOf also covers an open cell editor, which is a descendant of the grid.
    return focus && (focus == this || isAncestorOf(focus));
}

void TValueListEditor::SetValueHintSource(std::function<QString(int row)> source) {
    hintSource_ = std::move(source);
}

QString TValueListEditor::ValueHint(int row) const {
    // Rows outside the grid, such as the -1 that indexAt gives below the last row, get no hint and
    // never reach the source.
    return hintSource_ && row >= 0 && row < rowCount() ? hintSource_(row) : QString();
}

void TValueListEditor::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableWidget::currentChanged(current, previous);
    // A click landing on a key cell moves the current cell to the value cell of that row.
    if (current.isValid() && current.column() == 0)
        setCurrentIndex(model()->index(current.row(), 1));
}

QModelIndex TValueListEditor::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex index = QTableWidget::moveCursor(action, modifiers);
    // Keyboard moves that end in the key column, such as Left or Home, are turned to column 1 of
    // the same row.
    return index.isValid() && index.column() == 0 ? model()->index(index.row(), 1) : index;
}

bool TValueListEditor::OnColumnBorder(int x) const {
    return qAbs(x - columnViewportPosition(1)) <= kBorderGrip;
}

// A left press on the border starts a drag and bypasses the base handler, so the current cell
// stays where it was. MouseDown follows every press either way.
void TValueListEditor::mousePressEvent(QMouseEvent* event) {
    // The title row is hidden, so the border is dragged in the grid itself.
    if (event->button() == Qt::LeftButton && OnColumnBorder(event->position().toPoint().x())) {
        draggingBorder_ = true;
    } else {
        QTableWidget::mousePressEvent(event);
    }
    emit MouseDown();
}

void TValueListEditor::mouseMoveEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    if (draggingBorder_) {
        // The key column's width follows the pointer and is clamped at 0 when the pointer goes
        // left of the grid.
        setColumnWidth(0, qMax(0, x));
        return;
    }
    if (OnColumnBorder(x))
        viewport()->setCursor(Qt::SplitHCursor);
    else
        viewport()->unsetCursor();
    QTableWidget::mouseMoveEvent(event);
}

void TValueListEditor::mouseReleaseEvent(QMouseEvent* event) {
    // The release that ends a drag is not passed on, just as its press was not.
    if (draggingBorder_) {
        draggingBorder_ = false;
        return;
    }
    QTableWidget::mouseReleaseEvent(event);
}

void TValueListEditor::paintEvent(QPaintEvent* event) {
    QTableWidget::paintEvent(event);
    // Only an empty grid gets the blank row, painted over the table's own drawing.
    if (rowCount() > 0) return;
    // The one blank row of an empty grid, drawn as any empty row.
    QPainter painter(viewport());
    const int keyWidth = columnWidth(0);
    const int right = viewport()->width() - 1;
    painter.fillRect(0, 0, keyWidth, kRowHeight, palette().button());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Lines in the style's grid colour mark the key column's border, the right edge and the row's
    // bottom, e.g. the bottom at y 17.
    painter.setPen(QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this))));
    painter.drawLine(keyWidth - 1, 0, keyWidth - 1, kRowHeight - 1);
    painter.drawLine(right, 0, right, kRowHeight - 1);
    painter.drawLine(0, kRowHeight - 1, right, kRowHeight - 1);
}

void TValueListEditor::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    viewport()->update();
}

void TValueListEditor::focusOutEvent(QFocusEvent* event) {
    QTableWidget::focusOutEvent(event);
    viewport()->update();
}

bool TValueListEditor::viewportEvent(QEvent* event) {
    // Every tooltip over the viewport is handled here: a value cell shows its hint, and anything
    // else hides any tooltip that is showing.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString hint = index.column() == 1 ? ValueHint(index.row()) : QString();
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, viewport(), visualRect(index));
        return true;
    }
    return QTableWidget::viewportEvent(event);
}
