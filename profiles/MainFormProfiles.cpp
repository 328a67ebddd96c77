#include <QComboBox>

#include "app/Main.h"
#include "profiles/OutputSettings.h"
#include "profiles/ProfileFile.h"

void TMainForm::FormShow() {
    if (shownOnce_) return;
    shownOnce_ = true;
    cmbProfileChange();
}

void TMainForm::cmbProfileChange() {
    // A missing file loads nothing.
    opSettingForm->LoadProfile(ProfileFilePath(cmbProfile->currentText()));
}
