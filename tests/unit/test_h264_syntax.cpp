/*
 * Builds H.264 SPS, PPS and slice units from shape structs, registers the parameter sets, and
 * reads slice headers back with ReadSliceHeader before writing them again with RewriteSlice. The
 * parameterised cases cover CABAC and CAVLC, IDR, I, P and B slices, list reordering, memory
 * management operations, weighted prediction, both picture order types, 16-bit counters and
 * interlaced frames. Each case is checked three ways: an unchanged header rewrites to the same
 * bytes, changed fields read back while the slice data stays the same, and every truncated copy is
 * refused without breaking a later rewrite. Separate tests feed ids, counts and codes just past
 * their limits.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <vector>

#include "encoder/smartcut/BitIo.h"
#include "encoder/smartcut/H264Syntax.h"
#include "support/H264Units.h"

// H.264 slice headers read and written again, on units written bit by bit:
// what is not changed comes back byte for byte, what is changed reads back
// as written, and a unit that does not hold together is refused.

namespace {

// Points into the array's own storage, so the pointer is only valid while that QByteArray lives.
const uint8_t* Bytes(const QByteArray& data) {
    return reinterpret_cast<const uint8_t*>(data.constData());
}

// Escape-prone slice data: start-code and emulation-prevention patterns.
const QByteArray kData("\x00\x00\x01\x00\x00\x03\xff\x00\x00\x00\x12\x34\x00\x00", 14);

// One header case, with the SPS and PPS it is coded against.
struct SliceCase {
    const char* name;
    H264SpsShape sps;
    H264PpsShape pps;
    H264SliceHeader header;
};

// gtest prints a parameter through this overload, so failures name the case instead of dumping its
// bytes.
void PrintTo(const SliceCase& c, std::ostream* os) {
    *os << c.name;
}

// With picture order type 2 the slice carries no pic_order_cnt_lsb, so pocLsb is neither compared
// nor changed for it.
H264SpsShape PocType2() {
    H264SpsShape sps;
    sps.pocType = 2;
    return sps;
}

// The widest counters the reader accepts; one bit more, 17, is refused in
// OutOfRangeValuesAreRefused.
H264SpsShape LongCounters() {
    H264SpsShape sps;
    sps.log2MaxFrameNum = 16;
    sps.log2MaxPocLsb = 16;
    sps.high = false;
    return sps;
}

// Frames that allow fields, which puts a field_pic_flag into every slice header.
H264SpsShape Interlaced() {
    H264SpsShape sps;
    sps.frameMbsOnly = false;
    return sps;
}

// Both lists default to one active reference unless the case passes other counts.
H264PpsShape Pps(bool cabac, std::array<int, 2> refs = {{1, 1}}) {
    H264PpsShape pps;
    pps.cabac = cabac;
    pps.numRefIdxDefault = refs;
    return pps;
}

// Weighted prediction for P, and explicit weights for B, put a weight table into the header; list
// 0 defaults to four references.
H264PpsShape Weighted() {
    H264PpsShape pps = Pps(true, {{4, 1}});
    pps.weightedPred = true;
    pps.weightedBipredIdc = 1;
    return pps;
}

// Makes the slice carry delta_pic_order_cnt_bottom.
H264PpsShape BottomFieldOrder() {
    H264PpsShape pps = Pps(true);
    pps.bottomFieldPicOrderInFramePresent = true;
    return pps;
}

H264SliceHeader Idr() {
    H264SliceHeader h = H264Slice(2, 3, 0, 0);
    h.idr = true;
    h.idrPicId = 3;
    return h;
}

// A P picture of an x264 pyramid: its list reordered past the B reference,
// an older reference marked out.
H264SliceHeader ReorderedP() {
    // A reference P picture with three active references in list 0 and three reordering commands,
    // followed by two marking operations.
    H264SliceHeader h = H264Slice(0, 2, 7, 30);
    h.numRefIdxActive = {{3, 0}};
    h.modified[0] = true;
    h.modification[0] = {{0, 1}, {1, 0}, {0, 3}};
    h.adaptiveMarking = true;
    h.mmco = {{1, 2, 0, 0, 0}, {1, 0, 0, 0, 0}};
    return h;
}

// Both lists are reordered, so the B-specific list 1 path is exercised.
H264SliceHeader ReferenceB() {
    H264SliceHeader h = H264Slice(1, 2, 9, 14);
    h.numRefIdxActive = {{2, 2}};
    h.modified = {{true, true}};
    h.modification[0] = {{0, 0}, {0, 1}};
    h.modification[1] = {{1, 4}};
    h.adaptiveMarking = true;
    h.mmco = {{1, 5, 0, 0, 0}};
    return h;
}

// nal_ref_idc 0, so there is no reference marking in the header.
H264SliceHeader NonReferenceB() {
    H264SliceHeader h = H264Slice(1, 0, 3, 2);
    h.numRefIdxActive = {{2, 1}};
    return h;
}

// Four references match the weighted PPS default, and two reordering commands precede the weight
// table.
H264SliceHeader WeightedP() {
    H264SliceHeader h = H264Slice(0, 2, 4, 12);
    h.numRefIdxActive = {{4, 0}};
    h.modified[0] = true;
    h.modification[0] = {{0, 0}, {0, 0}};
    return h;
}

// The bottom field is one picture ahead of the top field.
H264SliceHeader BottomFirstI() {
    H264SliceHeader h = H264Slice(2, 3, 1, 4);
    h.deltaPocBottom = -1;
    return h;
}

// Values of 40000 and 65000 need all 16 counter bits.
H264SliceHeader LongCountersP() {
    H264SliceHeader h = H264Slice(0, 1, 40000, 65000);
    h.numRefIdxActive = {{1, 0}};
    return h;
}

// kSliceCases[3] is used again by RewriteKeepsTheReferenceIdc, so entries must not be reordered.
const SliceCase kSliceCases[] = {
    {"CabacIdr", {}, Pps(true), Idr()},
    {"CavlcIdr", {}, Pps(false), Idr()},
    {"CabacOpenI", {}, Pps(true), H264Slice(2, 3, 5, 20)},
    {"CabacReorderedPWithMmco", {}, Pps(true, {{3, 1}}), ReorderedP()},
    {"CavlcReorderedPWithMmco", {}, Pps(false, {{1, 1}}), ReorderedP()},
    {"CabacReferenceB", {}, Pps(true), ReferenceB()},
    {"CavlcReferenceB", {}, Pps(false, {{2, 2}}), ReferenceB()},
    {"CavlcNonReferenceB", {}, Pps(false), NonReferenceB()},
    {"WeightedPFourRefs", {}, Weighted(), WeightedP()},
    {"WeightedB", {}, Weighted(), ReferenceB()},
    {"PocType2", PocType2(), Pps(true), H264Slice(0, 2, 3, 0)},
    {"LongCountersMainProfile", LongCounters(), Pps(false), LongCountersP()},
    {"InterlacedFrameBottomFirst", Interlaced(), BottomFieldOrder(), BottomFirstI()},
};

// Parameter sets and one slice unit coded against them.
struct Unit {
    H264ParameterSets sets;
    QByteArray nal;
};

// Both parameter sets are registered before the slice is built, and the same fixed slice data
// follows every header.
Unit Make(const SliceCase& c) {
    Unit unit;
    const QByteArray sps = H264SpsUnit(c.sps), pps = H264PpsUnit(c.pps);
    EXPECT_TRUE(unit.sets.add(Bytes(sps), int(sps.size())));
    EXPECT_TRUE(unit.sets.add(Bytes(pps), int(pps.size())));
    unit.nal = H264SliceUnit(c.sps, c.pps, c.header, kData);
    return unit;
}

// Turns commands into plain pairs so that two lists compare and print as values.
std::vector<std::pair<int, int>> Commands(const std::vector<H264ListCommand>& commands) {
    std::vector<std::pair<int, int>> out;
    for (const H264ListCommand& c : commands) out.emplace_back(c.idc, c.value);
    return out;
}

// The same for marking operations, five numbers each.
std::vector<std::vector<int>> Operations(const std::vector<H264Mmco>& mmco) {
    std::vector<std::vector<int>> out;
    for (const H264Mmco& op : mmco)
        out.push_back({op.operation, op.differenceOfPicNumsMinus1, op.longTermPicNum,
                       op.longTermFrameIdx, op.maxLongTermFrameIdxPlus1});
    return out;
}

// The fields a copy rewrites, and those it must keep.
void ExpectSameFields(const H264SliceHeader& read, const H264SliceHeader& written) {
    EXPECT_EQ(read.nalRefIdc, written.nalRefIdc);
    EXPECT_EQ(read.idr, written.idr);
    EXPECT_EQ(read.sliceType, written.sliceType);
    EXPECT_EQ(read.ppsId, written.ppsId);
    EXPECT_EQ(read.frameNum, written.frameNum);
    if (read.idr) {
        EXPECT_EQ(read.idrPicId, written.idrPicId);
    }
    if (read.pocLsbAt >= 0) {
        EXPECT_EQ(read.pocLsb, written.pocLsb);
    }
    EXPECT_EQ(read.deltaPocBottom, written.deltaPocBottom);
    EXPECT_EQ(read.numRefIdxActive, written.numRefIdxActive);
    EXPECT_EQ(read.modified, written.modified);
    for (size_t list = 0; list < 2; ++list)
        EXPECT_EQ(Commands(read.modification[list]), Commands(written.modification[list]))
            << "list " << list;
    EXPECT_EQ(read.noOutputOfPriorPics, written.noOutputOfPriorPics);
    EXPECT_EQ(read.longTermReference, written.longTermReference);
    EXPECT_EQ(read.adaptiveMarking, written.adaptiveMarking);
    EXPECT_EQ(Operations(read.mmco), Operations(written.mmco));
}

// The RBSP's bits from a position up to its stop bit, with a stop bit of
// their own: the slice data as it lies behind a header.
QByteArray BitsFrom(const QByteArray& nal, int64_t from) {
    // The one-byte NAL header is skipped, and the payload is unescaped into RBSP bits.
    const QByteArray rbsp = Rbsp(Bytes(nal) + 1, int(nal.size()) - 1, INT_MAX);
    // Searches backwards from the last bit for the stop bit, the last 1.
    int64_t stop = int64_t(rbsp.size()) * 8 - 1;
    while (stop >= 0 && !(uint8_t(rbsp[int(stop / 8)]) >> (7 - stop % 8) & 1)) --stop;
    BitWriter w;
    // Copies the bits from the header's end up to, but not including, the stop bit; nothing is
    // copied when the header reaches the stop bit.
    if (stop > from) w.copy(Bytes(rbsp), from, stop);
    // The trailing bits add a new stop bit and byte padding, so data behind headers of different
    // lengths compares equal whenever the bits match.
    w.trailingBits();
    return w.bytes();
}

class H264SliceRewrite : public ::testing::TestWithParam<SliceCase> {};

// Rewriting with the same header as old and new must give identical bytes, escapes included.
TEST_P(H264SliceRewrite, UnchangedHeaderGivesTheSameBytes) {
    const Unit unit = Make(GetParam());
    H264SliceHeader read;
    ASSERT_TRUE(ReadSliceHeader(unit.sets, Bytes(unit.nal), int(unit.nal.size()), &read));
    ExpectSameFields(read, GetParam().header);
    // The entropy coding mode is taken from the PPS into the header that is read.
    EXPECT_EQ(read.cabac, GetParam().pps.cabac);
    EXPECT_EQ(RewriteSlice(unit.sets, Bytes(unit.nal), int(unit.nal.size()), read, read).toHex(),
              unit.nal.toHex());
}

TEST_P(H264SliceRewrite, ChangedFieldsReadBackAsWritten) {
    const SliceCase& c = GetParam();
    const Unit unit = Make(c);
    H264SliceHeader read;
    ASSERT_TRUE(ReadSliceHeader(unit.sets, Bytes(unit.nal), int(unit.nal.size()), &read));
    std::vector<H264SliceHeader> changes;
    H264SliceHeader counted = read;
    // Both counters move and wrap at their SPS limits. For LongCountersP, 40000 + 3 gives 40003
    // modulo 65536 and 65000 + 7 gives 65007; picture order types other than 0 keep 0.
    counted.frameNum = (read.frameNum + 3) % (1 << c.sps.log2MaxFrameNum);
    counted.pocLsb = c.sps.pocType == 0 ? (read.pocLsb + 7) % (1 << c.sps.log2MaxPocLsb) : 0;
    // Intra slices have no reference lists, so only P and B slices get new reordering commands, in
    // one list for P and in both for B.
    if (!read.isIntra()) {
        // Other commands, of other lengths, in every list.
        for (size_t list = 0; list < (read.isB() ? 2u : 1u); ++list) {
            counted.modified[list] = true;
            counted.modification[list] = {{1, 300}, {0, 0}};
        }
    }
    // Only reference pictures that are not IDR use adaptive marking; an IDR header has
    // no_output_of_prior_pics and long_term_reference instead.
    if (read.nalRefIdc != 0 && !read.idr) {
        counted.adaptiveMarking = true;
        counted.mmco = {{1, 1000, 0, 0, 0}, {1, 0, 0, 0, 0}};
    }
    changes.push_back(counted);
    // Reference intra pictures are also rewritten as the other kind, IDR or not. 65535 is the
    // largest idr_pic_id the reader takes, as the 65536 case below shows.
    if (read.nalRefIdc != 0 && read.isIntra()) {
        // An IDR picture made of it, or back.
        H264SliceHeader idr = read;
        idr.idr = !read.idr;
        idr.idrPicId = 65535;
        idr.frameNum = 0;
        idr.pocLsb = 0;
        idr.adaptiveMarking = false;
        idr.mmco.clear();
        idr.noOutputOfPriorPics = false;
        idr.longTermReference = false;
        changes.push_back(idr);
    }
    for (const H264SliceHeader& changed : changes) {
        // Labels the failure with which of the two rewrites was being checked.
        SCOPED_TRACE(changed.idr != read.idr ? "idr" : "counted");
        const QByteArray nal =
            RewriteSlice(unit.sets, Bytes(unit.nal), int(unit.nal.size()), read, changed);
        ASSERT_FALSE(nal.isEmpty());
        H264SliceHeader again;
        ASSERT_TRUE(ReadSliceHeader(unit.sets, Bytes(nal), int(nal.size()), &again));
        // The header that is read again must hold the changed fields, while the slice data is
        // compared bit for bit from each header's end.
        ExpectSameFields(again, changed);
        // The slice data behind the header is the same.
        EXPECT_EQ(BitsFrom(nal, again.dataAt).toHex(), BitsFrom(unit.nal, read.dataAt).toHex());
    }
}

TEST_P(H264SliceRewrite, HeaderCutShortIsRefused) {
    const Unit unit = Make(GetParam());
    H264SliceHeader read;
    ASSERT_TRUE(ReadSliceHeader(unit.sets, Bytes(unit.nal), int(unit.nal.size()), &read));
    // Tries every length shorter than the whole unit, from empty upwards.
    for (int size = 0; size < unit.nal.size(); ++size) {
        // A copy of its own, so that a read past the end is a fault.
        const QByteArray cut = unit.nal.left(size);
        std::vector<uint8_t> bytes(cut.begin(), cut.end());
        H264SliceHeader header;
        const bool taken = ReadSliceHeader(unit.sets, bytes.data(), size, &header);
        // A cut that keeps fewer payload bits than the header needs must be refused. With
        // headerEnd at 40, sizes 0 to 5 fall short, since (5 - 1) * 8 = 32 < 40.
        if (int64_t(size - 1) * 8 < read.headerEnd) {
            EXPECT_FALSE(taken) << size << " bytes";
        }
        // What is read can be written again: a copy never fails midway.
        if (taken) {
            EXPECT_FALSE(RewriteSlice(unit.sets, bytes.data(), size, header, header).isEmpty())
                << size << " bytes";
        }
        // Rewriting the cut unit with the full header read earlier must return without touching
        // memory past the cut; the result is not checked.
        if (size >= 2) RewriteSlice(unit.sets, bytes.data(), size, read, read);
    }
}

// Test names are the case names.
INSTANTIATE_TEST_SUITE_P(, H264SliceRewrite, ::testing::ValuesIn(kSliceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Ids, counts and codes beyond what the standard allows are refused,
// never used as an index or a shift.
TEST(H264ParameterSetsRead, OutOfRangeValuesAreRefused) {
    // Each shape sets one value just past its limit: SPS id 32, counter widths of 17 bits, picture
    // order type 3 and 17 reference frames.
    H264SpsShape spsId;
    spsId.id = 32;
    H264SpsShape frameNum;
    frameNum.log2MaxFrameNum = 17;
    H264SpsShape pocLsb;
    pocLsb.log2MaxPocLsb = 17;
    H264SpsShape pocType;
    pocType.pocType = 3;
    H264SpsShape refs;
    refs.maxNumRefFrames = 17;
    for (const H264SpsShape& sps : {spsId, frameNum, pocLsb, pocType, refs}) {
        const QByteArray unit = H264SpsUnit(sps);
        H264ParameterSets sets;
        EXPECT_FALSE(sets.add(Bytes(unit), int(unit.size()))) << unit.toHex().constData();
    }
    // The same for the PPS: id 256, an SPS id of 32, 33 default references and weighted_bipred_idc
    // 3.
    H264PpsShape ppsId;
    ppsId.id = 256;
    H264PpsShape ppsSps;
    ppsSps.spsId = 32;
    H264PpsShape defaults;
    defaults.numRefIdxDefault = {{33, 1}};
    H264PpsShape bipred;
    bipred.weightedBipredIdc = 3;
    for (const H264PpsShape& pps : {ppsId, ppsSps, defaults, bipred}) {
        const QByteArray unit = H264PpsUnit(pps);
        H264ParameterSets sets;
        EXPECT_FALSE(sets.add(Bytes(unit), int(unit.size()))) << unit.toHex().constData();
    }
    H264ParameterSets sets;
    // An empty input and a one-byte unit are refused, and since nothing was stored, id 0 looks up
    // as null.
    EXPECT_FALSE(sets.add(nullptr, 0));
    EXPECT_FALSE(sets.add(Bytes(QByteArray("\x67", 1)), 1));
    EXPECT_EQ(sets.sps(0), nullptr);
    EXPECT_EQ(sets.pps(0), nullptr);
}

struct RefusedSlice {
    const char* name;
    H264SliceHeader header;
};

// Takes its header by value, so each case changes a copy.
H264SliceHeader With(H264SliceHeader h, void (*change)(H264SliceHeader*)) {
    change(&h);
    return h;
}

// Each slice breaks one rule against an SPS that allows fields and a CAVLC PPS: an unregistered
// PPS id, out-of-range type, counts or codes, 40 reordering commands, or a field picture. Every
// one must be refused.
TEST(H264SliceRead, OutOfRangeOrUntakenSlicesAreRefused) {
    H264SpsShape sps = Interlaced();
    const H264PpsShape pps = Pps(false);
    H264ParameterSets sets;
    for (const QByteArray& unit : {H264SpsUnit(sps), H264PpsUnit(pps)})
        ASSERT_TRUE(sets.add(Bytes(unit), int(unit.size())));
    const RefusedSlice cases[] = {
        {"unknown PPS", With(H264Slice(2, 3, 0, 0), [](H264SliceHeader* h) { h->ppsId = 5; })},
        {"PPS id 256", With(H264Slice(2, 3, 0, 0), [](H264SliceHeader* h) { h->ppsId = 256; })},
        {"slice type 10", H264Slice(5, 3, 0, 0)},
        {"33 references", With(H264Slice(0, 2, 1, 2),
                               [](H264SliceHeader* h) {
                                   h->numRefIdxActive = {{33, 0}};
                               })},
        {"modification 4", With(ReorderedP(),
                                [](H264SliceHeader* h) {
                                    h->modification[0] = {{4, 0}};
                                })},
        {"endless modification",
         With(ReorderedP(),
              [](H264SliceHeader* h) {
                  h->modification[0] = std::vector<H264ListCommand>(40, {0, 0});
              })},
        {"memory operation 7", With(ReorderedP(),
                                    [](H264SliceHeader* h) {
                                        h->mmco = {{7, 0, 0, 0, 0}};
                                    })},
        {"long-term index 40", With(ReorderedP(),
                                    [](H264SliceHeader* h) {
                                        h->mmco = {{3, 0, 0, 40, 0}};
                                    })},
        {"idr_pic_id 65536", With(Idr(), [](H264SliceHeader* h) { h->idrPicId = 65536; })},
        {"field picture",
         With(H264Slice(2, 3, 0, 0), [](H264SliceHeader* h) { h->fieldPic = true; })},
    };
    for (const RefusedSlice& c : cases) {
        const QByteArray nal = H264SliceUnit(sps, pps, c.header, kData);
        H264SliceHeader read;
        EXPECT_FALSE(ReadSliceHeader(sets, Bytes(nal), int(nal.size()), &read)) << c.name;
    }
    // Not a slice.
    const QByteArray sei("\x06\x05\x01\x00\x80", 5);
    H264SliceHeader read;
    EXPECT_FALSE(ReadSliceHeader(sets, Bytes(sei), int(sei.size()), &read));
    // A null, empty unit is refused as well.
    EXPECT_FALSE(ReadSliceHeader(sets, nullptr, 0, &read));
}

// A rewrite never turns a reference picture into a non-reference one, nor
// back: the NAL header would lie about the marking that follows.
TEST(H264SliceRead, RewriteKeepsTheReferenceIdc) {
    // Case 3 is the CABAC reference P picture with marking operations.
    const Unit unit = Make(kSliceCases[3]);
    H264SliceHeader read;
    ASSERT_TRUE(ReadSliceHeader(unit.sets, Bytes(unit.nal), int(unit.nal.size()), &read));
    H264SliceHeader changed = read;
    // A reference picture made non-reference is refused, and an empty result means the refusal.
    changed.nalRefIdc = 0;
    EXPECT_TRUE(
        RewriteSlice(unit.sets, Bytes(unit.nal), int(unit.nal.size()), read, changed).isEmpty());
}

}  // namespace
