#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "encoder/smartcut/Bitstream.h"
#include "encoder/smartcut/H264Syntax.h"

// A copy that starts at an H.264 open group's I picture (one with a
// recovery point of no frames) after frames encoded anew. The decoder meets
// the copy's parameter sets there, which only an IDR picture may bring in,
// so the I picture becomes one. Every copied picture after it then counts
// frame_num and picture order from it, and its reference lists and marking
// name the same pictures as before, though the pictures before the I
// picture and its leading pictures (left out: encoded anew) are gone.
// Where that cannot be shown to hold, the copy cannot start there.

// One coded picture: the headers of its slices, in order.
struct H264Picture final {
    std::vector<H264SliceHeader> slices;
};

// The slices of a length-prefixed packet; parameter sets it carries are
// added to sets first. False when a slice cannot be read.
bool ReadPicture(const StreamFormat& format, H264ParameterSets* sets, const uint8_t* data, int size,
                 H264Picture* picture);

class H264OpenGopCopy final {
public:
    H264OpenGopCopy();
    ~H264OpenGopCopy();
    H264OpenGopCopy(const H264OpenGopCopy&) = delete;
    H264OpenGopCopy& operator=(const H264OpenGopCopy&) = delete;

    // Each picture from the I picture on, in decoding order; copied is
    // false for the leading pictures left out. For a copied picture,
    // changed receives its slices' new headers. False with a reason when
    // the copy cannot go on so.
    bool take(const H264ParameterSets& sets, const H264Picture& picture, bool copied,
              std::vector<H264SliceHeader>* changed, QString* reason);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The packet with its slices rewritten to the changed headers, and a
// recovery point the IDR picture no longer needs left out, with length
// fields of lengthSize bytes; empty when it cannot be written.
QByteArray RewritePicture(const StreamFormat& format, int lengthSize, const H264ParameterSets& sets,
                          const uint8_t* data, int size,
                          const std::vector<H264SliceHeader>& changed);
