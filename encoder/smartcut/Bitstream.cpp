/*
 * Parses and rebuilds the length-prefixed NAL units of H.264 and H.265 and their avcC and hvcC
 * records. ForEachNal walks a packet's length fields and hands each unit to a callback; splitting,
 * typing, the random access tests and length rewriting are built on it. ReadSets walks the lists
 * of sets with 16-bit lengths that the record readers and RewrittenRecord share. SEI and slice
 * headers are unescaped with Rbsp and read with BitReader, and only a short prefix of each is
 * looked at.
 */
#include "encoder/smartcut/Bitstream.h"

#include <algorithm>

#include "encoder/smartcut/BitIo.h"

namespace {

const int kH264Sps = 7, kH264Pps = 8, kH264Sei = 6, kH264Idr = 5, kH264Slice = 1;
const int kH265EndOfSequence = 36;

// The type sits in the low five bits of an H.264 header byte, and in bits 1 to 6 of the first byte
// of an H.265 header.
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

bool FitsLength(uint32_t length, int lengthSize) {
    // A 4-byte field takes any length; a 2-byte field takes only lengths below 65536.
    return lengthSize >= 4 || length < (uint32_t(1) << (8 * lengthSize));
}

// Calls onNal(pointer, size) for every NAL unit of a length-prefixed packet;
// false when the packet does not hold together.
template <typename F>
bool ForEachNal(const StreamFormat& format, const uint8_t* data, int size, F onNal) {
    // Null data counts as a whole packet only when it is also empty.
    if (!data) return size == 0;
    int at = 0;
    while (at < size) {
        if (format.lengthSize > size - at) return false;
        const uint32_t length = ReadBigEndian(data + at, format.lengthSize);
        at += format.lengthSize;
        // A zero length, or one running past the packet, fails the whole packet, though onNal has
        // already been called for the units before it.
        if (length == 0 || length > uint32_t(size - at)) return false;
        onNal(data + at, int(length));
        at += int(length);
    }
    return true;
}

// One record's parameter set list: where it starts and where it ends.
struct SetList final {
    // countAt is the offset of the byte that holds the list's count, and end is the offset just
    // past its last set.
    int countAt = 0;
    int count = 0;
    int end = 0;
};

// Reads count sets of 16-bit length from at; -1 when they overrun size.
int ReadSets(const uint8_t* data, int size, int at, int count, QList<QByteArray>* sets) {
    for (int i = 0; i < count; ++i) {
        if (at + 2 > size) return -1;
        const int length = int(ReadBigEndian(data + at, 2));
        at += 2;
        if (length == 0 || length > size - at) return -1;
        if (sets) sets->append(QByteArray(reinterpret_cast<const char*>(data + at), length));
        at += length;
    }
    return at;
}

// The SPS and PPS lists of an avcC record; false when it does not hold.
bool AvcLists(const uint8_t* data, int size, SetList* sps, SetList* pps, QList<QByteArray>* sets) {
    // Byte 0 is the version and must be 1. The low two bits of byte 4 are the length size minus
    // one, and 2 there (a 3-byte length) is refused. The low five bits of byte 5 count the SPS
    // units, whose list starts at byte 6 and is followed by a one-byte PPS count.
    if (size < 7 || data[0] != 1 || (data[4] & 3) == 2) return false;
    *sps = {5, data[5] & 0x1f, 0};
    sps->end = ReadSets(data, size, 6, sps->count, sets);
    // An SPS list that reaches the end of the record leaves no byte for the PPS count.
    if (sps->end < 0 || sps->end >= size) return false;
    *pps = {sps->end, data[sps->end], 0};
    pps->end = ReadSets(data, size, sps->end + 1, pps->count, sets);
    return pps->end >= 0;
}

bool ReadAvcRecord(const uint8_t* data, int size, StreamFormat* format) {
    SetList sps, pps;
    if (!AvcLists(data, size, &sps, &pps, &format->parameterSets)) return false;
    format->lengthSize = (data[4] & 3) + 1;
    return true;
}

// The parameter sets of an hvcC record and where its arrays begin; false
// when the record does not hold together.
bool ReadHevcArrays(const uint8_t* data, int size, QList<QByteArray>* sets,
                    QList<int>* arrayOffsets) {
    // The hvcC header is 23 bytes. Byte 21 holds the length size minus one and byte 22 the number
    // of arrays; each array is a type byte, a 16-bit count and that many sets.
    if (size < 23 || data[0] != 1 || (data[21] & 3) == 2) return false;
    const int arrays = data[22];
    int at = 23;
    for (int a = 0; a < arrays; ++a) {
        if (at + 3 > size) return false;
        if (arrayOffsets) arrayOffsets->append(at);
        const int type = data[at] & 0x3f;
        const int count = int(ReadBigEndian(data + at + 1, 2));
        const bool parameterSets = type >= 32 && type <= 34;
        // Arrays of other types are still walked, to check them and to reach the next array, but
        // their units are not kept.
        at = ReadSets(data, size, at + 3, count, parameterSets ? sets : nullptr);
        if (at < 0) return false;
    }
    return true;
}

bool ReadHevcRecord(const uint8_t* data, int size, StreamFormat* format) {
    if (!ReadHevcArrays(data, size, &format->parameterSets, nullptr)) return false;
    format->lengthSize = (data[21] & 3) + 1;
    return true;
}

bool IsParameterSet(VideoCodec codec, int type) {
    return codec == VideoCodec::H264 ? type == kH264Sps || type == kH264Pps
                                     : type >= 32 && type <= 34;
}

// Calls onPayload(type, data, length) for each message of an H.264 SEI
// unit; false when the unit does not hold together.
template <typename F>
bool ForEachSeiPayload(const uint8_t* nal, int size, F onPayload) {
    // Only the first 4096 unescaped bytes are parsed after the header byte: a message that runs
    // past them fails the unit.
    const QByteArray rbsp = Rbsp(nal + 1, size - 1, 4096);
    const auto* data = reinterpret_cast<const uint8_t*>(rbsp.constData());
    const int64_t end = rbsp.size();
    int64_t at = 0;
    // Each 0xff byte adds 255 before the final byte, so FF 05 gives 260.
    const auto readNumber = [&](int64_t* value) {
        *value = 0;
        while (at < end && data[at] == 0xff) *value += data[at++];
        if (at >= end) return false;
        *value += data[at++];
        return true;
    };
    while (at < end && data[at] != 0x80) {  // 0x80: the trailing bits
        int64_t type = 0, length = 0;
        if (!readNumber(&type) || !readNumber(&length) || length > end - at) return false;
        onPayload(type, data + at, int(length));
        at += length;
    }
    return true;
}

const int kRecoveryPoint = 6;

// An H.264 SEI unit holding a recovery point that needs no frame to recover.
bool HasImmediateRecovery(const uint8_t* nal, int size) {
    bool immediate = false;
    ForEachSeiPayload(nal, size, [&](int64_t type, const uint8_t* data, int length) {
        if (type != kRecoveryPoint) return;
        BitReader reader(data, length);
        // The frame count is the first field of the message; zero means recovery is immediate.
        immediate = immediate || reader.unsignedGolomb() == 0;
    });
    return immediate;
}

// An H.264 slice of an I or SI picture.
bool IsIntraSlice(const uint8_t* nal, int size) {
    const QByteArray rbsp = Rbsp(nal + 1, size - 1, 16);
    BitReader reader(rbsp);
    reader.unsignedGolomb();  // first_mb_in_slice
    const int64_t sliceType = reader.unsignedGolomb();
    // Slice types 2 and 7 are I, and 4 and 9 are SI. Only 16 bytes are unescaped, so a header
    // whose fields do not fit in them counts as no intra slice.
    return !reader.failed() && sliceType <= 9 && (sliceType % 5 == 2 || sliceType % 5 == 4);
}

bool IsH264RandomAccess(const StreamFormat& format, const uint8_t* data, int size) {
    bool recovery = false;
    bool decided = false, clean = false;
    ForEachNal(format, data, size, [&](const uint8_t* nal, int length) {
        if (decided) return;
        const int type = NalType(VideoCodec::H264, nal[0]);
        if (type == kH264Sei && !recovery) recovery = HasImmediateRecovery(nal, length);
        if (type == kH264Idr || type == kH264Slice) {
            decided = true;
            clean = type == kH264Idr || (recovery && IsIntraSlice(nal, length));
        }
    });
    return clean;
}

}  // namespace

