#include "app/Identity.h"

#include <QGuiApplication>

void ApplyIdentity() {
    // The class comes from the application name; set, it no longer depends
    // on the name the program was started by.
    QGuiApplication::setApplicationName(QString::fromLatin1(WindowClass));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(ApplicationId));
}
