/*
 * Reads H.264 SPS and PPS units into just the fields a slice header's layout depends on, parses
 * slice headers while recording the bit positions of the fields a rewrite may change, and writes a
 * slice again by copying the RBSP bits between those positions and writing new values in their
 * place. H264ParameterSets::add must see a unit's SPS and PPS before ReadSliceHeader can parse its
 * slices. RewriteSlice then needs the same sets and the header ReadSliceHeader returned for that
 * very unit, since every copied range is taken from that header's positions. Header reads look at
 * no more than kHeaderBytes of RBSP, while a rewrite takes the whole unit.
 */
#include "encoder/smartcut/H264Syntax.h"

#include <climits>

#include "encoder/smartcut/BitIo.h"

namespace {

// More than any slice header needs, with every list and weight there is.
const int kHeaderBytes = 4096;

// Both bounds are inclusive.
bool InRange(int64_t value, int64_t low, int64_t high) {
    return value >= low && value <= high;
}

// Skips a scaling list; false when it cannot be read.
bool SkipScalingList(BitReader* reader, int size) {
    // Follows the scaling_list syntax: once next reaches 0, the rest of the list repeats the last
    // value and no more deltas are read. Example: last 8 and delta -8 give next (8 - 8 + 256) %
    // 256 = 0, so no further delta is read.
    int last = 8, next = 8;
    for (int j = 0; j < size; ++j) {
        if (next != 0) {
            const int64_t delta = reader->signedGolomb();
            if (!InRange(delta, -128, 127)) return false;
            next = int((last + delta + 256) % 256);
        }
        last = next == 0 ? last : next;
    }
    return !reader->failed();
}

// The profile_idc values whose SPS carries chroma format, bit depths and scaling matrices.
bool HighProfile(int profile) {
    for (int high : {100, 110, 122, 244, 44, 83, 86, 118, 128, 138, 139, 134, 135})
        if (profile == high) return true;
    return false;
}

// Reads only as far as frame_mbs_only_flag; cropping and VUI are never read. Without a high
// profile the chroma format stays 4:2:0 (1).
bool ReadSps(BitReader* r, int* id, H264Sps* sps) {
    const int profile = int(r->bits(8));
    r->skip(16);  // constraint flags, level
    *id = int(r->unsignedGolomb());
    if (!InRange(*id, 0, 31)) return false;
    int chromaFormat = 1;
    if (HighProfile(profile)) {
        chromaFormat = int(r->unsignedGolomb());
        if (!InRange(chromaFormat, 0, 3)) return false;
        // separate_colour_plane_flag exists only for 4:4:4, and makes ChromaArrayType 0 below.
        if (chromaFormat == 3) sps->separateColourPlanes = r->bit();
        r->unsignedGolomb();  // bit depths
        r->unsignedGolomb();
        // Skips qpprime_y_zero_transform_bypass_flag; the next bit says whether scaling lists
        // follow, 8 of them (12 for 4:4:4), the first six with 16 entries and the rest with 64.
        r->skip(1);
        if (r->bit())
            for (int i = 0; i < (chromaFormat != 3 ? 8 : 12); ++i)
                if (r->bit() && !SkipScalingList(r, i < 6 ? 16 : 64)) return false;
    }
    sps->chromaArrayType = sps->separateColourPlanes ? 0 : chromaFormat;
    const int64_t frameNumBits = r->unsignedGolomb();
    if (!InRange(frameNumBits, 0, 12)) return false;
    // The coded value 0..12 gives 4..16 bits; a coded 0 means frame_num takes 4 bits and wraps at
    // 16.
    sps->log2MaxFrameNum = int(frameNumBits) + 4;
    sps->pocType = int(r->unsignedGolomb());
    if (sps->pocType == 0) {
        const int64_t pocBits = r->unsignedGolomb();
        if (!InRange(pocBits, 0, 12)) return false;
        sps->log2MaxPocLsb = int(pocBits) + 4;
    } else if (sps->pocType == 1) {
        // Only this flag is kept, since it decides whether slice headers carry
        // delta_pic_order_cnt; the offsets and the cycle are read just to reach the fields after
        // them.
        sps->deltaPicOrderAlwaysZero = r->bit();
        r->signedGolomb();
        r->signedGolomb();
        const int64_t cycle = r->unsignedGolomb();
        if (!InRange(cycle, 0, 255)) return false;
        for (int i = 0; i < cycle; ++i) r->signedGolomb();
    } else if (sps->pocType != 2) {
        return false;
    }
    const int64_t refs = r->unsignedGolomb();
    if (!InRange(refs, 0, 16)) return false;
    sps->maxNumRefFrames = int(refs);
    sps->gapsInFrameNumAllowed = r->bit();
    r->unsignedGolomb();  // width and height in macroblocks
    r->unsignedGolomb();
    // When false, ReadHeader reads field_pic_flag, and refuses any field picture.
    sps->frameMbsOnly = r->bit();
    return !r->failed();
}

// Stops after redundant_pic_cnt_present_flag; nothing later in the PPS changes a slice header's
// layout.
bool ReadPps(BitReader* r, int* id, H264Pps* pps) {
    *id = int(r->unsignedGolomb());
    pps->spsId = int(r->unsignedGolomb());
    if (!InRange(*id, 0, 255) || !InRange(pps->spsId, 0, 31)) return false;
    pps->cabac = r->bit();
    pps->bottomFieldPicOrderInFramePresent = r->bit();
    const int64_t groups = r->unsignedGolomb();
    if (!InRange(groups, 0, 7)) return false;
    // The groups' maps come next; a stream with them is not taken anyway.
    pps->sliceGroups = groups > 0;
    // numRefIdxDefault keeps its 1, 1 defaults here, and ReadHeader refuses any slice using such a
    // PPS.
    if (pps->sliceGroups) return !r->failed();
    // Reference counts 1..32 for lists 0 and 1, coded minus one.
    for (int& count : pps->numRefIdxDefault) {
        const int64_t minusOne = r->unsignedGolomb();
        if (!InRange(minusOne, 0, 31)) return false;
        count = int(minusOne) + 1;
    }
    pps->weightedPred = r->bit();
    pps->weightedBipredIdc = int(r->bits(2));
    if (pps->weightedBipredIdc > 2) return false;
    r->signedGolomb();  // pic_init_qp, pic_init_qs, chroma_qp_index_offset
    r->signedGolomb();
    r->signedGolomb();
    pps->deblockingFilterControlPresent = r->bit();
    r->skip(1);
    pps->redundantPicCntPresent = r->bit();
    return !r->failed();
}

// Reads one list's ref_pic_list_modification until the idc 3 end code. At most 32 commands are
// kept; a 33rd command without the end code after it makes the read fail.
bool ReadListModification(BitReader* r, int list, H264SliceHeader* out) {
    out->modified[size_t(list)] = r->bit();
    if (!out->modified[size_t(list)]) return !r->failed();
    // Each entry of the list can be named once, and then a few more.
    for (int count = 0; count <= 32; ++count) {
        H264ListCommand command;
        command.idc = int(r->unsignedGolomb());
        if (!InRange(command.idc, 0, 3)) return false;
        if (command.idc == 3) return !r->failed();
        command.value = int(r->unsignedGolomb());
        if (!InRange(command.value, 0, 1 << 17)) return false;
        out->modification[size_t(list)].push_back(command);
    }
    return false;
}

// Skips pred_weight_table: the luma denominator, the chroma one when chroma is present, then for
// each active reference a luma flag with weight and offset, and a chroma flag with two weight and
// offset pairs. It relies on numRefIdxActive already holding any per-slice override.
bool SkipWeightTable(BitReader* r, const H264Sps& sps, const H264SliceHeader& h) {
    if (!InRange(r->unsignedGolomb(), 0, 7)) return false;
    if (sps.chromaArrayType != 0 && !InRange(r->unsignedGolomb(), 0, 7)) return false;
    for (int list = 0; list < (h.isB() ? 2 : 1); ++list) {
        for (int i = 0; i < h.numRefIdxActive[size_t(list)]; ++i) {
            if (r->bit()) {
                r->signedGolomb();
                r->signedGolomb();
            }
            if (sps.chromaArrayType != 0 && r->bit())
                for (int j = 0; j < 4; ++j) r->signedGolomb();
        }
    }
    return !r->failed();
}

// An IDR picture carries two flags; any other reference picture carries the adaptive flag and,
// when set, operations up to the 0 end code, at most 66 of them. Fields an operation does not use
// stay 0 and so pass the bounds check.
bool ReadMarking(BitReader* r, H264SliceHeader* h) {
    if (h->idr) {
        h->noOutputOfPriorPics = r->bit();
        h->longTermReference = r->bit();
        return !r->failed();
    }
    h->adaptiveMarking = r->bit();
    if (!h->adaptiveMarking) return !r->failed();
    for (int count = 0; count <= 66; ++count) {
        H264Mmco op;
        op.operation = int(r->unsignedGolomb());
        if (!InRange(op.operation, 0, 6)) return false;
        if (op.operation == 0) return !r->failed();
        if (op.operation == 1 || op.operation == 3)
            op.differenceOfPicNumsMinus1 = int(r->unsignedGolomb());
        if (op.operation == 2) op.longTermPicNum = int(r->unsignedGolomb());
        if (op.operation == 3 || op.operation == 6) op.longTermFrameIdx = int(r->unsignedGolomb());
        if (op.operation == 4) op.maxLongTermFrameIdxPlus1 = int(r->unsignedGolomb());
        if (r->failed() || op.differenceOfPicNumsMinus1 > (1 << 17) ||
            op.longTermPicNum > (1 << 17) || op.longTermFrameIdx > 32 ||
            op.maxLongTermFrameIdxPlus1 > 33)
            return false;
        h->mmco.push_back(op);
    }
    return false;
}

// Parses slice_header in syntax order, recording each rewritable field's bit position. Example:
// header byte 0x65 gives type 0x65 & 0x1f = 5 (IDR) and nal_ref_idc 3.
bool ReadHeader(const H264ParameterSets& sets, BitReader* r, uint8_t nalHeader,
                H264SliceHeader* h) {
    const int type = nalHeader & 0x1f;
    if (type != kH264SliceNal && type != kH264IdrNal) return false;
    h->nalRefIdc = nalHeader >> 5 & 3;
    h->idr = type == kH264IdrNal;
    r->unsignedGolomb();  // first_mb_in_slice
    const int64_t sliceType = r->unsignedGolomb();
    h->ppsId = int(r->unsignedGolomb());
    if (!InRange(sliceType, 0, 9) || !InRange(h->ppsId, 0, 255)) return false;
    h->sliceType = int(sliceType % 5);
    const H264Pps* pps = sets.pps(h->ppsId);
    const H264Sps* sps = pps ? sets.sps(pps->spsId) : nullptr;
    if (!sps || pps->sliceGroups || pps->redundantPicCntPresent) return false;
    // Skips colour_plane_id.
    if (sps->separateColourPlanes) r->skip(2);
    h->frameNumAt = r->position();
    h->frameNum = int(r->bits(sps->log2MaxFrameNum));
    if (!sps->frameMbsOnly) h->fieldPic = r->bit();
    if (h->fieldPic) return false;
    // Recorded for non-IDR slices too, where it equals afterIdrPicId, so a rewrite can insert
    // idr_pic_id at this point.
    h->idrPicIdAt = r->position();
    if (h->idr) {
        h->idrPicId = int(r->unsignedGolomb());
        if (!InRange(h->idrPicId, 0, 65535)) return false;
    }
    h->afterIdrPicId = r->position();
    // pocLsbAt stays -1 for POC types 1 and 2, and a rewrite then copies those bits unchanged.
    if (sps->pocType == 0) {
        h->pocLsbAt = r->position();
        h->pocLsb = int(r->bits(sps->log2MaxPocLsb));
        if (pps->bottomFieldPicOrderInFramePresent) {
            const int64_t delta = r->signedGolomb();
            if (!InRange(delta, INT_MIN / 2, INT_MAX / 2)) return false;
            h->deltaPocBottom = int(delta);
        }
    } else if (sps->pocType == 1 && !sps->deltaPicOrderAlwaysZero) {
        r->signedGolomb();
        if (pps->bottomFieldPicOrderInFramePresent) r->signedGolomb();
    }
    if (h->isB()) r->skip(1);  // direct_spatial_mv_pred_flag
    if (!h->isIntra()) {
        // Counts start from the PPS defaults; a non-B slice uses list 0 only, so list 1's is
        // zeroed before any override.
        h->numRefIdxActive = pps->numRefIdxDefault;
        if (!h->isB()) h->numRefIdxActive[1] = 0;
        if (r->bit()) {
            for (int list = 0; list < (h->isB() ? 2 : 1); ++list) {
                const int64_t minusOne = r->unsignedGolomb();
                if (!InRange(minusOne, 0, 31)) return false;
                h->numRefIdxActive[size_t(list)] = int(minusOne) + 1;
            }
        }
    }
    h->modificationAt = r->position();
    if (!h->isIntra())
        for (int list = 0; list < (h->isB() ? 2 : 1); ++list)
            if (!ReadListModification(r, list, h)) return false;
    h->modificationEnd = r->position();
    // Explicit weights appear for P and SP slices with weighted_pred_flag and for B slices with
    // weighted_bipred_idc 1; the table is skipped only to find where the marking starts.
    const bool weights = (pps->weightedPred && (h->sliceType == 0 || h->sliceType == 3)) ||
                         (pps->weightedBipredIdc == 1 && h->isB());
    if (weights && !SkipWeightTable(r, *sps, *h)) return false;
    h->markingAt = r->position();
    // Only reference pictures carry dec_ref_pic_marking; otherwise markingAt equals markingEnd.
    if (h->nalRefIdc != 0 && !ReadMarking(r, h)) return false;
    h->markingEnd = r->position();
    h->cabac = pps->cabac;
    // cabac_init_idc must be 0..2.
    if (pps->cabac && !h->isIntra() && !InRange(r->unsignedGolomb(), 0, 2)) return false;
    r->signedGolomb();  // slice_qp_delta
    // SP slices carry sp_for_switch_flag and slice_qs_delta, SI slices only slice_qs_delta.
    if (h->sliceType == 3 || h->sliceType == 4) {
        if (h->sliceType == 3) r->skip(1);
        r->signedGolomb();
    }
    if (pps->deblockingFilterControlPresent) {
        const int64_t idc = r->unsignedGolomb();
        if (!InRange(idc, 0, 6)) return false;
        // Idc 1 switches the filter off and has no alpha and beta offsets.
        if (idc != 1) {
            r->signedGolomb();
            r->signedGolomb();
        }
    }
    h->headerEnd = r->position();
    // CABAC data starts byte-aligned after cabac_alignment_one_bit bits, which must all be 1, so
    // dataAt is a multiple of 8.
    if (pps->cabac)
        while (r->position() % 8 != 0)
            if (r->bit() != 1) return false;
    h->dataAt = r->position();
    return !r->failed();
}

// Writes the syntax ReadListModification reads, closing each modified list with idc 3; intra
// slices write nothing, as nothing is read for them.
void WriteModification(BitWriter* w, const H264SliceHeader& h) {
    if (h.isIntra()) return;
    for (int list = 0; list < (h.isB() ? 2 : 1); ++list) {
        const bool modified = h.modified[size_t(list)];
        w->bits(modified, 1);
        if (!modified) continue;
        for (const H264ListCommand& command : h.modification[size_t(list)]) {
            w->unsignedGolomb(uint32_t(command.idc));
            w->unsignedGolomb(uint32_t(command.value));
        }
        w->unsignedGolomb(3);
    }
}

void WriteMarking(BitWriter* w, const H264SliceHeader& h) {
    if (h.nalRefIdc == 0) return;
    if (h.idr) {
        w->bits(h.noOutputOfPriorPics, 1);
        w->bits(h.longTermReference, 1);
        return;
    }
    w->bits(h.adaptiveMarking, 1);
    if (!h.adaptiveMarking) return;
    for (const H264Mmco& op : h.mmco) {
        w->unsignedGolomb(uint32_t(op.operation));
        if (op.operation == 1 || op.operation == 3)
            w->unsignedGolomb(uint32_t(op.differenceOfPicNumsMinus1));
        if (op.operation == 2) w->unsignedGolomb(uint32_t(op.longTermPicNum));
        if (op.operation == 3 || op.operation == 6)
            w->unsignedGolomb(uint32_t(op.longTermFrameIdx));
        if (op.operation == 4) w->unsignedGolomb(uint32_t(op.maxLongTermFrameIdxPlus1));
    }
    w->unsignedGolomb(0);
}

// The position of the RBSP's stop bit; -1 when there is none.
int64_t StopBit(const QByteArray& rbsp) {
    for (int64_t i = rbsp.size() - 1; i >= 0; --i) {
        const auto byte = uint8_t(rbsp[int(i)]);
        if (byte == 0) continue;
        int low = 0;
        while (!(byte >> low & 1)) ++low;
        return i * 8 + 7 - low;
    }
    return -1;
}

}  // namespace

