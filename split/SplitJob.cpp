#include "app/Main.h"

void TMainForm::imgStartClick() {}
void TMainForm::RunSplitJob(const QString&) {}
