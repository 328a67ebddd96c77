/*
 * Describes a value-list grid as one "key=value kind" string per row, so tests compare grids as
 * string lists.
 */
#include "support/ProfileFixture.h"

#include "platform/widgets/ValueListEditor.h"

QStringList DescribeRows(const TValueListEditor* grid) {
    QStringList rows;
    for (int row = 0; row < grid->RowCount(); ++row) {
        // A pick list outranks read-only, so a read-only row with a list still reads "choice".
        const QString kind = !grid->PickList(row).isEmpty() ? "choice"
                             : grid->ReadOnly(row)          ? "fixed"
                                                            : "text";
        rows.append(grid->Key(row) + "=" + grid->Value(row) + " " + kind);
    }
    return rows;
}

QStringList DescribeRows(TRowGroup group) {
    return DescribeRows(opSettingForm->Grid(group));
}
