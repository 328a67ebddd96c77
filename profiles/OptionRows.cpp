#include "profiles/OptionRows.h"

namespace {

// The value a row sends: from the file, or from what is shown for it.
QString RowValue(const TProfileRow& row, const QString& shown) {
    if (!row.list) return row.readOnly ? row.value : shown;
    if (const int index = row.IndexOf(shown); index >= 0) return row.values.value(index);
    // A text the user set (a custom frame size) goes out as it is.
    return shown;
}

}  // namespace

QString RowContribution(const TProfileRow& row, const QString& shown) {
    QString value = RowValue(row, shown);
    if (row.cmd.isEmpty() || value.isEmpty()) return QString();
    // The no-argument marker.
    if (value == QLatin1String("\\")) value.clear();
    return ' ' + row.cmd + ' ' + value;
}

QString AssembleOptions(const TProfile& profile, const TProfile& current) {
    QString options;
    for (const TProfileRow& row : profile.rows)
        options += RowContribution(row, current.Shown(row.group, row.name));
    return options;
}
