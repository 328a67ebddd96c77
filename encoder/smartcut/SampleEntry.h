#pragma once

#include <QList>
#include <QString>

#include "encoder/smartcut/Bitstream.h"
#include "encoder/smartcut/LibAv.h"

// The clip's video sample entry. Frames encoded anew bring parameter sets
// of their own, which the entry must declare: H.264 keeps "avc1" and lists
// the new SPS and PPS (under ids the source does not use) beside the
// source's; H.265 encoders cannot choose ids, so the new sets travel in
// band, which only "hev1" with its arrays marked incomplete allows. Every
// NAL unit length in the clip is 4 bytes long.
const int kOutputLengthSize = 4;

// The source's format as the clip holds it.
StreamFormat OutputStreamFormat(const StreamFormat& source);

// A copied packet with the clip's length fields; false with a reason when
// it does not hold together.
bool RepackCopied(const StreamFormat& source, AVPacket* packet, QString* reason);

// Rewrites the parameters' record and tag; false with a reason when the
// record cannot take the new sets.
bool SetSampleEntry(AVCodecParameters* video, const AVOutputFormat* container, VideoCodec codec,
                    bool reencoded, const QList<QByteArray>& newSets, QString* reason);
