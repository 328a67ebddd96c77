#include "app/Main.h"

void TMainForm::FormShow() {}
void TMainForm::cmbProfileChange() {}
