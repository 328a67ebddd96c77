#include "app/Main.h"

#include <QApplication>
#include <clocale>

#include "app/Look.h"
#include "app/Windows.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // libmpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");
    ApplyLook(application);
    CreateApplicationWindows();
    MainForm->show();
    const int status = application.exec();
    DestroyApplicationWindows();
    return status;
}