bool ReadStreamFormat(VideoCodec codec, const uint8_t* data, int size, StreamFormat* format) {
    format->codec = codec;
    format->parameterSets.clear();
    if (!data || size <= 0) return false;
    return codec == VideoCodec::H264 ? ReadAvcRecord(data, size, format)
                                     : ReadHevcRecord(data, size, format);
}

bool SplitNalUnits(const StreamFormat& format, const uint8_t* data, int size,
                   QList<NalUnit>* units) {
    units->clear();
    return ForEachNal(format, data, size, [&](const uint8_t* nal, int length) {
        // The units point into data, which must outlive them.
        units->append({nal, length});
    });
}

bool IsRecoveryPointOnly(const uint8_t* nal, int size) {
    if (size < 2 || NalType(VideoCodec::H264, nal[0]) != kH264Sei) return false;
    bool others = false, recovery = false;
    // A unit that does not parse whole does not count as only a recovery point.
    const bool whole = ForEachSeiPayload(nal, size, [&](int64_t type, const uint8_t*, int) {
        (type == kRecoveryPoint ? recovery : others) = true;
    });
    return whole && recovery && !others;
}

QList<int> NalTypes(const StreamFormat& format, const uint8_t* data, int size) {
    QList<int> types;
    ForEachNal(format, data, size,
               [&](const uint8_t* nal, int) { types << NalType(format.codec, nal[0]); });
    return types;
}

