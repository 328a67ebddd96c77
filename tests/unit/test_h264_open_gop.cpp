#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "encoder/smartcut/H264OpenGop.h"
#include "support/H264Units.h"

// The bookkeeping of a copy that starts at an open group's I picture, on
// picture headers written out by hand as x264 lays out an open group: the
// I picture, its leading B pictures (the middle one a reference), then the
// P and B pictures that follow it on screen.

namespace {

H264ParameterSets Sets(const H264SpsShape& sps = {}) {
    H264ParameterSets sets;
    for (const QByteArray& unit : {H264SpsUnit(sps), H264PpsUnit({})})
        EXPECT_TRUE(sets.add(reinterpret_cast<const uint8_t*>(unit.constData()), int(unit.size())));
    return sets;
}

H264Picture Picture(const H264SliceHeader& h, int slices = 1) {
    return H264Picture{std::vector<H264SliceHeader>(size_t(slices), h)};
}

const int kI = 2, kP = 0, kB = 1;

TEST(H264OpenGopCopy, CountsFromTheIPictureAndForgetsTheLeadingPictures) {
    const H264ParameterSets sets = Sets();
    H264OpenGopCopy copy;
    std::vector<H264SliceHeader> changed;
    QString reason;

    // The I picture, in two slices: both become IDR slices counting from 0.
    ASSERT_TRUE(copy.take(sets, Picture(H264Slice(kI, 3, 5, 20), 2), true, &changed, &reason))
        << reason.toStdString();
    ASSERT_EQ(changed.size(), 2u);
    for (const H264SliceHeader& slice : changed) {
        EXPECT_TRUE(slice.idr);
        EXPECT_EQ(slice.frameNum, 0);
        EXPECT_EQ(slice.pocLsb, 0);
        EXPECT_FALSE(slice.adaptiveMarking);
        EXPECT_FALSE(slice.longTermReference);
    }

    // The leading pictures, left out: a reference B picture and two others.
    H264SliceHeader middle = H264Slice(kB, 2, 6, 16);
    ASSERT_TRUE(copy.take(sets, Picture(middle), false, &changed, &reason)) << reason.toStdString();
    EXPECT_TRUE(changed.empty());
    for (const int poc : {14, 18}) {
        ASSERT_TRUE(copy.take(sets, Picture(H264Slice(kB, 0, 7, poc)), false, &changed, &reason))
            << reason.toStdString();
        EXPECT_TRUE(changed.empty());
    }

    // The P picture after them names the I picture past the B reference
    // and marks that one out: in the copy the I picture is first anyway,
    // and the B reference was never there.
    H264SliceHeader p = H264Slice(kP, 2, 7, 28);
    p.modified[0] = true;
    p.modification[0] = {{0, 1}};
    p.adaptiveMarking = true;
    p.mmco = {{1, 0, 0, 0, 0}};
    ASSERT_TRUE(copy.take(sets, Picture(p), true, &changed, &reason)) << reason.toStdString();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_FALSE(changed[0].idr);
    EXPECT_EQ(changed[0].frameNum, 1);
    EXPECT_EQ(changed[0].pocLsb, 8);
    EXPECT_FALSE(changed[0].modified[0]);
    EXPECT_TRUE(changed[0].mmco.empty());

    // A B picture between the I and the P picture on screen: the I picture
    // before it, the P picture after it.
    ASSERT_TRUE(copy.take(sets, Picture(H264Slice(kB, 0, 8, 24)), true, &changed, &reason))
        << reason.toStdString();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].frameNum, 2);
    EXPECT_EQ(changed[0].pocLsb, 4);
    EXPECT_FALSE(changed[0].modified[0]);
    EXPECT_FALSE(changed[0].modified[1]);
}

// x264's interlaced frames put the bottom field first: the IDR frame's
// lower field is picture 0, and the frames after it keep their distance.
TEST(H264OpenGopCopy, MakesABottomFieldFirstFramePictureZero) {
    const H264ParameterSets sets = Sets();
    H264OpenGopCopy copy;
    std::vector<H264SliceHeader> changed;
    QString reason;
    H264SliceHeader i = H264Slice(kI, 3, 5, 20);
    i.deltaPocBottom = -1;
    ASSERT_TRUE(copy.take(sets, Picture(i), true, &changed, &reason)) << reason.toStdString();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_TRUE(changed[0].idr);
    EXPECT_EQ(changed[0].pocLsb, 1);
    EXPECT_EQ(changed[0].deltaPocBottom, -1);
    H264SliceHeader p = H264Slice(kP, 2, 6, 28);
    p.deltaPocBottom = -1;
    ASSERT_TRUE(copy.take(sets, Picture(p), true, &changed, &reason)) << reason.toStdString();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].pocLsb, 9);
}

