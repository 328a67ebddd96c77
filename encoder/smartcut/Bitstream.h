#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>

// The few things the exact cut must know about H.264 and H.265 bitstreams
// as MP4 and Matroska carry them: length-prefixed NAL units, with the
// parameter sets in an avcC or hvcC record. Every reader here takes
// untrusted bytes: lengths, counts and ids are checked against the data.

enum class VideoCodec { H264, H265 };

struct StreamFormat final {
    VideoCodec codec = VideoCodec::H264;
    int lengthSize = 4;               // bytes of each NAL unit's length prefix
    QList<QByteArray> parameterSets;  // from the record, in its order
};

// False when the record is not an avcC/hvcC record (Annex B extradata, say)
// or does not hold together.
bool ReadStreamFormat(VideoCodec codec, const uint8_t* data, int size, StreamFormat* format);

struct NalUnit final {
    const uint8_t* data = nullptr;
    int size = 0;
};

// The NAL units of a length-prefixed packet; false when it does not hold
// together.
bool SplitNalUnits(const StreamFormat& format, const uint8_t* data, int size,
                   QList<NalUnit>* units);

// An H.264 SEI unit that holds nothing but a recovery point.
bool IsRecoveryPointOnly(const uint8_t* nal, int size);

// The NAL unit types of a length-prefixed packet, in order.
QList<int> NalTypes(const StreamFormat& format, const uint8_t* data, int size);

// A picture a decoder can start from, after which every picture shown
// after it decodes correctly: an IDR picture, or an I picture with a
// recovery point of no frames (an open group), in H.264; a random access
// point in H.265.
bool IsRandomAccess(const StreamFormat& format, const uint8_t* data, int size);

// A random access point a copy can start at after frames encoded anew: its
// leading pictures (decoded after it, shown before it) are left out of the
// copy. In H.264 only an IDR picture: a decoder meets the copy's parameter
// sets there, and an open group's leading pictures may be references that
// later pictures still name.
bool IsCleanStart(const StreamFormat& format, const uint8_t* data, int size);

// True when the packet brings its own parameter sets.
bool HasParameterSets(const StreamFormat& format, const uint8_t* data, int size);

// NAL units joined into one packet, each behind a length field of
// lengthSize bytes; empty when a unit is too long for it.
QByteArray PrefixedUnits(const QList<QByteArray>& units, int lengthSize);

// Annex B (start codes) turned into length-prefixed NAL units; empty when a
// unit is too long for the format's length field.
QByteArray LengthPrefixed(const StreamFormat& format, const uint8_t* data, int size);

// A length-prefixed packet with every length field rewritten to lengthSize
// bytes; empty when the packet does not hold together.
QByteArray WithLengthSize(const StreamFormat& format, int lengthSize, const uint8_t* data,
                          int size);

// The record's parameter sets as length-prefixed NAL units.
QByteArray PrefixedParameterSets(const StreamFormat& format);

// An H.265 end-of-sequence NAL unit: the random access point that follows
// starts afresh, as a decoder does at the beginning of a stream.
QByteArray EndOfSequence(const StreamFormat& format);

// The highest SPS or PPS id an H.264 record uses; -1 when none can be read.
// A set too short to hold its id is no set a picture can refer to.
int HighestParameterSetId(const StreamFormat& format);

// The NAL units of Annex B data (an encoder's global header).
QList<QByteArray> AnnexBUnits(const uint8_t* data, int size);

// An avcC or hvcC record as the output needs it: lengths of lengthSize
// bytes; for avcC, the extra SPS and PPS units added behind the record's
// own; for hvcC, with inBand, every array marked incomplete, since pictures
// bring their own parameter sets. Empty when the record cannot take them.
QByteArray RewrittenRecord(VideoCodec codec, const QByteArray& record, int lengthSize,
                           const QList<QByteArray>& extraSets, bool inBand);

// The general_tier_flag of an hvcC record: true for the High tier.
bool HighTier(const QByteArray& record);
