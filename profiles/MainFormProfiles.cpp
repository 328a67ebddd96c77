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
    // The editor names the profile the rows come from, so that its OK and
    // "Save as" never write them into another profile's file.
    opSettingForm->cmbProfile->setCurrentIndex(cmbProfile->currentIndex());
    // A missing file loads nothing.
    opSettingForm->LoadProfile(ProfileFilePath(cmbProfile->currentText()));
}

void TMainForm::BitBtn1Click() {
    opSettingForm->show();
    opSettingForm->raise();
    opSettingForm->activateWindow();
    // Loading only on a difference keeps the changes made since.
    if (opSettingForm->cmbProfile->currentIndex() == cmbProfile->currentIndex()) return;
    opSettingForm->cmbProfile->setCurrentIndex(cmbProfile->currentIndex());
    opSettingForm->cmbProfileChange();
}
