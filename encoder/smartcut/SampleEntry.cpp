/*
 * Adapts the clip's video track to what it holds. SetSampleEntry swaps the codec parameters'
 * record for one that also declares newly encoded parameter sets, and sets the H.265 tag.
 * RepackCopied rewrites a copied packet whose length fields differ from kOutputLengthSize.
 */
#include "encoder/smartcut/SampleEntry.h"

#include <algorithm>

bool SetSampleEntry(AVCodecParameters* video, const AVOutputFormat* container, VideoCodec codec,
                    bool reencoded, const QList<QByteArray>& newSets, QString* reason) {
    // Missing extradata becomes an empty record.
    const QByteArray record(reinterpret_cast<const char*>(video->extradata),
                            video->extradata ? video->extradata_size : 0);
    const QByteArray rewritten =
        RewrittenRecord(codec, record, kOutputLengthSize, newSets, reencoded);
    if (rewritten.isEmpty()) {
        *reason = QStringLiteral("the video's parameter sets leave no room for new ones");
        return false;
    }
    // FFmpeg wants extradata allocated by av_malloc with zeroed padding after it. The old buffer
    // is freed only after the new one exists, so a failure leaves the parameters as they were.
    auto* data = static_cast<uint8_t*>(av_mallocz(size_t(rewritten.size()) +
                                                  AV_INPUT_BUFFER_PADDING_SIZE));
    if (!data) {
        *reason = QStringLiteral("out of memory");
        return false;
    }
    std::copy(rewritten.begin(), rewritten.end(), data);
    av_freep(&video->extradata);
    video->extradata = data;
    video->extradata_size = int(rewritten.size());
    const QString name = QString::fromUtf8(container->name);
    // The tag changes only for H.265 made anew, in a container whose name contains "mov" or "mp4".
    if (codec == VideoCodec::H265 && reencoded && (name.contains("mov") || name.contains("mp4")))
        video->codec_tag = MKTAG('h', 'e', 'v', '1');
    return true;
}

StreamFormat OutputStreamFormat(const StreamFormat& source) {
    StreamFormat output = source;
    output.lengthSize = kOutputLengthSize;
    return output;
}

bool RepackCopied(const StreamFormat& source, AVPacket* packet, QString* reason) {
    // A source that already uses 4-byte lengths keeps its packet untouched.
    if (source.lengthSize == kOutputLengthSize) return true;
    const QByteArray data = WithLengthSize(source, kOutputLengthSize, packet->data, packet->size);
    if (data.isEmpty()) {
        *reason = QStringLiteral("a video packet of the source does not hold together");
        return false;
    }
    PacketHandle repacked(av_packet_alloc());
    if (!repacked || av_new_packet(repacked.get(), int(data.size())) < 0 ||
        av_packet_copy_props(repacked.get(), packet) < 0) {
        *reason = QStringLiteral("out of memory");
        return false;
    }
    std::copy(data.begin(), data.end(), repacked->data);
    // Props are copied first, and then the packet takes over the repacked buffer in place.
    av_packet_unref(packet);
    av_packet_move_ref(packet, repacked.get());
    return true;
}
