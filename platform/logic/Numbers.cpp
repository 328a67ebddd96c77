/*
 * Parses 32-bit integers and floating-point numbers by hand, and rounds doubles to integers.
 * TryParseInt32 gathers sign, base prefix and digits into a 64-bit magnitude, then range-checks
 * the signed result. TryParseFloat rebuilds the text in C form, with the given separator turned
 * into a point, and hands it to std::from_chars.
 */
#include "platform/logic/Numbers.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

int HexDigit(QChar c) {
    if (c >= '0' && c <= '9') return c.unicode() - '0';
    if (c >= 'a' && c <= 'f') return c.unicode() - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c.unicode() - 'A' + 10;
    return -1;
}

}  // namespace

bool TryParseInt32(const QString& text, qint32* value) {
    int i = 0;
    const int n = text.size();
    while (i < n && text[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Empty text, or a sign or prefix with no digit after it, fails here.
    if (i >= n) return false;
    quint64 magnitude = 0;
    for (; i < n; ++i) {
        const int d = base == 16
                          ? HexDigit(text[i])
                          : (text[i] >= '0' && text[i] <= '9' ? text[i].unicode() - '0' : -1);
        if (d < 0) return false;
        magnitude = magnitude * base + d;
        // Checking after every digit keeps the magnitude far below quint64 overflow.
        if (magnitude > 0xFFFFFFFFull) return false;
    }
    qint64 result;
    if (base == 16) {
        // Hexadecimal covers the 32 bits as written: $FFFFFFFF is -1.
        result = static_cast<qint32>(static_cast<quint32>(magnitude));
        if (negative) result = -result;
    } else {
        result = negative ? -static_cast<qint64>(magnitude) : static_cast<qint64>(magnitude);
    }
    if (result < std::numeric_limits<qint32>::min() || result > std::numeric_limits<qint32>::max())
        return false;
    *value = static_cast<qint32>(result);
    return true;
}

qint32 ParseInt32Or(const QString& text, qint32 fallback) {
    qint32 v;
    return TryParseInt32(text, &v) ? v : fallback;
}

bool TryParseFloat(const QString& text, QChar decimalSeparator, double* value) {
    int i = 0;
    const int n = text.size();
    while (i < n && text[i] == ' ') ++i;
    QByteArray c;  // the number in C form for strtod
    if (i < n && (text[i] == '+' || text[i] == '-')) c += char(text[i++].unicode());
    int digits = 0;
    // The code-point test keeps only ASCII 0-9, since isDigit also accepts digits of other scripts
    // that the char copy would mangle.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        c += char(text[i++].unicode());
        ++digits;
    }
    if (i < n && text[i] == decimalSeparator) {
        c += '.';
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            c += char(text[i++].unicode());
            ++digits;
        }
    }
    // A sign and separator with no digits on either side fail here.
    if (digits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) c += char(text[i++].unicode());
        int expDigits = 0;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            c += char(text[i++].unicode());
            ++expDigits;
        }
        // An e with no exponent digits fails the whole parse.
        if (expDigits == 0) return false;
    }
    while (i < n && text[i] == ' ') ++i;
    if (i != n) return false;
    if (c.startsWith('+')) c.remove(0, 1);  // from_chars takes no plus sign
    double v = 0;
    const auto [end, error] = std::from_chars(c.constData(), c.constData() + c.size(), v);
    // A value beyond double's range fails through the error code or the finiteness test.
    if (error != std::errc() || end != c.constData() + c.size() || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

bool TryParseLocaleFloat(const QString& text, double* value) {
    return TryParseFloat(text, LocaleDecimalSeparator(), value);
}

QChar LocaleDecimalSeparator() {
    // The default locale is the user's unless a test switches it.
    const QString point = QLocale().decimalPoint();
    // An empty decimal point falls back to '.', and only the first character of a longer one is
    // used.
    return point.isEmpty() ? QChar('.') : point.at(0);
}

qint64 RoundHalfEven(double value) {
    // nearbyint uses the current rounding mode, which is to nearest with ties to even by default:
    // 2.5 gives 2 and 3.5 gives 4.
    return static_cast<qint64>(std::nearbyint(value));
}
