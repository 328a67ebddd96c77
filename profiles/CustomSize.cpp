#include "profiles/CustomSize.h"

TSizeForm* SizeForm = nullptr;

TSizeForm::TSizeForm() {
    SetUpDialogWindow(this, QStringLiteral("Custom Size"), QSize(234, 130));
}
