/*
 * Turns FFmpeg mastering-display and content-light metadata into the strings HdrMetadata holds.
 * StreamHdr reads the container's side data for a stream; FrameHdr starts from a known value and
 * replaces each part that a decoded frame's side data gives.
 */
#include "encoder/smartcut/HdrMetadata.h"

extern "C" {
#include <libavutil/mastering_display_metadata.h>
}

#include "encoder/smartcut/StreamSideData.h"

namespace {

// x265 counts chromaticity in 0.00002 and luminance in 0.0001 units.
qint64 Units(AVRational value, int perOne) {
    // Rescales num/den into whole units of 1/perOne, with zero for a zero denominator; 3127/10000
    // at 50000 gives 15635.
    return value.den ? av_rescale(value.num, perOne, value.den) : 0;
}

QString MasteringDisplay(const AVMasteringDisplayMetadata& m) {
    // Empty when either part is missing, which FrameHdr takes as no mastering display at all.
    if (!m.has_primaries || !m.has_luminance) return QString();
    const auto point = [](const AVRational* xy) {
        return QStringLiteral("(%1,%2)").arg(Units(xy[0], 50000)).arg(Units(xy[1], 50000));
    };
    // FFmpeg keeps the primaries as red, green, blue.
    return "G" + point(m.display_primaries[1]) + "B" + point(m.display_primaries[2]) + "R" +
           point(m.display_primaries[0]) + "WP" + point(m.white_point) +
           QStringLiteral("L(%1,%2)")
               .arg(Units(m.max_luminance, 10000))
               .arg(Units(m.min_luminance, 10000));
}

QString ContentLight(const AVContentLightMetadata& c) {
    return QStringLiteral("%1,%2").arg(c.MaxCLL).arg(c.MaxFALL);
}

}  // namespace

HdrMetadata StreamHdr(const AVStream* stream) {
    HdrMetadata hdr;
    size_t size = 0;
    const uint8_t* data =
        StreamSideData(stream, AV_PKT_DATA_MASTERING_DISPLAY_METADATA, &size);
    // Each kind is read only when its side data is at least the struct's size.
    if (data && size >= sizeof(AVMasteringDisplayMetadata))
        hdr.masteringDisplay =
            MasteringDisplay(*reinterpret_cast<const AVMasteringDisplayMetadata*>(data));
    data = StreamSideData(stream, AV_PKT_DATA_CONTENT_LIGHT_LEVEL, &size);
    if (data && size >= sizeof(AVContentLightMetadata))
        hdr.contentLight = ContentLight(*reinterpret_cast<const AVContentLightMetadata*>(data));
    return hdr;
}

HdrMetadata FrameHdr(const AVFrame* frame, const HdrMetadata& known) {
    HdrMetadata hdr = known;
    if (const AVFrameSideData* side =
            av_frame_get_side_data(frame, AV_FRAME_DATA_MASTERING_DISPLAY_METADATA)) {
        const QString text =
            MasteringDisplay(*reinterpret_cast<const AVMasteringDisplayMetadata*>(side->data));
        // A frame whose mastering display lacks primaries or luminance keeps the known text.
        if (!text.isEmpty()) hdr.masteringDisplay = text;
    }
    if (const AVFrameSideData* side =
            av_frame_get_side_data(frame, AV_FRAME_DATA_CONTENT_LIGHT_LEVEL))
        hdr.contentLight = ContentLight(*reinterpret_cast<const AVContentLightMetadata*>(side->data));
    return hdr;
}
