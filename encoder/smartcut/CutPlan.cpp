/*
 * Splits a section's frames into an encoded head, packets copied unchanged and an encoded tail,
 * using the scanned packets alone. The copy starts at the first clean start inside the section and
 * runs in decoding order up to the first packet shown at or past the end, then shrinks from the
 * back. PacketExtreme bounds what each encoder's decoder reads, and DecodingTimes stamps the
 * output in head, copy, tail order.
 */
#include "encoder/smartcut/CutPlan.h"

#include <algorithm>
#include <climits>

namespace {

bool Inside(int64_t pts, int64_t start, int64_t end) {
    return pts >= start && pts < end;
}

// The packets of the given frames: the highest index, or the lowest.
int PacketExtreme(const std::vector<ScannedPacket>& packets, const std::vector<int64_t>& frames,
                  bool highest) {
    // The frames must be sorted for the binary search; head and tail are, coming from the sorted
    // frames. Returns -1 when no packet matches.
    int found = -1;
    for (int i = 0; i < int(packets.size()); ++i) {
        if (!std::binary_search(frames.begin(), frames.end(), packets[i].pts)) continue;
        if (!highest) return i;
        found = i;
    }
    return found;
}

}  // namespace

// The last source packet the writer must read; -1 when head, copy and tail are all empty.
int CutPlan::lastPacketNeeded() const {
    int last = std::max(headDecodeLast, tailDecodeLast);
    if (!copied.empty()) last = std::max(last, copied.back());
    return last;
}

std::vector<int64_t> DecodingTimes(const std::vector<int64_t>& ptsInDecodingOrder) {
    const int count = int(ptsInDecodingOrder.size());
    std::vector<int64_t> sorted = ptsInDecodingOrder;
    std::sort(sorted.begin(), sorted.end());
    // How far a frame is decoded ahead of its turn for display.
    int delay = 0;
    // delay is the largest lead of a frame's decoding position over its display rank: for pts
    // 0,3,1,2 the ranks are 0,3,1,2, the leads 0,-2,1,1, so delay is 1.
    for (int i = 0; i < count; ++i) {
        const int rank = int(std::lower_bound(sorted.begin(), sorted.end(), ptsInDecodingOrder[i]) -
                             sorted.begin());
        delay = std::max(delay, i - rank);
    }
    int64_t step = 1;
    if (count > 1) {
        step = INT64_MAX;
        for (int i = 1; i < count; ++i) step = std::min(step, sorted[i] - sorted[i - 1]);
        step = std::max<int64_t>(step, 1);
    }
    // Each decoding time is the presentation time delay places earlier in display order, or
    // step-spaced before the first; with step 1, pts 0,3,1,2 get -1,0,1,2, none after its own
    // frame.
    std::vector<int64_t> dts(count);
    for (int i = 0; i < count; ++i)
        dts[i] = i >= delay ? sorted[i - delay] : sorted.front() - (delay - i) * step;
    return dts;
}

CutPlan PlanCut(const std::vector<ScannedPacket>& packets, int64_t start, int64_t end) {
    CutPlan plan;
    const int count = int(packets.size());
    for (const ScannedPacket& p : packets)
        if (Inside(p.pts, start, end)) plan.frames.push_back(p.pts);
    std::sort(plan.frames.begin(), plan.frames.end());
    if (plan.frames.empty()) return plan;

    int first = -1;
    for (int i = 0; i < count && first < 0; ++i)
        if (packets[i].cleanStart && Inside(packets[i].pts, start, end)) first = i;
    if (first >= 0) {
        const int64_t firstPts = packets[first].pts;
        // The copy runs in decoding order up to the first frame past the end;
        // the leading pictures of the first clean start are encoded instead.
        int stop = first;
        while (stop < count && packets[stop].pts < end) ++stop;
        // Leading pictures, decoded after the clean start but shown before it, stay out of the
        // copy and go to the head.
        for (int i = first; i < stop; ++i)
            if (packets[i].pts >= firstPts) plan.copied.push_back(i);
        // Frames of the section that come after the cut in decoding order
        // must all follow the copied ones on screen; otherwise the copy ends
        // earlier and they are encoded.
        int64_t laterMin = INT64_MAX;
        for (int i = stop; i < count; ++i)
            if (Inside(packets[i].pts, firstPts, end))
                laterMin = std::min(laterMin, packets[i].pts);
        const auto copiedMax = [&] {
            int64_t highest = INT64_MIN;
            for (int i : plan.copied) highest = std::max(highest, packets[i].pts);
            return highest;
        };
        // Decoding order 0,6,3,8,5 with end 7 copies 0,6,3 and finds 5 later; 6 > 5 pops 3
        // (laterMin 3), then 6 > 3 pops 6, leaving 0 copied and 3,5,6 to the tail.
        while (!plan.copied.empty() && copiedMax() > laterMin) {
            laterMin = std::min(laterMin, packets[plan.copied.back()].pts);
            plan.copied.pop_back();
        }
    }

    // Only packets decoded before the copy are looked at; with no copy, every packet is.
    const int copyFrom = plan.copied.empty() ? count : plan.copied.front();
    for (int i = 0; i < copyFrom; ++i)
        plan.openStartPassed = plan.openStartPassed || (packets[i].key && !packets[i].cleanStart &&
                                                         Inside(packets[i].pts, start, end));
    if (plan.copied.empty()) {
        plan.head = plan.frames;
    } else {
        const int64_t firstCopied = packets[plan.copied.front()].pts;
        int64_t lastCopied = INT64_MIN;
        for (int i : plan.copied) lastCopied = std::max(lastCopied, packets[i].pts);
        for (int64_t pts : plan.frames) {
            if (pts < firstCopied) plan.head.push_back(pts);
            if (pts > lastCopied) plan.tail.push_back(pts);
        }
    }
    plan.headDecodeLast = PacketExtreme(packets, plan.head, true);
    if (!plan.tail.empty()) {
        const int firstTailPacket = PacketExtreme(packets, plan.tail, false);
        plan.tailDecodeFirst = 0;
        // The tail's decoder starts at the last key packet, up to the tail's first packet, that
        // shows no later than the first tail frame, or at packet 0 when there is none.
        for (int i = 0; i <= firstTailPacket; ++i)
            if (packets[i].key && packets[i].pts <= plan.tail.front()) plan.tailDecodeFirst = i;
        plan.tailDecodeLast = PacketExtreme(packets, plan.tail, true);
    }

    plan.outputPts = plan.head;
    for (int i : plan.copied) plan.outputPts.push_back(packets[i].pts);
    plan.outputPts.insert(plan.outputPts.end(), plan.tail.begin(), plan.tail.end());
    plan.outputDts = DecodingTimes(plan.outputPts);
    return plan;
}
