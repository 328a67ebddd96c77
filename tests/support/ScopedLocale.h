#pragma once

#include <QLocale>

// Switches the program's locale for one test and restores it afterwards.
class ScopedLocale final {
public:
    explicit ScopedLocale(const QLocale& locale) : saved_(QLocale()) {
        QLocale::setDefault(locale);
    }
    ~ScopedLocale() { QLocale::setDefault(saved_); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    QLocale saved_;
};