bool IsRandomAccess(const StreamFormat& format, const uint8_t* data, int size) {
    if (format.codec == VideoCodec::H264) return IsH264RandomAccess(format, data, size);
    return IsCleanStart(format, data, size);
}

bool IsCleanStart(const StreamFormat& format, const uint8_t* data, int size) {
    // The first type that is a slice decides, and units before it, such as parameter sets or SEI,
    // are passed over. A packet with no slice is no clean start.
    for (int type : NalTypes(format, data, size)) {
        if (format.codec == VideoCodec::H264) {
            if (type == kH264Idr) return true;
            if (type == kH264Slice) return false;
        } else if (type < 32) {
            return type >= 16 && type <= 21;  // the first slice: BLA, IDR or CRA
        }
    }
    return false;
}

bool HasParameterSets(const StreamFormat& format, const uint8_t* data, int size) {
    const QList<int> types = NalTypes(format, data, size);
    return std::any_of(types.begin(), types.end(),
                       [&](int type) { return IsParameterSet(format.codec, type); });
}

QList<QByteArray> AnnexBUnits(const uint8_t* data, int size) {
    QList<QByteArray> units;
    // Bytes before the first start code belong to no unit.
    int at = 0;
    const auto startCodeAt = [&](int i) {
        return i + 3 <= size && data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1;
    };
    while (at < size && !startCodeAt(at)) ++at;
    while (at < size) {
        const int begin = at + 3;
        int end = begin;
        while (end < size && !startCodeAt(end)) ++end;
        // Zeros are trimmed only before a following start code, so zeros at the very end of the
        // data stay in the last unit; units left empty are dropped.
        int nalEnd = end;
        // A four-byte start code leaves a zero behind the unit before it.
        while (nalEnd > begin && end < size && data[nalEnd - 1] == 0) --nalEnd;
        if (nalEnd > begin)
            units << QByteArray(reinterpret_cast<const char*>(data + begin), nalEnd - begin);
        at = end;
    }
    return units;
}

QByteArray PrefixedUnits(const QList<QByteArray>& units, int lengthSize) {
    QByteArray out;
    for (const QByteArray& unit : units) {
        // One unit that is too long empties the whole result, not just that unit.
        if (!FitsLength(uint32_t(unit.size()), lengthSize)) return QByteArray();
        AppendBigEndian(&out, uint32_t(unit.size()), lengthSize);
        out += unit;
    }
    return out;
}

QByteArray LengthPrefixed(const StreamFormat& format, const uint8_t* data, int size) {
    return PrefixedUnits(AnnexBUnits(data, size), format.lengthSize);
}

