#include "profiles/OptionAssembly.h"

#include "platform/logic/IniFile.h"
#include "platform/system/FileHelpers.h"
#include "profiles/OptionRows.h"
#include "profiles/OutputSettings.h"

namespace {

QString ShownValue(TRowGroup group, const QString& row) {
    return opSettingForm->ShownValue(group, row);
}

}  // namespace

void BuildEncoderOptions(const QString& profileFile, QString& options) {
    if (!SourceExists(profileFile)) return;
    options += AssembleOptions(TIniFile(profileFile), ShownValue);
}

QString RowEncoderOptions(const QString& profileFile, TRowGroup group, const QString& rowName) {
    QString options;
    if (!SourceExists(profileFile)) return options;
    const TIniFile profile(profileFile);
    WalkProfileRows(profile, [&](const QString& row, TRowGroup rowGroup) {
        if (rowGroup == group && row.compare(rowName, Qt::CaseInsensitive) == 0)
            options += RowContribution(profile, row, ShownValue(group, row));
    });
    return options;
}
