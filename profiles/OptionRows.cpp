#include "profiles/OptionRows.h"

#include "platform/logic/IniFile.h"

namespace {

// The value a row sends: from the file, or from what is shown for it.
QString RowValue(const TIniFile& profile, const QString& row, const QString& shown) {
    if (!ProfileKeys::List(profile, row))
        return ProfileKeys::ReadOnly(profile, row) ? ProfileKeys::Value(profile, row) : shown;
    const QStringList captions = SplitCommaList(ProfileKeys::Caption(profile, row));
    for (int i = 0; i < captions.size(); ++i)
        if (captions[i].compare(shown, Qt::CaseInsensitive) == 0)
            return SplitCommaList(ProfileKeys::Value(profile, row)).value(i);
    // A text the user set (a custom frame size) goes out as it is.
    return shown;
}

}  // namespace

QString RowContribution(const TIniFile& profile, const QString& row, const QString& shown) {
    const QString cmd = ProfileKeys::Cmd(profile, row);
    QString value = RowValue(profile, row, shown);
    if (cmd.isEmpty() || value.isEmpty()) return QString();
    // The no-argument marker.
    if (value == QLatin1String("\\")) value.clear();
    return ' ' + cmd + ' ' + value;
}

QString AssembleOptions(const TIniFile& profile, const TShownValue& shown) {
    QString options;
    WalkProfileRows(profile, [&](const QString& row, TRowGroup group) {
        options += RowContribution(profile, row, shown(group, row));
    });
    return options;
}
