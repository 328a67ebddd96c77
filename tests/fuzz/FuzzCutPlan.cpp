// The exact cut's plan for any packet pattern a source can hold: every
// frame of the section once, in a decodable order, without undefined
// behaviour.

#include <algorithm>
#include <cstring>

#include "FuzzCheck.h"
#include "encoder/smartcut/CutPlan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), int(size));
    // Time stamps as a demuxer may give them, within the range the cut
    // accepts: a reordering of steps of any size, from any origin.
    const int shift = data[0] % 48;
    const int64_t step = int64_t(1) << shift;
    const int64_t origin = int64_t(int8_t(data[1])) * (int64_t(1) << 53) / step * step;
    std::vector<ScannedPacket> packets;
    for (size_t i = 4; i < size && i < 4 + 600; ++i) {
        ScannedPacket p;
        const int64_t slot = int64_t(i - 4) * 4 + (data[i] & 3);
        p.pts = origin + slot * std::max<int64_t>(step / 4, 1);
        p.duration = std::max<int64_t>(step / 4, 1);
        p.cleanStart = packets.empty() || (data[i] & 0x30) == 0x30;
        p.key = p.cleanStart || (data[i] & 0x40);
        packets.push_back(p);
    }
    std::vector<int64_t> all;
    for (const ScannedPacket& p : packets) all.push_back(p.pts);
    std::sort(all.begin(), all.end());
    if (std::adjacent_find(all.begin(), all.end()) != all.end()) return 0;  // the cut refuses these
    const int64_t start = all[std::min<size_t>(data[2], all.size() - 1)];
    const int64_t end = all[std::min<size_t>(data[2] + size_t(data[3]), all.size() - 1)] + 1;
    const CutPlan plan = PlanCut(packets, start, end);

    std::vector<int64_t> output = plan.outputPts;
    std::sort(output.begin(), output.end());
    FUZZ_CHECK(output == plan.frames, input);
    FUZZ_CHECK(plan.outputDts.size() == plan.outputPts.size(), input);
    for (size_t i = 0; i < plan.outputDts.size(); ++i) {
        FUZZ_CHECK(plan.outputDts[i] <= plan.outputPts[i], input);
        FUZZ_CHECK(i == 0 || plan.outputDts[i - 1] < plan.outputDts[i], input);
    }
    if (!plan.copied.empty()) FUZZ_CHECK(packets[size_t(plan.copied.front())].cleanStart, input);
    FUZZ_CHECK(plan.lastPacketNeeded() < int(packets.size()), input);
    for (int64_t pts : plan.head) {
        bool reached = false;
        for (int i = 0; i <= plan.headDecodeLast; ++i)
            reached = reached || packets[size_t(i)].pts == pts;
        FUZZ_CHECK(reached, input);
    }
    if (!plan.tail.empty()) {
        FUZZ_CHECK(plan.tailDecodeFirst >= 0 && packets[size_t(plan.tailDecodeFirst)].key, input);
        FUZZ_CHECK(plan.tailDecodeLast < int(packets.size()), input);
    }
    return 0;
}