// Frame numbers and picture order wrap around in the copy as they do in
// the source.
TEST(H264OpenGopCopy, WrapsTheCountersItRewrites) {
    const H264ParameterSets sets = Sets();
    H264OpenGopCopy copy;
    std::vector<H264SliceHeader> changed;
    QString reason;
    // frame_num counts to 16 and pic_order_cnt_lsb to 64.
    ASSERT_TRUE(copy.take(sets, Picture(H264Slice(kI, 3, 14, 60)), true, &changed, &reason));
    for (int i = 1; i <= 20; ++i) {
        const H264SliceHeader p = H264Slice(kP, 2, (14 + i) % 16, (60 + 2 * i) % 64);
        ASSERT_TRUE(copy.take(sets, Picture(p), true, &changed, &reason))
            << i << ": " << reason.toStdString();
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_EQ(changed[0].frameNum, i % 16) << i;
        EXPECT_EQ(changed[0].pocLsb, (2 * i) % 64) << i;
    }
}

struct RefusedCase {
    const char* name;
    H264SpsShape sps;
    std::vector<std::pair<H264Picture, bool>> pictures;  // and whether each is copied
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

H264SliceHeader Idr() {
    H264SliceHeader h = H264Slice(kI, 3, 0, 0);
    h.idr = true;
    return h;
}

// An interlaced frame whose lower field comes so far first that no
// pic_order_cnt_lsb can make it 0 and the upper field still count after it.
H264SliceHeader BottomFieldFarFirst() {
    H264SliceHeader h = H264Slice(kI, 3, 5, 20);
    h.deltaPocBottom = -32;
    return h;
}

H264SliceHeader LongTerm() {
    H264SliceHeader h = H264Slice(kP, 2, 6, 24);
    h.adaptiveMarking = true;
    h.mmco = {{3, 0, 0, 1, 0}};
    return h;
}

H264SpsShape PocCycles() {
    H264SpsShape sps;
    sps.pocType = 1;
    return sps;
}

H264Picture Disagreeing() {
    H264Picture picture = Picture(H264Slice(kP, 2, 6, 24), 2);
    picture.slices[1].frameNum = 7;
    return picture;
}

const RefusedCase kRefusedCases[] = {
    {"StartsAtAP", {}, {{Picture(H264Slice(kP, 2, 5, 20)), true}}},
    {"StartsAtANonReferenceI", {}, {{Picture(H264Slice(kI, 0, 5, 20)), true}}},
    {"StartsAtAnIdr", {}, {{Picture(Idr()), true}}},
    {"BottomFieldFarFirst", {}, {{Picture(BottomFieldFarFirst()), true}}},
    {"PictureOrderInCycles", PocCycles(), {{Picture(H264Slice(kI, 3, 5, 0)), true}}},
    {"NoSlices", {}, {{H264Picture{}, true}}},
    {"SkippedFrameNumber",
     {},
     {{Picture(H264Slice(kI, 3, 5, 20)), true}, {Picture(H264Slice(kP, 2, 7, 24)), true}}},
    {"LongTermReference",
     {},
     {{Picture(H264Slice(kI, 3, 5, 20)), true}, {Picture(LongTerm()), true}}},
    {"SlicesDisagree", {}, {{Picture(H264Slice(kI, 3, 5, 20)), true}, {Disagreeing(), true}}},
};

class H264OpenGopRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(H264OpenGopRefused, SaysWhy) {
    const H264ParameterSets sets = Sets(GetParam().sps);
    H264OpenGopCopy copy;
    std::vector<H264SliceHeader> changed;
    QString reason;
    const auto& pictures = GetParam().pictures;
    for (size_t i = 0; i + 1 < pictures.size(); ++i)
        ASSERT_TRUE(copy.take(sets, pictures[i].first, pictures[i].second, &changed, &reason))
            << reason.toStdString();
    EXPECT_FALSE(copy.take(sets, pictures.back().first, pictures.back().second, &changed, &reason));
    EXPECT_FALSE(reason.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(, H264OpenGopRefused, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