QByteArray WithLengthSize(const StreamFormat& format, int lengthSize, const uint8_t* data,
                          int size) {
    QByteArray out;
    bool fits = true;
    // Units are still appended after one does not fit; the result is thrown away at the end.
    const bool whole = ForEachNal(format, data, size, [&](const uint8_t* nal, int length) {
        fits = fits && FitsLength(uint32_t(length), lengthSize);
        AppendBigEndian(&out, uint32_t(length), lengthSize);
        out.append(reinterpret_cast<const char*>(nal), length);
    });
    return whole && fits ? out : QByteArray();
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
    // A two-byte unit: type 36 goes in bits 1 to 6 of the first byte, and the second byte, 1,
    // gives layer 0 and a temporal id plus one of 1.
    AppendBigEndian(&out, 2, format.lengthSize);
    out.append(char(kH265EndOfSequence << 1)).append(char(1));
    return out;
}

int HighestParameterSetId(const StreamFormat& format) {
    int highest = -1;
    for (const QByteArray& set : format.parameterSets) {
        if (set.isEmpty()) continue;
        const int type = NalType(VideoCodec::H264, uint8_t(set[0]));
        if (type != kH264Sps && type != kH264Pps) continue;
        const QByteArray rbsp =
            Rbsp(reinterpret_cast<const uint8_t*>(set.constData()) + 1, int(set.size()) - 1, 16);
        BitReader reader(rbsp);
        // An SPS's id follows 24 bits of profile, flags and level, while a PPS's id comes first.
        // Both kinds feed one maximum: SPS id 0 and PPS id 2 give 2.
        if (type == kH264Sps) reader.skip(24);  // profile, constraint flags, level
        const int64_t id = reader.unsignedGolomb();
        if (!reader.failed()) highest = int(std::max<int64_t>(highest, id));
    }
    return highest;
}

QByteArray RewrittenRecord(VideoCodec codec, const QByteArray& record, int lengthSize,
                           const QList<QByteArray>& extraSets, bool inBand) {
    const auto* data = reinterpret_cast<const uint8_t*>(record.constData());
    const int size = int(record.size());
    QByteArray out = record;
    if (codec == VideoCodec::H265) {
        QList<int> arrays;
        if (!ReadHevcArrays(data, size, nullptr, &arrays)) return QByteArray();
        // For hvcC, only the length size bits change, plus, with inBand, the top bit of each
        // array's type byte; extraSets play no part.
        out[21] = char((data[21] & 0xfc) | (lengthSize - 1));
        if (inBand)
            for (int at : arrays) out[at] = char(data[at] & 0x7f);
        return out;
    }
    SetList sps, pps;
    if (!AvcLists(data, size, &sps, &pps, nullptr)) return QByteArray();
    QByteArray newSps, newPps;
    int spsCount = sps.count, ppsCount = pps.count;
    for (const QByteArray& set : extraSets) {
        // Each set must fit the record's 16-bit length field.
        if (set.isEmpty() || set.size() > 0xffff) return QByteArray();
        const int type = NalType(VideoCodec::H264, uint8_t(set[0]));
        if (type != kH264Sps && type != kH264Pps) continue;
        QByteArray& list = type == kH264Sps ? newSps : newPps;
        AppendBigEndian(&list, uint32_t(set.size()), 2);
        list += set;
        ++(type == kH264Sps ? spsCount : ppsCount);
    }
    // The SPS count has five bits of byte 5, and the PPS count has one byte.
    if (spsCount > 31 || ppsCount > 255) return QByteArray();
    // The record is rebuilt as: the header and old SPS list, the new SPS units, the new PPS count,
    // the old PPS units without their old count byte, the new PPS units, then whatever followed.
    // With one SPS, one PPS and one extra PPS, the count byte becomes 2, and the top three bits of
    // byte 5 are kept below.
    out = record.left(sps.end) + newSps + char(ppsCount) +
          record.mid(pps.countAt + 1, pps.end - pps.countAt - 1) + newPps + record.mid(pps.end);
    out[4] = char((data[4] & 0xfc) | (lengthSize - 1));
    out[5] = char((data[5] & 0xe0) | spsCount);
    return out;
}

bool HighTier(const QByteArray& record) {
    // The tier flag is bit 5 of byte 1, behind the two profile space bits.
    return record.size() >= 23 && record[0] == 1 && (uint8_t(record[1]) >> 5 & 1);
}
