#pragma once

#include <cstdint>
#include <vector>

// Which video frames of a section are copied and which are encoded anew,
// worked out from the packets alone. Times are in the video stream's time
// base, each unique and within kLatestTime of zero; packets are in decoding
// order, beginning at a key frame at or before the section start.

// Times this far from zero leave the plan's arithmetic room to spare.
const int64_t kLatestTime = int64_t(1) << 61;

struct ScannedPacket final {
    int64_t pts = 0;
    int64_t duration = 0;
    bool key = false;         // a decoder can start here
    bool cleanStart = false;  // a copy can start here (see IsCleanStart)
};

struct CutPlan final {
    // Frames of [start, end), by presentation time, ascending.
    std::vector<int64_t> frames;
    // Encoded before the copied packets: the frames before the first clean
    // start, which its leading pictures too, if any, are among.
    std::vector<int64_t> head;
    int headDecodeLast = -1;  // last packet the head's decoder needs
    // Packets copied as they are, ascending.
    std::vector<int> copied;
    // Encoded after the copied packets: frames whose packets cannot be cut
    // off cleanly at the end (B-frames waiting for a later reference).
    std::vector<int64_t> tail;
    int tailDecodeFirst = -1;  // the key frame the tail's decoder starts at
    int tailDecodeLast = -1;
    // A key frame of the section that a copy could not start at (an open
    // H.264 group) came before the copy, so the head grew past it.
    bool openStartPassed = false;
    // Decoding times for the output, by presentation time, in the output's
    // decoding order: head, copied packets, tail.
    std::vector<int64_t> outputPts;
    std::vector<int64_t> outputDts;

    int lastPacketNeeded() const;
};

CutPlan PlanCut(const std::vector<ScannedPacket>& packets, int64_t start, int64_t end);

// Strictly increasing decoding times, each at or before its presentation
// time, for presentation times given in decoding order.
std::vector<int64_t> DecodingTimes(const std::vector<int64_t>& ptsInDecodingOrder);
