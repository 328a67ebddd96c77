#include "app/About.h"

#include <QLabel>

#include "app/AppGlobals.h"

TAboutForm* AboutForm = nullptr;

TAboutForm::TAboutForm() {
    SetUpDialogWindow(this, QStringLiteral("About"), QSize(330, 180));
    auto* name = new QLabel(ProgramName + " V" + AppVersion, this);
    name->setGeometry(20, 30, 290, 20);
}
