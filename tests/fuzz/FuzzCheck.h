#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>

// A broken property ends the run at once, as a sanitizer does, with the
// input that broke it.
#define FUZZ_CHECK(condition, input)                                                       \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "%s:%d: %s fails for input \"%s\"\n", __FILE__, __LINE__, \
                         #condition, QByteArray(input).toPercentEncoding().constData());   \
            std::abort();                                                                  \
        }                                                                                  \
    } while (false)
