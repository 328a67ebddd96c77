#pragma once

#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <functional>

class QPainter;

// A key-and-value grid: one row per key, the key in the first column and
// its value in the second, no title row. A row may offer a pick list (a
// drop-down that takes no typing) and may be read-only (no typing). Every
// change of rows or values, by the program or by the user, is followed by
// StringsChange.
//
// The key column is painted as a fixed column and keeps its width; the
// user may drag the border between the columns. The cursor stands only in
// the value column. A grid without rows shows one empty row.
class TValueListEditor final : public QTableWidget {
    Q_OBJECT
public:
    explicit TValueListEditor(QWidget* parent = nullptr);

    int RowCount() const { return rowCount(); }
    QString Key(int row) const;
    QString Value(int row) const;
    void SetValue(int row, const QString& value);
    // The first row whose key equals key without regard to case; -1 if none.
    int FindRow(const QString& key) const;

    // Adds a row at the end, without a pick list and open to typing.
    int AppendRow(const QString& key, const QString& value);
    void ClearRows();

    QStringList PickList(int row) const;
    // Where the value stands in the pick list (first match, any case); -1
    // when it is not there.
    int PickListPosition(int row) const;
    void SetPickList(int row, const QStringList& items);
    bool ReadOnly(int row) const;
    void SetReadOnly(int row, bool readOnly);

    // The keyboard focus is in the grid or in its cell editor.
    bool HoldsFocus() const;

    // The text a value cell's tooltip shows; none without a source.
    void SetValueHintSource(std::function<QString(int row)> source);
    QString ValueHint(int row) const;

signals:
    void StringsChange();
    // After the grid has painted a cell, so that its owner can paint over it.
    void DrawCell(QPainter* painter, int column, int row, const QRect& rect);
    void MouseDown();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QTableWidgetItem* ValueItem(int row) const { return item(row, 1); }
    void UpdateValueFlags(int row);
    bool OnColumnBorder(int x) const;

    std::function<QString(int row)> hintSource_;
    bool draggingBorder_ = false;
};
