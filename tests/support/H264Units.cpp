/*
 * Builds H.264 SPS, PPS and slice NAL units from shape structs with BitWriter, writing the fields
 * in the standard's syntax order. A slice header's layout depends on its SPS and PPS (frame_num
 * width, POC type, field coding, CABAC, default list sizes), so a slice must be built with the
 * same shapes that the parameter-set units were built from. Unit adds the one-byte NAL header and
 * passes the payload through Escaped. H264Slice fills a header with reference-list sizes that suit
 * its slice type.
 */
#include "support/H264Units.h"

#include "encoder/smartcut/BitIo.h"

namespace {

QByteArray Unit(int nalRefIdc, int type, const BitWriter& payload) {
    // The header byte holds nal_ref_idc in bits 5 and 6 and the type in the low five bits. For
    // example, 3 and 7 give 0x67.
    return char(nalRefIdc << 5 | type) + Escaped(payload.bytes());
}

}  // namespace

QByteArray H264SpsUnit(const H264SpsShape& s) {
    BitWriter w;
    // 100 is the High profile and 77 is Main. Only High carries the chroma and bit-depth fields
    // below.
    w.bits(s.high ? 100 : 77, 8);  // profile_idc
    w.bits(0, 8);                  // constraint flags
    w.bits(30, 8);                 // level_idc
    w.unsignedGolomb(uint32_t(s.id));
    if (s.high) {
        w.unsignedGolomb(1);  // chroma_format_idc
        w.unsignedGolomb(0);  // bit_depth_luma_minus8
        w.unsignedGolomb(0);  // bit_depth_chroma_minus8
        w.bits(0, 1);         // qpprime_y_zero_transform_bypass_flag
        w.bits(0, 1);         // seq_scaling_matrix_present_flag
    }
    // The log2 fields are stored minus 4, so log2MaxFrameNum must be at least 4.
    w.unsignedGolomb(uint32_t(s.log2MaxFrameNum - 4));
    w.unsignedGolomb(uint32_t(s.pocType));
    if (s.pocType == 0) w.unsignedGolomb(uint32_t(s.log2MaxPocLsb - 4));
    if (s.pocType == 1) {
        w.bits(0, 1);         // delta_pic_order_always_zero_flag
        w.signedGolomb(0);    // offset_for_non_ref_pic
        w.signedGolomb(0);    // offset_for_top_to_bottom_field
        w.unsignedGolomb(1);  // num_ref_frames_in_pic_order_cnt_cycle
        // offset_for_ref_frame[0] for the single frame in the cycle.
        w.signedGolomb(2);
    }
    w.unsignedGolomb(uint32_t(s.maxNumRefFrames));
    w.bits(0, 1);                               // gaps_in_frame_num_value_allowed_flag
    w.unsignedGolomb(19);                       // pic_width_in_mbs_minus1
    // 20 macroblocks wide gives 320 pixels. Frame-only coding gives 15 rows, or 240 pixels. With
    // fields it is 8 map units of two macroblock rows each.
    w.unsignedGolomb(s.frameMbsOnly ? 14 : 7);  // pic_height_in_map_units_minus1
    w.bits(s.frameMbsOnly, 1);
    if (!s.frameMbsOnly) w.bits(0, 1);  // mb_adaptive_frame_field_flag
    w.bits(1, 1);                       // direct_8x8_inference_flag
    w.bits(0, 1);                       // frame_cropping_flag
    w.bits(0, 1);                       // vui_parameters_present_flag
    w.trailingBits();
    return Unit(3, 7, w);
}

QByteArray H264PpsUnit(const H264PpsShape& p) {
    BitWriter w;
    w.unsignedGolomb(uint32_t(p.id));
    w.unsignedGolomb(uint32_t(p.spsId));
    // entropy_coding_mode_flag, then bottom_field_pic_order_in_frame_present_flag.
    w.bits(p.cabac, 1);
    w.bits(p.bottomFieldPicOrderInFramePresent, 1);
    w.unsignedGolomb(0);  // num_slice_groups_minus1
    // The defaults are stored minus 1, so each must be at least 1.
    w.unsignedGolomb(uint32_t(p.numRefIdxDefault[0] - 1));
    w.unsignedGolomb(uint32_t(p.numRefIdxDefault[1] - 1));
    w.bits(p.weightedPred, 1);
    w.bits(uint32_t(p.weightedBipredIdc), 2);
    w.signedGolomb(0);  // pic_init_qp_minus26
    w.signedGolomb(0);  // pic_init_qs_minus26
    w.signedGolomb(0);  // chroma_qp_index_offset
    w.bits(1, 1);       // deblocking_filter_control_present_flag
    w.bits(0, 1);       // constrained_intra_pred_flag
    w.bits(0, 1);       // redundant_pic_cnt_present_flag
    w.trailingBits();
    return Unit(3, 8, w);
}

