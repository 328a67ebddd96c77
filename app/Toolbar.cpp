#include "app/About.h"
#include "app/Main.h"
#include "platform/seams/Shell.h"
#include "platform/system/AppGlobals.h"

void TMainForm::tbtnPurchaseClick() {
    ShellOpen(WebsiteAddress);
}

void TMainForm::imgLogoClick() {
    tbtnPurchaseClick();
}

void TMainForm::tbtnAboutClick() {
    // Modeless: the about box disables this window while it shows.
    AboutForm->show();
    AboutForm->raise();
    AboutForm->activateWindow();
}

void TMainForm::tbtnHelpClick() {
    ShellOpen(HelpFile);
}
