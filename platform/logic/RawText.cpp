/*
 * Converts between bytes and QString so that bytes outside valid UTF-8 survive a round trip.
 * DecodeKeepingBytes uses SequenceLength to find valid sequences and decodes each valid run in one
 * piece. Each rejected byte becomes U+DC00 plus the byte, so 0xFF becomes U+DCFF.
 * EncodeKeepingBytes finds those characters with IsEscape, writes each back as its byte and
 * encodes the text between them as UTF-8.
 */
#include "platform/logic/RawText.h"

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at bytes[at], or 0 when there is
// none (stray continuation, overlong form, surrogate, beyond U+10FFFF, cut).
int SequenceLength(const QByteArray& bytes, qsizetype at) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    int length = 0;
    // These bound only the second byte; the narrower ranges after E0, ED, F0 and F4 reject
    // overlong forms, surrogates and code points past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > bytes.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (int i = 2; i < length; ++i)
        if (!IsContinuation(byte(at + i))) return 0;
    return length;
}

bool IsEscape(const QString& text, qsizetype at) {
    const char16_t c = text[at].unicode();
    // Bytes below 0x80 are always valid, so only U+DC80..U+DCFF can stand for a byte; after a high
    // surrogate such a character belongs to a valid pair.
    if (c < kEscapeBase + 0x80 || c > kEscapeBase + 0xFF) return false;
    return at == 0 || !text[at - 1].isHighSurrogate();
}

}  // namespace

QString DecodeKeepingBytes(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    qsizetype run = 0;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const int length = SequenceLength(bytes, at);
        if (length > 0) {
            at += length;
            continue;
        }
        text += QString::fromUtf8(bytes.constData() + run, at - run);
        text += QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[at])));
        run = ++at;
    }
    text += QString::fromUtf8(bytes.constData() + run, at - run);
    return text;
}

QByteArray EncodeKeepingBytes(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype run = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!IsEscape(text, at)) continue;
        bytes += QStringView(text).mid(run, at - run).toUtf8();
        bytes += char(text[at].unicode() - kEscapeBase);
        run = at + 1;
    }
    bytes += QStringView(text).mid(run).toUtf8();
    return bytes;
}
