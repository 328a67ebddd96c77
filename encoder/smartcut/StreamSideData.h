#pragma once

#include <cstddef>

#include "encoder/smartcut/LibAv.h"

// A stream's side data (HDR metadata, rotation, ...) across FFmpeg
// releases: FFmpeg 6.1 moved it from the stream into its parameters.

// The data of the given type, or null.
const uint8_t* StreamSideData(const AVStream* stream, AVPacketSideDataType type, size_t* size);

// Gives to every side data of from; false when memory runs out.
bool CopyStreamSideData(const AVStream* from, AVStream* to);
