#include "profiles/OptionAssembly.h"

#include "app/FileHelpers.h"
#include "platform/logic/IniFile.h"
#include "profiles/OptionRows.h"
#include "profiles/OutputSettings.h"

void BuildEncoderOptions(const QString& profileFile, QString& options) {
    if (!SourceExists(profileFile)) return;
    options += AssembleOptions(TIniFile(profileFile), [](TRowGroup group, const QString& row) {
        return opSettingForm->ShownValue(group, row);
    });
}
