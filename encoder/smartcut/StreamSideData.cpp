/*
 * Reads and copies stream side data in both of FFmpeg's layouts; the layout is chosen at compile
 * time from libavformat's version.
 */
#include "encoder/smartcut/StreamSideData.h"

#include <algorithm>

namespace {

#if LIBAVFORMAT_VERSION_INT >= AV_VERSION_INT(60, 15, 100)
#define SIDE_DATA_IN_PARAMETERS 1
#else
#define SIDE_DATA_IN_PARAMETERS 0
#endif

}  // namespace

const uint8_t* StreamSideData(const AVStream* stream, AVPacketSideDataType type, size_t* size) {
#if SIDE_DATA_IN_PARAMETERS
    const AVPacketSideData* side = av_packet_side_data_get(
        stream->codecpar->coded_side_data, stream->codecpar->nb_coded_side_data, type);
    if (!side) return nullptr;
    *size = side->size;
    return side->data;
#else
    // The first entry of the type wins, and *size is written only when one is found.
    for (int i = 0; i < stream->nb_side_data; ++i) {
        if (stream->side_data[i].type != type) continue;
        *size = stream->side_data[i].size;
        return stream->side_data[i].data;
    }
    return nullptr;
#endif
}

bool CopyStreamSideData(const AVStream* from, AVStream* to) {
#if SIDE_DATA_IN_PARAMETERS
    // avcodec_parameters_copy has taken it along.
    (void)from;
    (void)to;
    return true;
#else
    // Each entry gets a fresh buffer on the target. A failure partway leaves the entries already
    // copied in place.
    for (int i = 0; i < from->nb_side_data; ++i) {
        const AVPacketSideData& side = from->side_data[i];
        uint8_t* data = av_stream_new_side_data(to, side.type, side.size);
        if (!data) return false;
        std::copy(side.data, side.data + side.size, data);
    }
    return true;
#endif
}
