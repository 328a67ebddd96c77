#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "encoder/smartcut/CutPlan.h"

// The exact cut's plan on packet patterns written out by hand: one unit of
// time per frame; "K" a key frame a copy can start at, "k" a key frame a
// decoder can start at but a copy cannot (an open H.264 I-frame).

namespace {

struct PlanCase {
    const char* name;
    std::vector<const char*> packets;  // decoding order: "K0", "3", "k6", ...
    int64_t start;
    int64_t end;
    std::vector<int64_t> head;
    std::vector<int64_t> copied;  // presentation times of the copied packets
    std::vector<int64_t> tail;
    bool openStartPassed = false;  // a key frame no copy can start at led to more head
};

void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<ScannedPacket> Packets(const std::vector<const char*>& texts) {
    std::vector<ScannedPacket> packets;
    for (const std::string text : texts) {
        ScannedPacket p;
        p.key = text[0] == 'K' || text[0] == 'k';
        p.cleanStart = text[0] == 'K';
        p.pts = std::stoll(p.key ? text.substr(1) : text);
        p.duration = 1;
        packets.push_back(p);
    }
    return packets;
}

class CutPlanCases : public ::testing::TestWithParam<PlanCase> {};

TEST_P(CutPlanCases, SplitsTheSectionIntoHeadCopyAndTail) {
    const PlanCase& c = GetParam();
    const std::vector<ScannedPacket> packets = Packets(c.packets);
    const CutPlan plan = PlanCut(packets, c.start, c.end);
    EXPECT_EQ(plan.head, c.head);
    std::vector<int64_t> copied;
    for (int i : plan.copied) copied.push_back(packets[i].pts);
    EXPECT_EQ(copied, c.copied);
    EXPECT_EQ(plan.tail, c.tail);
    EXPECT_EQ(plan.openStartPassed, c.openStartPassed);
    // Every frame of the section exactly once, in the output's order.
    std::vector<int64_t> all = plan.outputPts;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, plan.frames);
    // The decoders start at a key frame and reach every frame they encode.
    if (!plan.tail.empty()) {
        EXPECT_TRUE(packets[plan.tailDecodeFirst].key);
        EXPECT_LE(packets[plan.tailDecodeFirst].pts, plan.tail.front());
        for (int64_t pts : plan.tail) {
            bool reached = false;
            for (int i = plan.tailDecodeFirst; i <= plan.tailDecodeLast; ++i)
                reached = reached || packets[i].pts == pts;
            EXPECT_TRUE(reached) << pts;
        }
    }
    for (int64_t pts : plan.head) {
        bool reached = false;
        for (int i = 0; i <= plan.headDecodeLast; ++i) reached = reached || packets[i].pts == pts;
        EXPECT_TRUE(reached) << pts;
    }
}

// Two closed groups of six with two B-frames, then open ones whose first
// B-frames lead the key frame on screen.
const std::vector<const char*> kClosed = {"K0", "3", "1", "2", "5",  "4",
                                          "K6", "9", "7", "8", "11", "10"};
const std::vector<const char*> kOpen = {"K0", "3", "1", "2", "K6", "4", "5", "9", "7", "8"};

const PlanCase kPlanCases[] = {
    {"ClosedGopEndsOnAReference", kClosed, 2, 10, {2, 3, 4, 5}, {6, 9, 7, 8}, {}},
    {"ClosedGopEndBeforeAReference", kClosed, 2, 9, {2, 3, 4, 5}, {6}, {7, 8}},
    {"StartOnTheKeyFrame", kClosed, 6, 12, {}, {6, 9, 7, 8, 11, 10}, {}},
    {"NoKeyFrameInTheSection", kClosed, 1, 5, {1, 2, 3, 4}, {}, {}},
    {"OpenGopLeadingPicturesAreEncoded", kOpen, 1, 9, {1, 2, 3, 4, 5}, {6}, {7, 8}},
    {"OpenH264IFrameIsNoCopyStart",
     {"K0", "3", "1", "2", "k6", "4", "5", "9", "7", "8"},
     1,
     9,
     {1, 2, 3, 4, 5, 6, 7, 8},
     {},
     {},
     true},
    {"SectionPastTheLastFrame", kClosed, 20, 30, {}, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(, CutPlanCases, ::testing::ValuesIn(kPlanCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CutPlanTimes, DecodingTimesRiseAndNeverPassPresentation) {
    const std::vector<std::vector<int64_t>> orders = {
        {0, 3, 1, 2, 6, 4, 5}, {0, 1, 2, 3}, {5, 9, 6, 7, 8, 10}, {0, 4, 2, 1, 3, 8, 6, 5, 7}};
    for (const std::vector<int64_t>& pts : orders) {
        const std::vector<int64_t> dts = DecodingTimes(pts);
        ASSERT_EQ(dts.size(), pts.size());
        for (size_t i = 0; i < pts.size(); ++i) {
            EXPECT_LE(dts[i], pts[i]) << i;
            if (i > 0) {
                EXPECT_LT(dts[i - 1], dts[i]) << i;
            }
        }
    }
    EXPECT_EQ(DecodingTimes({0, 3, 1, 2}), (std::vector<int64_t>{-1, 0, 1, 2}));
}

}  // namespace
