#include "app/Main.h"

#include <QApplication>
#include <QTimer>
#include <clocale>

#include "app/Identity.h"
#include "app/Look.h"
#include "app/Windows.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    ApplyIdentity();
    // libmpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");
    ApplyLook(application);
    CreateApplicationWindows();
    MainForm->show();
    // Scripts that check an installation start the program and have it close
    // as a user would, which saves the preferences.
    if (qEnvironmentVariableIsSet("VANTREL_QUIT_AFTER_START"))
        QTimer::singleShot(0, MainForm, &QWidget::close);
    const int status = application.exec();
    DestroyApplicationWindows();
    return status;
}