// The type comes from the header byte's low five bits; any type other than SPS or PPS is refused.
bool H264ParameterSets::add(const uint8_t* nal, int size) {
    if (!nal || size < 2) return false;
    const int type = nal[0] & 0x1f;
    const QByteArray rbsp = Rbsp(nal + 1, size - 1, kHeaderBytes);
    BitReader reader(rbsp);
    int id = 0;
    if (type == kH264SpsNal) {
        H264Sps sps;
        if (!ReadSps(&reader, &id, &sps)) return false;
        // A later set with the same id replaces the earlier one.
        sps_[id] = sps;
        return true;
    }
    if (type == kH264PpsNal) {
        H264Pps pps;
        if (!ReadPps(&reader, &id, &pps)) return false;
        pps_[id] = pps;
        return true;
    }
    return false;
}

// Points at the stored set, so a later add with the same id changes what an earlier pointer shows.
const H264Sps* H264ParameterSets::sps(int id) const {
    const auto found = sps_.find(id);
    return found == sps_.end() ? nullptr : &found->second;
}

const H264Pps* H264ParameterSets::pps(int id) const {
    const auto found = pps_.find(id);
    return found == pps_.end() ? nullptr : &found->second;
}

bool ReadSliceHeader(const H264ParameterSets& sets, const uint8_t* nal, int size,
                     H264SliceHeader* header) {
    *header = H264SliceHeader();
    if (!nal || size < 2) return false;
    const QByteArray rbsp = Rbsp(nal + 1, size - 1, kHeaderBytes);
    BitReader reader(rbsp);
    if (!ReadHeader(sets, &reader, nal[0], header)) return false;
    // A header that runs into its unit's trailing bits holds no slice data
    // a rewrite could keep.
    const bool whole = rbsp.size() < kHeaderBytes;
    return !whole || header->cabac || StopBit(rbsp) >= header->headerEnd;
}

