#pragma once

#include <QByteArray>
#include <QList>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

// H.264 slice headers read and written again with a few fields changed:
// what a copy that starts at an open group's I picture needs, so that the
// picture becomes an IDR picture and the pictures after it count from it.
// Field pictures, slice groups and redundant pictures are not taken.

// The NAL unit types the rewriting deals in.
const int kH264SliceNal = 1, kH264IdrNal = 5, kH264SpsNal = 7, kH264PpsNal = 8;

struct H264Sps final {
    int chromaArrayType = 1;
    bool separateColourPlanes = false;
    int log2MaxFrameNum = 4;
    int pocType = 0;
    int log2MaxPocLsb = 4;
    bool deltaPicOrderAlwaysZero = false;
    int maxNumRefFrames = 0;
    bool gapsInFrameNumAllowed = false;
    bool frameMbsOnly = true;
};

struct H264Pps final {
    int spsId = 0;
    bool cabac = false;
    bool bottomFieldPicOrderInFramePresent = false;
    std::array<int, 2> numRefIdxDefault{{1, 1}};
    bool weightedPred = false;
    int weightedBipredIdc = 0;
    bool deblockingFilterControlPresent = false;
    bool redundantPicCntPresent = false;
    bool sliceGroups = false;
};

// The SPS and PPS seen so far, by id.
class H264ParameterSets final {
public:
    // Takes an SPS or PPS NAL unit; false when it cannot be read.
    bool add(const uint8_t* nal, int size);
    const H264Sps* sps(int id) const;
    const H264Pps* pps(int id) const;

private:
    std::map<int, H264Sps> sps_;
    std::map<int, H264Pps> pps_;
};

struct H264ListCommand final {
    int idc = 3;    // modification_of_pic_nums_idc
    int value = 0;  // abs_diff_pic_num_minus1 or long_term_pic_num
};

struct H264Mmco final {
    int operation = 0;
    int differenceOfPicNumsMinus1 = 0;
    int longTermPicNum = 0;
    int longTermFrameIdx = 0;
    int maxLongTermFrameIdxPlus1 = 0;
};

struct H264SliceHeader final {
    int nalRefIdc = 0;
    bool idr = false;
    int sliceType = 0;  // 0 P, 1 B, 2 I, 3 SP, 4 SI
    int ppsId = 0;
    int frameNum = 0;
    bool fieldPic = false;
    int idrPicId = 0;
    int pocLsb = 0;
    int deltaPocBottom = 0;
    std::array<int, 2> numRefIdxActive{{0, 0}};
    std::array<bool, 2> modified{{false, false}};
    std::array<std::vector<H264ListCommand>, 2> modification;
    bool noOutputOfPriorPics = false;
    bool longTermReference = false;
    bool adaptiveMarking = false;
    std::vector<H264Mmco> mmco;

    // Where the rewritable parts lie in the RBSP (after the NAL header
    // byte), in bits.
    int64_t frameNumAt = 0;
    int64_t idrPicIdAt = 0;  // where idr_pic_id is or would be
    int64_t afterIdrPicId = 0;
    int64_t pocLsbAt = -1;       // -1: the SPS has no pic_order_cnt_lsb
    int64_t modificationAt = 0;  // ref_pic_list_modification, when there
    int64_t modificationEnd = 0;
    int64_t markingAt = 0;  // dec_ref_pic_marking, when there
    int64_t markingEnd = 0;
    int64_t headerEnd = 0;  // CAVLC: the slice data begins here
    int64_t dataAt = 0;     // CABAC: after the alignment bits
    bool cabac = false;

    bool isB() const { return sliceType == 1; }
    bool isIntra() const { return sliceType == 2 || sliceType == 4; }
};

// False when the unit is no slice of a coded picture (type 1 or 5) the
// parameter sets describe, or one of the kinds not taken above.
bool ReadSliceHeader(const H264ParameterSets& sets, const uint8_t* nal, int size,
                     H264SliceHeader* header);

// The slice NAL unit again, with the changed header's frame_num,
// idr_pic_id, pic_order_cnt_lsb, list modifications and reference marking
// (and the NAL type of an IDR picture); empty when it cannot be written.
QByteArray RewriteSlice(const H264ParameterSets& sets, const uint8_t* nal, int size,
                        const H264SliceHeader& read, const H264SliceHeader& changed);
