#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "encoder/smartcut/Bitstream.h"
#include "encoder/smartcut/HdrMetadata.h"
#include "encoder/smartcut/LibAv.h"

// What the frames encoded anew must match so that the copied packets'
// decoder takes them: the source stream's codec, size, pixel format,
// timing, field order, colours, profile and level.
struct RecodeSettings final {
    const AVStream* source = nullptr;
    StreamFormat format;
    double crf = 18;
    int parameterSetId = 0;  // H.264: kept apart from the source's own ids
    bool highTier = false;   // H.265
};

// Decodes a run of source packets and encodes the wanted frames anew,
// each a key frame-led piece with its parameter sets in band.
class Recoder final {
public:
    // False with a reason when the source cannot be decoded or encoded so.
    bool open(const RecodeSettings& settings, std::vector<int64_t> wanted, QString* reason);
    // Feeds one source packet, or none to drain everything.
    bool send(const AVPacket* packet, QString* reason);
    // Encoded packets so far, length-prefixed, pts in the source's time base.
    std::vector<PacketHandle> take();
    // H.264: the SPS and PPS the packets use, which they do not carry.
    QList<QByteArray> globalParameterSets() const;

private:
    bool openEncoder(QString* reason);
    bool takeFrameHdr(QString* reason);
    bool receiveFrames(QString* reason);
    bool encode(const AVFrame* frame, QString* reason);

    RecodeSettings settings_;
    HdrMetadata hdr_;
    bool fed_ = false;  // the encoder has had a frame
    std::vector<int64_t> wanted_;
    CodecHandle decoder_;
    CodecHandle encoder_;
    FrameHandle frame_;
    std::vector<PacketHandle> ready_;
};

// The quality to encode at: a CRF that rises as the source spends fewer
// bits on each pixel, so that new frames stay close to the source's.
double CrfForSource(VideoCodec codec, double bitsPerSecond, int width, int height,
                    double framesPerSecond);

QString LibAvError(int code);
