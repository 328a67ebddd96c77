#pragma once

#include <QString>
#include <QStringList>
#include <QTableWidget>

// A key-and-value grid: one row per key, the key in the first column and
// its value in the second, no title row. A row may offer a pick list (a
// drop-down that takes no typing) and may be read-only (no typing). Every
// change of rows or values, by the program or by the user, is followed by
// StringsChange.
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

signals:
    void StringsChange();

private:
    QTableWidgetItem* ValueItem(int row) const { return item(row, 1); }
    void UpdateValueFlags(int row);
};
