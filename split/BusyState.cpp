#include "app/Main.h"

void TMainForm::EnterBusyState() {}
void TMainForm::LeaveBusyState() {}
void TMainForm::TerminateEncoder() {}
void TMainForm::tmrProcessTimer() {}
void TMainForm::imgCancelClick() {}
void TMainForm::FormCloseQuery(bool&) {}
