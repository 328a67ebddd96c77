#include "profiles/OutputSettings.h"

#include <QComboBox>

QString OutputExtension;
TopSettingForm* opSettingForm = nullptr;

TopSettingForm::TopSettingForm()
    : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    opSettingForm = this;
    setWindowTitle(QStringLiteral("Output Settings"));
    cmbProfile = new QComboBox(this);
}

TopSettingForm::~TopSettingForm() {
    if (opSettingForm == this) opSettingForm = nullptr;
}

void TopSettingForm::LoadProfile(const QString&) {}
void TopSettingForm::SaveProfile(const QString&) {}
void TopSettingForm::SaveProfileAs(const QString&, const QString&) {}
