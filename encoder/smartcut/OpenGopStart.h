#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "encoder/smartcut/CutPlan.h"
#include "encoder/smartcut/H264OpenGop.h"
#include "encoder/smartcut/LibAv.h"

// An H.264 copy that starts at an open group's I picture: the pictures are
// read as the source is scanned, a plan's copy is checked before a byte is
// written, and the copied packets are rewritten as they are written.
class OpenGopStart final {
public:
    explicit OpenGopStart(const StreamFormat& source);

    // Each video packet of the scan, in decoding order, from a fresh start,
    // and whether it is an open group's I picture; true when a copy could
    // start at it after rewriting, were it one.
    void restartScan();
    bool scan(const uint8_t* data, int size, bool openKey);

    // Whether the plan's copy starts at an open group's I picture, and so
    // needs rewriting; false with a reason when it cannot be rewritten.
    bool needed(const CutPlan& plan) const;
    bool holds(const CutPlan& plan, QString* reason) const;

    // Each video packet from the copy's first to its last, in decoding
    // order: a copied one is rewritten, with the clip's length fields.
    bool write(AVPacket* packet, bool copied, QString* reason);

private:
    StreamFormat source_;
    H264ParameterSets recordSets_;
    H264ParameterSets scanSets_;
    std::vector<std::optional<H264Picture>> scanned_;
    bool openSeen_ = false;
    H264ParameterSets writeSets_;
    H264OpenGopCopy writer_;
};
