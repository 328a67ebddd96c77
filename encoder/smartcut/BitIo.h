#pragma once

#include <QByteArray>
#include <cstdint>

// Bit-level reading and writing of H.264/H.265 payloads (RBSP).

// The payload with its emulation prevention bytes taken out, up to limit
// bytes of it.
QByteArray Rbsp(const uint8_t* data, int size, int limit);

// The payload with emulation prevention bytes put in, as a NAL unit
// carries it.
QByteArray Escaped(const QByteArray& rbsp);

// Reads bits and Exp-Golomb codes; past the end of its data it reads
// nothing and remembers that it failed.
class BitReader final {
public:
    BitReader(const uint8_t* data, int size) : data_(data), bits_(int64_t(size) * 8) {}
    explicit BitReader(const QByteArray& data)
        : BitReader(reinterpret_cast<const uint8_t*>(data.constData()), int(data.size())) {}
    // It keeps no copy: the bytes must outlive it.
    explicit BitReader(QByteArray&&) = delete;
    bool failed() const { return failed_; }
    int64_t position() const { return position_; }
    int64_t size() const { return bits_; }
    int bit();
    // Up to 32 bits, most significant first.
    uint32_t bits(int count);
    void skip(int bits) { position_ += bits; }
    // -1 when the code is longer than 32 bits or the data ends within it.
    int64_t unsignedGolomb();
    // INT64_MIN when unreadable.
    int64_t signedGolomb();

private:
    const uint8_t* data_;
    int64_t bits_;
    int64_t position_ = 0;
    bool failed_ = false;
};

class BitWriter final {
public:
    void bits(uint32_t value, int count);
    void unsignedGolomb(uint32_t value);
    void signedGolomb(int32_t value);
    // Bits [from, to) of the given data.
    void copy(const uint8_t* data, int64_t from, int64_t to);
    bool aligned() const { return used_ == 0; }
    // Ones up to the next byte boundary (CABAC's alignment bits).
    void alignWithOnes();
    // The RBSP trailing bits: a one, then zeros to the byte boundary.
    void trailingBits();
    const QByteArray& bytes() const { return bytes_; }

private:
    void bit(int value);

    QByteArray bytes_;
    int used_ = 0;  // bits of the last byte in use
};
