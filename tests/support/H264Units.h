#pragma once

#include <QByteArray>
#include <QList>

#include "encoder/smartcut/Bitstream.h"
#include "encoder/smartcut/H264Syntax.h"

// H.264 parameter sets and slices written bit by bit, for the tests and
// fuzz targets that need units of a given shape without a media file.
// 320x240, 4:2:0, 8 bits.

struct H264SpsShape final {
    int id = 0;
    int log2MaxFrameNum = 4;
    int pocType = 0;
    int log2MaxPocLsb = 6;
    int maxNumRefFrames = 4;
    bool frameMbsOnly = true;
    bool high = true;  // High profile: the chroma format and bit depths are written
};

struct H264PpsShape final {
    int id = 0;
    int spsId = 0;
    bool cabac = true;
    bool bottomFieldPicOrderInFramePresent = false;
    std::array<int, 2> numRefIdxDefault{{1, 1}};
    bool weightedPred = false;
    int weightedBipredIdc = 0;
};

QByteArray H264SpsUnit(const H264SpsShape& sps);
QByteArray H264PpsUnit(const H264PpsShape& pps);

// A slice with the header's fields (numRefIdxActive overrides the PPS's
// defaults where they differ; explicit weights of 1 where the PPS asks for
// them) followed by the given slice data bytes and the trailing bits.
QByteArray H264SliceUnit(const H264SpsShape& sps, const H264PpsShape& pps,
                         const H264SliceHeader& header, const QByteArray& data);

// A slice header of the given type (0 P, 1 B, 2 I), with one reference
// in each list the type has.
H264SliceHeader H264Slice(int sliceType, int nalRefIdc, int frameNum, int pocLsb);
