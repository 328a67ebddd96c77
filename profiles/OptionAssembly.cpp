#include "profiles/OptionAssembly.h"

#include "app/FileHelpers.h"
#include "platform/logic/IniFile.h"
#include "profiles/OutputSettings.h"
#include "profiles/ProfileFile.h"

namespace {

// The value a row sends: from the file, or from what the current profile
// shows.
QString RowValue(const TIniFile& profile, const QString& row, TRowGroup group) {
    if (!ProfileKeys::List(profile, row)) {
        return ProfileKeys::ReadOnly(profile, row) ? ProfileKeys::Value(profile, row)
                                                   : opSettingForm->ShownValue(group, row);
    }
    const QString shown = opSettingForm->ShownValue(group, row);
    const QStringList captions = SplitCommaList(ProfileKeys::Caption(profile, row));
    for (int i = 0; i < captions.size(); ++i)
        if (captions[i].compare(shown, Qt::CaseInsensitive) == 0)
            return SplitCommaList(ProfileKeys::Value(profile, row)).value(i);
    // A text the user set (a custom frame size) goes out as it is.
    return shown;
}

// A blank, the switch, a blank and the value; empty when the row sends
// nothing.
QString RowContribution(const TIniFile& profile, const QString& row, TRowGroup group) {
    const QString cmd = ProfileKeys::Cmd(profile, row);
    QString value = RowValue(profile, row, group);
    if (cmd.isEmpty() || value.isEmpty()) return QString();
    // The no-argument marker.
    if (value == QLatin1String("\\")) value.clear();
    return ' ' + cmd + ' ' + value;
}

}  // namespace

void BuildEncoderOptions(const QString& profileFile, QString& options) {
    if (!SourceExists(profileFile)) return;
    const TIniFile profile(profileFile);
    WalkProfileRows(profile, [&](const QString& row, TRowGroup group) {
        options += RowContribution(profile, row, group);
    });
}

QString RowEncoderOptions(const QString& profileFile, TRowGroup group, const QString& rowName) {
    QString options;
    if (!SourceExists(profileFile)) return options;
    const TIniFile profile(profileFile);
    WalkProfileRows(profile, [&](const QString& row, TRowGroup rowGroup) {
        if (rowGroup == group && row.compare(rowName, Qt::CaseInsensitive) == 0)
            options += RowContribution(profile, row, group);
    });
    return options;
}
