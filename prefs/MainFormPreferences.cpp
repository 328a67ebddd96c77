#include "app/Main.h"

void TMainForm::FormClose() {}
void TMainForm::bbtnBrowseClick() {}
void TMainForm::tbtnSettingsClick() {}