QByteArray H264SliceUnit(const H264SpsShape& s, const H264PpsShape& p, const H264SliceHeader& h,
                         const QByteArray& data) {
    BitWriter w;
    w.unsignedGolomb(0);  // first_mb_in_slice
    // Adding 5 declares that every slice of the picture has this type.
    w.unsignedGolomb(uint32_t(h.sliceType + 5));
    w.unsignedGolomb(uint32_t(h.ppsId));
    // frame_num takes exactly log2MaxFrameNum bits, so it must fit below 2 to that power.
    w.bits(uint32_t(h.frameNum), s.log2MaxFrameNum);
    if (!s.frameMbsOnly) w.bits(h.fieldPic, 1);
    if (h.fieldPic) w.bits(0, 1);  // bottom_field_flag
    if (h.idr) w.unsignedGolomb(uint32_t(h.idrPicId));
    if (s.pocType == 0) {
        w.bits(uint32_t(h.pocLsb), s.log2MaxPocLsb);
        // delta_pic_order_cnt_bottom is present only for frames whose PPS allows it.
        if (p.bottomFieldPicOrderInFramePresent && !h.fieldPic) w.signedGolomb(h.deltaPocBottom);
    }
    if (s.pocType == 1) w.signedGolomb(0);  // delta_pic_order_cnt[0]
    if (h.isB()) w.bits(1, 1);              // direct_spatial_mv_pred_flag
    const int lists = h.isIntra() ? 0 : h.isB() ? 2 : 1;
    if (lists > 0) {
        // The active counts are written only when they differ from the PPS defaults.
        const bool override = h.numRefIdxActive[0] != p.numRefIdxDefault[0] ||
                              (lists == 2 && h.numRefIdxActive[1] != p.numRefIdxDefault[1]);
        w.bits(override, 1);
        if (override)
            for (int list = 0; list < lists; ++list)
                w.unsignedGolomb(uint32_t(h.numRefIdxActive[size_t(list)] - 1));
    }
    for (int list = 0; list < lists; ++list) {
        w.bits(h.modified[size_t(list)], 1);
        if (!h.modified[size_t(list)]) continue;
        for (const H264ListCommand& command : h.modification[size_t(list)]) {
            w.unsignedGolomb(uint32_t(command.idc));
            w.unsignedGolomb(uint32_t(command.value));
        }
        // Code 3 ends the modification commands of this list.
        w.unsignedGolomb(3);
    }
    const bool weights =
        (p.weightedPred && h.sliceType == 0) || (p.weightedBipredIdc == 1 && h.isB());
    if (weights) {
        w.unsignedGolomb(6);  // luma_log2_weight_denom
        w.unsignedGolomb(6);  // chroma_log2_weight_denom
        for (int list = 0; list < lists; ++list)
            for (int i = 0; i < h.numRefIdxActive[size_t(list)]; ++i) {
                w.bits(1, 1);  // luma_weight_flag
                // Each reference gets a luma weight of 64 and an offset of -2, then chroma weights
                // and offsets of -1, 0, 1 and 2.
                w.signedGolomb(64);
                w.signedGolomb(-2);
                w.bits(1, 1);  // chroma_weight_flag
                for (int j = 0; j < 4; ++j) w.signedGolomb(j - 1);
            }
    }
    // Reference-marking syntax is present only for reference pictures.
    if (h.nalRefIdc != 0) {
        if (h.idr) {
            w.bits(h.noOutputOfPriorPics, 1);
            w.bits(h.longTermReference, 1);
        } else {
            w.bits(h.adaptiveMarking, 1);
            for (const H264Mmco& op : h.mmco) {
                w.unsignedGolomb(uint32_t(op.operation));
                // Each MMCO operation carries only its own operands: 1 and 3 a picture-number
                // difference, 2 a long-term number, 3 and 6 a long-term index, and 4 a maximum
                // index.
                if (op.operation == 1 || op.operation == 3)
                    w.unsignedGolomb(uint32_t(op.differenceOfPicNumsMinus1));
                if (op.operation == 2) w.unsignedGolomb(uint32_t(op.longTermPicNum));
                if (op.operation == 3 || op.operation == 6)
                    w.unsignedGolomb(uint32_t(op.longTermFrameIdx));
                if (op.operation == 4) w.unsignedGolomb(uint32_t(op.maxLongTermFrameIdxPlus1));
            }
            // With adaptive marking, operation 0 closes the list.
            if (h.adaptiveMarking) w.unsignedGolomb(0);
        }
    }
    // cabac_init_idc exists only for CABAC slices that are not intra.
    if (p.cabac && !h.isIntra()) w.unsignedGolomb(1);  // cabac_init_idc
    w.signedGolomb(-3);                                // slice_qp_delta
    w.unsignedGolomb(0);                               // disable_deblocking_filter_idc
    w.signedGolomb(1);                                 // slice_alpha_c0_offset_div2
    w.signedGolomb(-1);                                // slice_beta_offset_div2
    // A CABAC slice's data must start on a byte boundary, so the header is padded with one bits.
    if (p.cabac) w.alignWithOnes();
    // The data bytes are written unchanged after the header, and escaping happens only once, in
    // Unit.
    for (char byte : data) w.bits(uint8_t(byte), 8);
    w.trailingBits();
    return Unit(h.nalRefIdc, h.idr ? 5 : 1, w);
}

H264SliceHeader H264Slice(int sliceType, int nalRefIdc, int frameNum, int pocLsb) {
    H264SliceHeader h;
    h.sliceType = sliceType;
    h.nalRefIdc = nalRefIdc;
    h.frameNum = frameNum;
    h.pocLsb = pocLsb;
    // The default active counts follow the type: I (2) gets none, P (0) gets one in list 0, and B
    // (1) gets one in each list.
    h.numRefIdxActive = {{sliceType == 2 ? 0 : 1, sliceType == 1 ? 1 : 0}};
    return h;
}
