#include "app/About.h"

#include <QLabel>

#include "app/AppGlobals.h"

TAboutForm* AboutForm = nullptr;

TAboutForm::TAboutForm()
    : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint) {
    AboutForm = this;
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(330, 180);
    auto* name = new QLabel(ProgramName + " V" + AppVersion, this);
    name->setGeometry(20, 30, 290, 20);
}

TAboutForm::~TAboutForm() {
    if (AboutForm == this) AboutForm = nullptr;
}
