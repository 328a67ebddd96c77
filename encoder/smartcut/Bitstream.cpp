#include "encoder/smartcut/Bitstream.h"

#include <algorithm>

namespace {

int NalType(VideoCodec codec, uint8_t firstByte) {
    return codec == VideoCodec::H264 ? firstByte & 0x1f : (firstByte >> 1) & 0x3f;
}

uint32_t ReadBigEndian(const uint8_t* data, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | data[i];
    return value;
}

void AppendBigEndian(QByteArray* out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out->append(char(value >> (8 * i) & 0xff));
}

// Calls onNal(pointer, size) for every NAL unit of a length-prefixed packet.
template <typename F>
void ForEachNal(const StreamFormat& format, const uint8_t* data, int size, F onNal) {
    int at = 0;
    while (at + format.lengthSize <= size) {
        const uint32_t length = ReadBigEndian(data + at, format.lengthSize);
        at += format.lengthSize;
        if (length == 0 || length > uint32_t(size - at)) return;
        onNal(data + at, int(length));
        at += int(length);
    }
}

// Exp-Golomb reading for the ids at the start of parameter sets; they sit
// before any emulation prevention byte can occur.
class BitReader final {
public:
    BitReader(const uint8_t* data, int size) : data_(data), size_(size) {}
    int bit() {
        if (position_ >= size_ * 8) return 0;
        const int value = data_[position_ / 8] >> (7 - position_ % 8) & 1;
        ++position_;
        return value;
    }
    void skip(int bits) { position_ += bits; }
    int unsignedGolomb() {
        int zeros = 0;
        while (bit() == 0 && zeros < 31) ++zeros;
        int value = 0;
        for (int i = 0; i < zeros; ++i) value = value << 1 | bit();
        return (1 << zeros) - 1 + value;
    }

private:
    const uint8_t* data_;
    int size_;
    int position_ = 0;
};

bool ReadAvcRecord(const uint8_t* data, int size, StreamFormat* format) {
    if (size < 7 || data[0] != 1) return false;
    format->lengthSize = (data[4] & 3) + 1;
    int at = 5;
    for (int group = 0; group < 2; ++group) {
        if (at >= size) return false;
        const int count = group == 0 ? data[at] & 0x1f : data[at];
        ++at;
        for (int i = 0; i < count; ++i) {
            if (at + 2 > size) return false;
            const int length = int(ReadBigEndian(data + at, 2));
            at += 2;
            if (at + length > size) return false;
            format->parameterSets << QByteArray(reinterpret_cast<const char*>(data + at), length);
            at += length;
        }
    }
    return true;
}

bool ReadHevcRecord(const uint8_t* data, int size, StreamFormat* format) {
    if (size < 23 || data[0] != 1) return false;
    format->lengthSize = (data[21] & 3) + 1;
    const int arrays = data[22];
    int at = 23;
    for (int a = 0; a < arrays; ++a) {
        if (at + 3 > size) return false;
        const int type = data[at] & 0x3f;
        const int count = int(ReadBigEndian(data + at + 1, 2));
        at += 3;
        for (int i = 0; i < count; ++i) {
            if (at + 2 > size) return false;
            const int length = int(ReadBigEndian(data + at, 2));
            at += 2;
            if (at + length > size) return false;
            if (type >= 32 && type <= 34)
                format->parameterSets
                    << QByteArray(reinterpret_cast<const char*>(data + at), length);
            at += length;
        }
    }
    return true;
}

bool IsParameterSet(VideoCodec codec, int type) {
    return codec == VideoCodec::H264 ? type == 7 || type == 8 : type >= 32 && type <= 34;
}

}  // namespace

bool ReadStreamFormat(VideoCodec codec, const uint8_t* data, int size, StreamFormat* format) {
    format->codec = codec;
    format->parameterSets.clear();
    if (!data) return false;
    return codec == VideoCodec::H264 ? ReadAvcRecord(data, size, format)
                                     : ReadHevcRecord(data, size, format);
}

QList<int> NalTypes(const StreamFormat& format, const uint8_t* data, int size) {
    QList<int> types;
    ForEachNal(format, data, size,
               [&](const uint8_t* nal, int) { types << NalType(format.codec, nal[0]); });
    return types;
}

bool IsCleanStart(const StreamFormat& format, const uint8_t* data, int size) {
    for (int type : NalTypes(format, data, size)) {
        if (format.codec == VideoCodec::H264) {
            if (type == 5) return true;
            if (type == 1) return false;
        } else if (type < 32) {
            // The first slice decides: BLA, IDR or CRA.
            return type >= 16 && type <= 21;
        }
    }
    return false;
}

bool HasParameterSets(const StreamFormat& format, const uint8_t* data, int size) {
    const QList<int> types = NalTypes(format, data, size);
    return std::any_of(types.begin(), types.end(),
                       [&](int type) { return IsParameterSet(format.codec, type); });
}

QByteArray LengthPrefixed(const StreamFormat& format, const uint8_t* data, int size) {
    QByteArray out;
    int at = 0;
    const auto startCodeAt = [&](int i) {
        return i + 3 <= size && data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1;
    };
    while (at < size && !startCodeAt(at)) ++at;
    while (at < size) {
        const int begin = at + 3;
        int end = begin;
        while (end < size && !startCodeAt(end)) ++end;
        int nalEnd = end;
        // A four-byte start code leaves a zero behind the unit before it.
        while (nalEnd > begin && end < size && data[nalEnd - 1] == 0) --nalEnd;
        if (nalEnd > begin) {
            AppendBigEndian(&out, uint32_t(nalEnd - begin), format.lengthSize);
            out.append(reinterpret_cast<const char*>(data + begin), nalEnd - begin);
        }
        at = end;
    }
    return out;
}

QByteArray PrefixedParameterSets(const StreamFormat& format) {
    QByteArray out;
    for (const QByteArray& set : format.parameterSets) {
        AppendBigEndian(&out, uint32_t(set.size()), format.lengthSize);
        out += set;
    }
    return out;
}

QByteArray EndOfSequence(const StreamFormat& format) {
    QByteArray out;
    AppendBigEndian(&out, 2, format.lengthSize);
    out.append(char(36 << 1)).append(char(1));
    return out;
}

int HighestParameterSetId(const StreamFormat& format) {
    int highest = -1;
    for (const QByteArray& set : format.parameterSets) {
        if (set.isEmpty()) continue;
        const auto* data = reinterpret_cast<const uint8_t*>(set.constData());
        const int type = NalType(VideoCodec::H264, data[0]);
        BitReader reader(data + 1, int(set.size()) - 1);
        if (type == 7) reader.skip(24);  // profile, constraint flags, level
        if (type == 7 || type == 8) highest = std::max(highest, reader.unsignedGolomb());
    }
    return highest;
}
