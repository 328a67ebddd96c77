/*
 * Takes emulation prevention bytes out of a payload and puts them back in, and reads and writes
 * bits most significant first, with Exp-Golomb codes built on single bits. The reader's failure is
 * sticky: once it is past its data, every bit reads as zero and failed() stays true.
 */
#include "encoder/smartcut/BitIo.h"

#include <climits>

// zeros counts zero bytes in a row. A 3 after two of them is dropped and the count restarts, so 00
// 00 03 01 becomes 00 00 01. limit caps the output, so a header parser unescapes only a prefix.
QByteArray Rbsp(const uint8_t* data, int size, int limit) {
    QByteArray out;
    int zeros = 0;
    for (int i = 0; i < size && out.size() < limit; ++i) {
        if (zeros >= 2 && data[i] == 3) {
            zeros = 0;
            continue;
        }
        out.append(char(data[i]));
        zeros = data[i] == 0 ? zeros + 1 : 0;
    }
    return out;
}

QByteArray Escaped(const QByteArray& rbsp) {
    QByteArray out;
    out.reserve(rbsp.size() + rbsp.size() / 64 + 4);
    int zeros = 0;
    for (char c : rbsp) {
        const auto byte = uint8_t(c);
        // Any byte up to 3 that follows two zeros gets a 3 in front of it, so 00 00 01 becomes 00
        // 00 03 01.
        if (zeros >= 2 && byte <= 3) {
            out.append(char(3));
            zeros = 0;
        }
        out.append(c);
        zeros = byte == 0 ? zeros + 1 : 0;
    }
    // A payload ending in cabac_zero_words must not end the unit in a zero.
    if (!out.isEmpty() && out.back() == 0) out.append(char(3));
    return out;
}

int BitReader::bit() {
    if (position_ >= bits_ || position_ < 0) {
        failed_ = true;
        return 0;
    }
    const int value = data_[position_ / 8] >> (7 - position_ % 8) & 1;
    ++position_;
    return value;
}

uint32_t BitReader::bits(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 1 | uint32_t(bit());
    return value;
}

// Counts n leading zeros, then reads n more bits and adds 2^n - 1. For example, 00111 gives n = 2
// and bits 11, so the value is 3 + 3 = 6. Capping n at 31 keeps the shift in range.
int64_t BitReader::unsignedGolomb() {
    int zeros = 0;
    while (bit() == 0) {
        if (failed_ || ++zeros > 31) {
            failed_ = true;
            return -1;
        }
    }
    uint64_t value = 0;
    for (int i = 0; i < zeros; ++i) value = value << 1 | uint64_t(bit());
    if (failed_) return -1;
    return int64_t((uint64_t(1) << zeros) - 1 + value);
}

int64_t BitReader::signedGolomb() {
    const int64_t code = unsignedGolomb();
    if (code < 0) return INT64_MIN;
    // Codes 1, 2, 3 and 4 map to 1, -1, 2 and -2.
    return code & 1 ? (code + 1) / 2 : -(code / 2);
}

void BitWriter::bit(int value) {
    if (used_ == 0) bytes_.append(char(0));
    if (value) bytes_.back() = char(uint8_t(bytes_.back()) | (0x80 >> used_));
    used_ = (used_ + 1) % 8;
}

void BitWriter::bits(uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) bit(int(value >> i & 1));
}

void BitWriter::unsignedGolomb(uint32_t value) {
    const uint64_t code = uint64_t(value) + 1;
    int length = 0;
    while ((code >> (length + 1)) != 0) ++length;
    for (int i = 0; i < length; ++i) bit(0);
    // code holds length + 1 bits, written after length zeros: value 5 gives code 6 (110) and
    // length 2, written as 00110.
    for (int i = length; i >= 0; --i) bit(int(code >> i & 1));
}

void BitWriter::signedGolomb(int32_t value) {
    unsignedGolomb(value > 0 ? uint32_t(2 * int64_t(value) - 1) : uint32_t(-2 * int64_t(value)));
}

void BitWriter::copy(const uint8_t* data, int64_t from, int64_t to) {
    if (to <= from) return;
    for (; from < to && from % 8 != 0; ++from) bit(data[from / 8] >> (7 - from % 8) & 1);
    // Once the source is at a byte boundary, whole bytes are appended as they are only if the
    // writer is aligned too; otherwise the rest goes bit by bit.
    if (used_ == 0) {
        const int64_t whole = (to - from) / 8;
        bytes_.append(reinterpret_cast<const char*>(data + from / 8), int(whole));
        from += whole * 8;
    }
    for (; from < to; ++from) bit(data[from / 8] >> (7 - from % 8) & 1);
}

void BitWriter::alignWithOnes() {
    while (used_ != 0) bit(1);
}

void BitWriter::trailingBits() {
    bit(1);
    while (used_ != 0) bit(0);
}
