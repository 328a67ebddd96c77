// The exact cut's reading of codec records and packets: any bytes, read as
// an avcC/hvcC record and a packet, give answers within range without
// undefined behaviour, and what it writes reads back the same.

#include <algorithm>

#include "FuzzCheck.h"
#include "encoder/smartcut/Bitstream.h"

namespace {

// The same bytes laid out as a record that holds together, so that random
// input reaches past the record's first checks: sets of up to 16 bytes, in
// one H.264 list pair or three H.265 arrays.
QByteArray WellFormedRecord(VideoCodec codec, const uint8_t* data, int size) {
    QByteArray record;
    const int lengthSizeMinusOne = size > 0 && data[0] & 4 ? 3 : 0;
    if (codec == VideoCodec::H264)
        record = QByteArray("\x01\x64\x00\x1e", 4) + char(0xfc | lengthSizeMinusOne);
    else
        record = QByteArray(21, '\x01') + char(0xfc | lengthSizeMinusOne) + char(3);
    int at = 1;
    const int lists = codec == VideoCodec::H264 ? 2 : 3;
    for (int list = 0; list < lists; ++list) {
        QByteArray sets;
        int count = 0;
        for (; count < 3 && at < size; ++count) {
            const int length = std::min(data[at] % 16 + 1, size - at - 1);
            if (length <= 0) break;
            sets.append(char(0)).append(char(length));
            sets += QByteArray(reinterpret_cast<const char*>(data + at + 1), length);
            at += length + 1;
        }
        if (codec == VideoCodec::H264)
            record.append(char(list == 0 ? 0xe0 | count : count));
        else
            record.append(char(0x80 | (32 + list))).append(char(0)).append(char(count));
        record += sets;
    }
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), int(size));
    const VideoCodec codec = data[0] & 1 ? VideoCodec::H265 : VideoCodec::H264;
    // The rest splits into a record and a packet where the second byte says.
    int recordSize = std::min<int>(data[1], int(size) - 2);
    const uint8_t* record = data + 2;
    const uint8_t* packet = record + recordSize;
    const int packetSize = int(size) - 2 - recordSize;

    StreamFormat format;
    bool read = ReadStreamFormat(codec, record, recordSize, &format);
    const QByteArray wellFormed = WellFormedRecord(codec, record, recordSize);
    if (data[0] & 8) {
        record = reinterpret_cast<const uint8_t*>(wellFormed.constData());
        recordSize = int(wellFormed.size());
        read = ReadStreamFormat(codec, record, recordSize, &format);
        FUZZ_CHECK(read, input);
    }
    if (!read) format = StreamFormat{codec, 1 + (data[0] >> 1) % 4, {}};
    FUZZ_CHECK(format.lengthSize >= 1 && format.lengthSize <= 4, input);
    NalTypes(format, packet, packetSize);
    FUZZ_CHECK(!IsCleanStart(format, packet, packetSize) ||
                   IsRandomAccess(format, packet, packetSize),
               input);
    HasParameterSets(format, packet, packetSize);
    const int id = HighestParameterSetId(format);
    FUZZ_CHECK(id >= -1, input);
    LengthPrefixed(format, packet, packetSize);
    AnnexBUnits(packet, packetSize);

    // Length fields rewritten to four bytes and back give the packet again.
    const QByteArray wide = WithLengthSize(format, 4, packet, packetSize);
    if (!wide.isEmpty()) {
        StreamFormat four = format;
        four.lengthSize = 4;
        const QByteArray back = WithLengthSize(four, format.lengthSize,
                                               reinterpret_cast<const uint8_t*>(wide.constData()),
                                               int(wide.size()));
        FUZZ_CHECK(back == QByteArray(reinterpret_cast<const char*>(packet), packetSize), input);
    }

    // A rewritten record reads back with its new length size and every set.
    if (!read) return 0;
    const QList<QByteArray> extra = {QByteArray("\x67\x42\x00\x1e\xf4", 5),
                                     QByteArray("\x68\xce\x38\x80", 4)};
    const QByteArray recordBytes(reinterpret_cast<const char*>(record), recordSize);
    const QByteArray rewritten = RewrittenRecord(codec, recordBytes, 4, extra, data[0] & 2);
    if (rewritten.isEmpty()) return 0;
    StreamFormat again;
    FUZZ_CHECK(ReadStreamFormat(codec, reinterpret_cast<const uint8_t*>(rewritten.constData()),
                                int(rewritten.size()), &again),
               input);
    FUZZ_CHECK(again.lengthSize == 4, input);
    const QList<QByteArray> expected =
        codec == VideoCodec::H264 ? format.parameterSets + extra : format.parameterSets;
    FUZZ_CHECK(again.parameterSets.size() == expected.size(), input);
    HighTier(rewritten);
    return 0;
}
