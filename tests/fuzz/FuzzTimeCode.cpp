// Time codes in both directions: any text, and any 64-bit pattern as
// seconds, gives a well-formed time code without undefined behaviour.

#include <QRegularExpression>
#include <cmath>
#include <cstring>

#include "FuzzCheck.h"
#include "platform/logic/Numbers.h"
#include "source/TimeCode.h"

namespace {

bool WellFormed(const QString& code) {
    static const QRegularExpression form(QStringLiteral("^-?\\d{2,}:-?\\d{2,}:-?\\d{2,}$"));
    return form.match(code).hasMatch();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), int(size));
    const double seconds = TimeCodeToSeconds(QString::fromUtf8(input));
    FUZZ_CHECK(seconds == -1.0 || std::isfinite(seconds), input);
    FUZZ_CHECK(WellFormed(SecondsToTimeCode(seconds)), input);
    if (size >= sizeof(double)) {
        double raw;
        std::memcpy(&raw, data, sizeof raw);
        FUZZ_CHECK(WellFormed(SecondsToTimeCode(raw)), input);
        RoundHalfEven(raw);
        RoundHalfEven(raw * 100);
    }
    return 0;
}
