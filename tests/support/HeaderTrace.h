#pragma once

#include <QList>
#include <QString>

// A file's video headers as ffmpeg's trace_headers filter reads them: a
// strict reader's view of what a forgiving decoder would take anyway.

struct TracedParameterSet final {
    QString kind;  // "VPS", "SPS", "PPS"
    int id = -1;
    int packet = -1;  // -1: the sample entry
};

// One slice's header; -1 for a field it does not have.
struct TracedSlice final {
    int nalType = -1;
    int ppsId = -1;
    int frameNum = -1;       // H.264
    int idrPicId = -1;       // H.264
    int pocLsb = -1;         // H.264 pic_order_cnt_lsb
    int deltaPocBottom = 0;  // H.264 delta_pic_order_cnt_bottom
};

struct HeaderTrace final {
    QList<TracedParameterSet> sets;
    QList<QList<TracedSlice>> packets;  // per packet: its slices
    QList<int> tiers;                   // every general_tier_flag
};

HeaderTrace TraceHeaders(const QString& file);

// The ids of the parameter sets of one kind, in the sample entry or in
// band.
QList<int> Ids(const HeaderTrace& trace, const QString& kind, bool inEntry);
