/*
 * Creates the six windows with the main window first and deletes them in exactly the reverse
 * order, so the main window goes last.
 */
#include "app/Windows.h"

#include "app/About.h"
#include "app/Main.h"
#include "prefs/Settings.h"
#include "profiles/CustomSize.h"
#include "profiles/OutputSettings.h"
#include "split/Countdown.h"

void CreateApplicationWindows() {
    new TMainForm;
    new TSettingForm;
    new TCountDownForm;
    new TAboutForm;
    new TopSettingForm;
    new TSizeForm;
}

void DestroyApplicationWindows() {
    delete SizeForm;
    delete opSettingForm;
    delete AboutForm;
    delete CountDownForm;
    delete SettingForm;
    delete MainForm;
}
