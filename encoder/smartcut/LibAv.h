#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include <memory>

// Owning handles for the FFmpeg objects the exact cut uses; each is
// released by its own free function, which takes the pointer's address.
template <typename T, void (*Free)(T**)>
struct LibAvFreer {
    void operator()(T* object) const { Free(&object); }
};

using InputHandle =
    std::unique_ptr<AVFormatContext, LibAvFreer<AVFormatContext, avformat_close_input>>;
using CodecHandle =
    std::unique_ptr<AVCodecContext, LibAvFreer<AVCodecContext, avcodec_free_context>>;
using PacketHandle = std::unique_ptr<AVPacket, LibAvFreer<AVPacket, av_packet_free>>;
using FrameHandle = std::unique_ptr<AVFrame, LibAvFreer<AVFrame, av_frame_free>>;