// Copies the read slice's bits range by range, writing the changed values between them.
// nal_ref_idc must not change, because it decides whether a marking is present.
QByteArray RewriteSlice(const H264ParameterSets& sets, const uint8_t* nal, int size,
                        const H264SliceHeader& read, const H264SliceHeader& changed) {
    const H264Pps* pps = sets.pps(read.ppsId);
    const H264Sps* sps = pps ? sets.sps(pps->spsId) : nullptr;
    if (!sps || !nal || size < 2 || changed.nalRefIdc != read.nalRefIdc) return QByteArray();
    // The whole unit is taken here, since the slice data is copied too.
    const QByteArray rbsp = Rbsp(nal + 1, size - 1, INT_MAX);
    const auto* bits = reinterpret_cast<const uint8_t*>(rbsp.constData());
    // CABAC copies everything to the end of the RBSP; CAVLC copies up to the stop bit and writes
    // new trailing bits. No stop bit gives -1, which fails the next check.
    const int64_t end = read.cabac ? int64_t(rbsp.size()) * 8 : StopBit(rbsp);
    if (end < read.dataAt) return QByteArray();
    BitWriter w;
    w.copy(bits, 0, read.frameNumAt);
    w.bits(uint32_t(changed.frameNum), sps->log2MaxFrameNum);
    // This range keeps any field_pic_flag and ends where idr_pic_id is or would be; the source's
    // own idr_pic_id, up to afterIdrPicId, is dropped.
    w.copy(bits, read.frameNumAt + sps->log2MaxFrameNum, read.idrPicIdAt);
    if (changed.idr) w.unsignedGolomb(uint32_t(changed.idrPicId));
    int64_t at = read.afterIdrPicId;
    if (read.pocLsbAt >= 0) {
        w.copy(bits, at, read.pocLsbAt);
        w.bits(uint32_t(changed.pocLsb), sps->log2MaxPocLsb);
        at = read.pocLsbAt + sps->log2MaxPocLsb;
    }
    w.copy(bits, at, read.modificationAt);
    WriteModification(&w, changed);
    w.copy(bits, read.modificationEnd, read.markingAt);
    WriteMarking(&w, changed);
    w.copy(bits, read.markingEnd, read.headerEnd);
    // A changed header can change length, so CABAC alignment bits are written again before the
    // byte-aligned data.
    if (read.cabac) {
        w.alignWithOnes();
        w.copy(bits, read.dataAt, end);
    } else {
        w.copy(bits, read.headerEnd, end);
        w.trailingBits();
    }
    // Keeps the header byte's top three bits and sets the type; 0x41 made IDR becomes 0x45.
    const char nalHeader = char((nal[0] & 0xe0) | (changed.idr ? kH264IdrNal : kH264SliceNal));
    return nalHeader + Escaped(w.bytes());
}
