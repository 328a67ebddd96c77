#include "profiles/CustomSize.h"

TSizeForm* SizeForm = nullptr;

TSizeForm::TSizeForm()
    : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint) {
    SizeForm = this;
    setWindowTitle(QStringLiteral("Custom Size"));
    setFixedSize(234, 130);
}

TSizeForm::~TSizeForm() {
    if (SizeForm == this) SizeForm = nullptr;
}
