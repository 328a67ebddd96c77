#include "platform/widgets/ValueListEditor.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace {

constexpr int kPickListRole = Qt::UserRole;
constexpr int kReadOnlyRole = Qt::UserRole + 1;

// Edits a value cell in place. Every pick and every keystroke goes straight
// into the grid, so the value is current even while the editor is open.
class ValueDelegate final : public QStyledItemDelegate {
public:
    explicit ValueDelegate(TValueListEditor* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        const int row = index.row();
        if (const QStringList items = grid_->PickList(row); !items.isEmpty()) {
            auto* combo = new QComboBox(parent);
            combo->setEditable(false);
            combo->addItems(items);
            connect(combo, &QComboBox::activated, grid_,
                    [grid = grid_, combo, row](int i) { grid->SetValue(row, combo->itemText(i)); });
            return combo;
        }
        if (grid_->ReadOnly(row)) return nullptr;
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        connect(edit, &QLineEdit::textEdited, grid_,
                [grid = grid_, row](const QString& text) { grid->SetValue(row, text); });
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString value = grid_->Value(index.row());
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setCurrentIndex(grid_->PickListPosition(index.row()));
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            // Rewriting the text while the user types would move the cursor.
            if (edit->text() != value) edit->setText(value);
        }
    }

    // Already written while editing.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

private:
    TValueListEditor* grid_;
};

}  // namespace

TValueListEditor::TValueListEditor(QWidget* parent) : QTableWidget(0, 2, parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    setColumnWidth(0, 160);
    verticalHeader()->setDefaultSectionSize(18);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setItemDelegateForColumn(1, new ValueDelegate(this));
}

QString TValueListEditor::Key(int row) const {
    return item(row, 0)->text();
}

QString TValueListEditor::Value(int row) const {
    return ValueItem(row)->text();
}

void TValueListEditor::SetValue(int row, const QString& value) {
    ValueItem(row)->setText(value);
    emit StringsChange();
}

int TValueListEditor::FindRow(const QString& key) const {
    for (int row = 0; row < rowCount(); ++row)
        if (Key(row).compare(key, Qt::CaseInsensitive) == 0) return row;
    return -1;
}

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

void TValueListEditor::SetPickList(int row, const QStringList& items) {
    ValueItem(row)->setData(kPickListRole, items);
    UpdateValueFlags(row);
}

int TValueListEditor::PickListPosition(int row) const {
    const QStringList items = PickList(row);
    const QString value = Value(row);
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
    if (!PickList(row).isEmpty() || !ReadOnly(row)) flags |= Qt::ItemIsEditable;
    ValueItem(row)->setFlags(flags);
}
