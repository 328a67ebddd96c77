/*
 * Runs ffmpeg over the file's first video stream, copied without decoding, with the trace_headers
 * filter, then parses its log line by line into a HeaderTrace. A log line that is not a "bits =
 * value" field names the current unit, and each "Packet:" line opens a new list of slices.
 * Parameter sets met before the first packet keep packet -1, which marks them as sample-entry
 * sets. Slice fields fill the last slice of the current packet, and Ids later filters the
 * collected sets by kind and origin.
 */
#include "support/HeaderTrace.h"

#include <QRegularExpression>

#include "support/ExactCutRun.h"

HeaderTrace TraceHeaders(const QString& file) {
    // SEI units go first: where a record holds several SPS, FFmpeg's reader
    // cannot tell which one an SEI before the slices belongs to, and gives
    // up on the packet. Nothing here reads them.
    const QString sei = VideoStreamField(file, "codec_name") == "hevc" ? "39|40" : "6";
    const QString log =
        RunMerged("ffmpeg",
                  {"-nostats", "-i", file, "-map", "0:v:0", "-c", "copy", "-bsf:v",
                   "filter_units=remove_types=" + sei + ",trace_headers", "-f", "null", "-"})
            .output;
    // Only lines tagged by the trace_headers filter count; any other line gives an empty capture
    // and is skipped.
    static const QRegularExpression line(QStringLiteral(R"(\[trace_headers @ [^\]]+\] (.*))"));
    // A field line is a bit offset, the element's name, its bits and its decoded value, which may
    // be negative; for example "24 frame_num 0101 = 5" gives the name frame_num and the value 5.
    static const QRegularExpression field(QStringLiteral(R"(^\d+\s+(\S+)\s+[01]+ = (-?\d+)$)"));
    HeaderTrace trace;
    QString unit;
    int packet = -1;
    for (const QString& text : log.split('\n')) {
        const QString content = line.match(text).captured(1).trimmed();
        if (content.isEmpty()) continue;
        const QRegularExpressionMatch f = field.match(content);
        if (!f.hasMatch()) {
            unit = content;
            if (content.startsWith("Packet:")) {
                ++packet;
                trace.packets.append(QList<TracedSlice>());
            }
            continue;
        }
        const QString name = f.captured(1);
        const int value = f.captured(2).toInt();
        if (name == "general_tier_flag") trace.tiers << value;
        if (name == "vps_video_parameter_set_id") trace.sets.append({"VPS", value, packet});
        // The unprefixed H.264 names also occur in other units (a PPS holds seq_parameter_set_id,
        // a slice holds pic_parameter_set_id), so the unit title must match as well.
        if (name == "sps_seq_parameter_set_id" ||
            (name == "seq_parameter_set_id" && unit == "Sequence Parameter Set"))
            trace.sets.append({"SPS", value, packet});
        if (name == "pps_pic_parameter_set_id" ||
            (name == "pic_parameter_set_id" && unit == "Picture Parameter Set"))
            trace.sets.append({"PPS", value, packet});
        // Slice fields seen before any "Packet:" line have no packet list to go into.
        const bool sliceHeader = packet >= 0 && unit.startsWith("Slice");
        if (!sliceHeader) continue;
        // The NAL header opens every slice (segment) header.
        if (name == "nal_unit_type") trace.packets.last().append(TracedSlice{value});
        // Guards last() against fields that come before a slice's nal_unit_type.
        if (trace.packets.last().isEmpty()) continue;
        TracedSlice& slice = trace.packets.last().last();
        if (name == "slice_pic_parameter_set_id" || name == "pic_parameter_set_id")
            slice.ppsId = value;
        if (name == "frame_num") slice.frameNum = value;
        if (name == "idr_pic_id") slice.idrPicId = value;
        if (name == "pic_order_cnt_lsb") slice.pocLsb = value;
        if (name == "delta_pic_order_cnt_bottom") slice.deltaPocBottom = value;
    }
    return trace;
}

// A set's packet stays -1 only when it came before the first packet, so comparing (packet < 0)
// with inEntry chooses between sample-entry and in-band sets.
QList<int> Ids(const HeaderTrace& trace, const QString& kind, bool inEntry) {
    QList<int> ids;
    for (const TracedParameterSet& set : trace.sets)
        if (set.kind == kind && (set.packet < 0) == inEntry) ids << set.id;
    return ids;
}
