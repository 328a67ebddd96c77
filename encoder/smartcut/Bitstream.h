#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>

// The few things the exact cut must know about H.264 and H.265 bitstreams
// as MP4 and Matroska carry them: length-prefixed NAL units, with the
// parameter sets in an avcC or hvcC record.

enum class VideoCodec { H264, H265 };

struct StreamFormat final {
    VideoCodec codec = VideoCodec::H264;
    int lengthSize = 4;               // bytes of each NAL unit's length prefix
    QList<QByteArray> parameterSets;  // from the record, in its order
};

// False when the record is not an avcC/hvcC record (Annex B extradata, say).
bool ReadStreamFormat(VideoCodec codec, const uint8_t* data, int size, StreamFormat* format);

// The NAL unit types of a length-prefixed packet, in order.
QList<int> NalTypes(const StreamFormat& format, const uint8_t* data, int size);

// A picture that a decoder can start from with nothing before it, after
// which no picture needs one before it: an IDR picture in H.264, any random
// access point in H.265 (their leading pictures are left out of the copy).
bool IsCleanStart(const StreamFormat& format, const uint8_t* data, int size);

// True when the packet brings its own parameter sets.
bool HasParameterSets(const StreamFormat& format, const uint8_t* data, int size);

// Annex B (start codes) turned into length-prefixed NAL units.
QByteArray LengthPrefixed(const StreamFormat& format, const uint8_t* data, int size);

// The record's parameter sets as length-prefixed NAL units.
QByteArray PrefixedParameterSets(const StreamFormat& format);

// An H.265 end-of-sequence NAL unit: the random access point that follows
// starts afresh, as a decoder does at the beginning of a stream.
QByteArray EndOfSequence(const StreamFormat& format);

// The highest SPS or PPS id an H.264 record uses; -1 when none can be read.
int HighestParameterSetId(const StreamFormat& format);
