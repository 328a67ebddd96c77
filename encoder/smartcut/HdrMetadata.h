#pragma once

#include <QString>

#include "encoder/smartcut/LibAv.h"

// A source's HDR10 metadata as x265 takes it, so that encoded pieces carry
// the same mastering-display and content-light SEI as the source's pictures.
struct HdrMetadata final {
    QString masteringDisplay;  // "G(x,y)B(x,y)R(x,y)WP(x,y)L(max,min)", or empty
    QString contentLight;      // "MaxCLL,MaxFALL", or empty

    bool operator==(const HdrMetadata& other) const {
        return masteringDisplay == other.masteringDisplay && contentLight == other.contentLight;
    }
};

// What the container says of the stream.
HdrMetadata StreamHdr(const AVStream* stream);
// What a decoded picture says, each part falling back to known's.
HdrMetadata FrameHdr(const AVFrame* frame, const HdrMetadata& known);
