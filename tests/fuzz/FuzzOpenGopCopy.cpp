// The copy that starts at an H.264 open group's I picture, fed a sequence
// of pictures the bytes describe: slice headers written from the bytes'
// choices (so that the sequence mostly holds together and reaches deep),
// or the bytes themselves as a slice. The reading, the rewriting and the
// bookkeeping of references must stay within bounds, and what they write
// must read back as they meant it.

#include <algorithm>

#include "FuzzCheck.h"
#include "encoder/smartcut/BitIo.h"
#include "encoder/smartcut/H264OpenGop.h"
#include "support/H264Units.h"

namespace {

// Hands out the fuzz bytes in order as decisions. Once they run out, byte() gives 0, so in(low,
// high) gives low and one() gives false. This lets every run finish its picture loop and always
// yields a valid value.
class Choices final {
public:
    Choices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    int byte() { return at_ < size_ ? data_[at_++] : 0; }
    // Inclusive range; high must be at least low. For example, in(4, 16) with byte 200 gives 4 +
    // 200 % 13 = 9, and in(-4, 4) with byte 0 gives -4.
    int in(int low, int high) { return low + byte() % (high - low + 1); }
    bool one() { return byte() & 1; }
    QByteArray bytes(int count) {
        // The count is clamped to the bytes left, so at_ never passes size_. Near the end a call
        // gets a shorter slice, or an empty one.
        const int n = int(std::min<size_t>(size_t(count), size_ - std::min(at_, size_)));
        const QByteArray out(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += size_t(n);
        return out;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

const uint8_t* Bytes(const QByteArray& data) {
    return reinterpret_cast<const uint8_t*>(data.constData());
}

std::vector<H264ListCommand> Commands(Choices* c, int count) {
    std::vector<H264ListCommand> commands;
    // Each command has an idc from 0 to 2 and a value from 0 to 7.
    for (int i = 0; i < count; ++i) commands.push_back({c->in(0, 2), c->in(0, 7)});
    return commands;
}

std::vector<H264Mmco> Operations(Choices* c, int count) {
    std::vector<H264Mmco> ops;
    for (int i = 0; i < count; ++i) {
        const int kind = c->in(0, 63);
        H264Mmco op;
        // A kind of 0 to 59 gives operation 1. A kind of 60 to 63 gives kind - 58, so 62 gives
        // operation 4.
        op.operation = kind < 60 ? 1 : kind - 58;  // mostly 1; 2 to 5 now and then
        op.differenceOfPicNumsMinus1 = c->in(0, 5);
        op.longTermPicNum = c->in(0, 3);
        op.longTermFrameIdx = c->in(0, 3);
        op.maxLongTermFrameIdxPlus1 = c->in(0, 4);
        ops.push_back(op);
    }
    return ops;
}

// Compares the header fields a read or a rewrite must keep. idrPicId counts only for IDR slices.
// The mmco lists are flattened in order, so their count and their order both matter.
bool SameFields(const H264SliceHeader& a, const H264SliceHeader& b) {
    const auto commands = [](const std::vector<H264ListCommand>& list) {
        std::vector<int> values;
        for (const H264ListCommand& command : list)
            values.insert(values.end(), {command.idc, command.value});
        return values;
    };
    const auto marking = [](const H264SliceHeader& h) {
        std::vector<int> values{h.adaptiveMarking, h.noOutputOfPriorPics, h.longTermReference};
        for (const H264Mmco& op : h.mmco)
            values.insert(values.end(),
                          {op.operation, op.differenceOfPicNumsMinus1, op.longTermPicNum,
                           op.longTermFrameIdx, op.maxLongTermFrameIdxPlus1});
        return values;
    };
    return a.nalRefIdc == b.nalRefIdc && a.idr == b.idr && a.sliceType == b.sliceType &&
           a.ppsId == b.ppsId && a.frameNum == b.frameNum && (!a.idr || a.idrPicId == b.idrPicId) &&
           a.pocLsb == b.pocLsb && a.deltaPocBottom == b.deltaPocBottom &&
           a.numRefIdxActive == b.numRefIdxActive && a.modified == b.modified &&
           commands(a.modification[0]) == commands(b.modification[0]) &&
           commands(a.modification[1]) == commands(b.modification[1]) && marking(a) == marking(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), int(size));
    Choices c(data, size);
    H264SpsShape sps;
    sps.log2MaxFrameNum = c.in(4, 16);
    // The POC type is 2 for one byte value in four and 0 otherwise.
    sps.pocType = c.in(0, 3) == 3 ? 2 : 0;
    sps.log2MaxPocLsb = c.in(4, 16);
    sps.maxNumRefFrames = c.in(1, 16);
    // Field coding is chosen only when the byte is a multiple of 8.
    sps.frameMbsOnly = c.in(0, 7) != 0;
    H264PpsShape pps;
    pps.cabac = c.one();
    // A bottom-field POC delta is only possible when the stream is not frame-only.
    pps.bottomFieldPicOrderInFramePresent = !sps.frameMbsOnly && c.one();
    pps.numRefIdxDefault = {{c.in(1, 4), c.in(1, 2)}};
    pps.weightedPred = c.in(0, 3) == 0;
    pps.weightedBipredIdc = c.in(0, 5) == 0 ? 1 : 0;
    // The generator's own SPS and PPS units must be accepted, or nothing after them means
    // anything.
    StreamFormat format{VideoCodec::H264, 4, {H264SpsUnit(sps), H264PpsUnit(pps)}};
    H264ParameterSets sets;
    for (const QByteArray& set : format.parameterSets)
        FUZZ_CHECK(sets.add(Bytes(set), int(set.size())), input);

    const int maxFrameNum = 1 << sps.log2MaxFrameNum;
    const int maxPocLsb = 1 << sps.log2MaxPocLsb;
    int previousReference = c.in(0, maxFrameNum - 1);
    // The clear low bit keeps the starting POC even; each step below adds an even amount.
    int poc = c.in(0, maxPocLsb - 1) & ~1;
    H264OpenGopCopy copy;
    for (int picture = 0; !c.done() && picture < 40; ++picture) {
        const int control = c.byte();
        const int kind = picture == 0 ? 3 : control % 4;  // P, B, reference B, I
        H264SliceHeader h;
        h.sliceType = kind == 0 ? 0 : kind == 3 ? 2 : 1;
        // Only kind 1, the plain B picture, is non-reference with nal_ref_idc 0.
        h.nalRefIdc = kind == 1 ? 0 : c.in(1, 3);
        h.idr = kind == 3 && picture > 0 && (control & 0x40);
        // Counted from the last reference picture, and now and then not.
        if (c.in(0, 63) == 0) previousReference = c.in(0, maxFrameNum - 1);
        // With log2MaxFrameNum 4, maxFrameNum is 16, and a previous reference of 15 gives
        // frame_num 0.
        h.frameNum = h.idr          ? 0
                     : picture == 0 ? previousReference
                                    : (previousReference + 1) % maxFrameNum;
        if (h.nalRefIdc != 0) previousReference = h.frameNum;
        poc += 2 * c.in(-4, 4);
        // This wraps negative counts too. With poc -6 and maxPocLsb 16, (-6 % 16) + 16 gives 10.
        h.pocLsb = ((poc % maxPocLsb) + maxPocLsb) % maxPocLsb;
        h.deltaPocBottom = pps.bottomFieldPicOrderInFramePresent ? c.in(-1, 1) : 0;
        h.idrPicId = c.in(0, 3);
        if (!h.isIntra()) {
            // A P slice has no list 1, so its count stays 0 and only list 0 may be modified.
            h.numRefIdxActive = {{c.in(1, 4), h.isB() ? c.in(1, 3) : 0}};
            for (size_t list = 0; list < (h.isB() ? 2u : 1u); ++list) {
                h.modified[list] = c.in(0, 3) == 0;
                if (h.modified[list]) h.modification[list] = Commands(&c, c.in(0, 3));
            }
        }
        // Marking commands go only on reference pictures that are not IDR.
        if (h.nalRefIdc != 0 && !h.idr) {
            h.adaptiveMarking = c.in(0, 3) == 0;
            if (h.adaptiveMarking) h.mmco = Operations(&c, c.in(0, 2));
        }
        // A picture is raw only when bit 7 of control is set and a further one-in-four choice
        // agrees.
        const bool raw = (control & 0x80) && c.in(0, 3) == 0;
        QList<QByteArray> units;
        const int slices = c.in(0, 3) == 0 ? 2 : 1;
        for (int slice = 0; slice < slices; ++slice) {
            // The generated slice still uses up its choices even when a raw slice replaces it.
            // This keeps the bytes that follow in step.
            QByteArray nal = H264SliceUnit(sps, pps, h, c.bytes(c.in(0, 8)));
            if (raw) nal = char(h.idr ? 0x65 : 0x41) + c.bytes(c.in(0, 24));
            units << nal;
        }
        // Picture 0 is always copied; each later one is copied three times in four.
        const bool copied = picture == 0 || c.in(0, 3) != 0;
        // Length fields are four bytes wide, matching format.lengthSize.
        const QByteArray packet = PrefixedUnits(units, 4);

        // Every slice read back from its own bytes; a rewrite with nothing
        // changed gives the slice again, or at least the same fields.
        for (const QByteArray& nal : units) {
            H264SliceHeader read;
            if (!ReadSliceHeader(sets, Bytes(nal), int(nal.size()), &read)) continue;
            // The read header is passed as both the old and the new header, so nothing should
            // change.
            const QByteArray again = RewriteSlice(sets, Bytes(nal), int(nal.size()), read, read);
            // Generated slices must come back byte for byte. A raw slice need only keep its
            // fields.
            if (!raw) FUZZ_CHECK(again == nal, input);
            if (again.isEmpty()) continue;
            H264SliceHeader reread;
            FUZZ_CHECK(ReadSliceHeader(sets, Bytes(again), int(again.size()), &reread), input);
            FUZZ_CHECK(SameFields(reread, read), input);
        }

        H264Picture read;
        // ReadPicture works on a copy, so the sets given to take and RewritePicture stay as
        // generated.
        H264ParameterSets readSets = sets;
        if (!ReadPicture(format, &readSets, Bytes(packet), int(packet.size()), &read)) {
            // Only a raw slice may make a picture unreadable; the sequence then ends there.
            FUZZ_CHECK(raw, input);
            break;
        }
        std::vector<H264SliceHeader> changed;
        QString reason;
        // A refusal must say why, and it ends the sequence.
        if (!copy.take(sets, read, copied, &changed, &reason)) {
            FUZZ_CHECK(!reason.isEmpty(), input);
            break;
        }
        // A picture that is not copied must leave no header changes behind.
        if (!copied) {
            FUZZ_CHECK(changed.empty(), input);
            continue;
        }
        FUZZ_CHECK(changed.size() == read.slices.size(), input);
        if (picture == 0)
            for (const H264SliceHeader& slice : changed)
                // The IDR frame's lower field is picture 0.
                FUZZ_CHECK(slice.idr && slice.frameNum == 0 &&
                               std::min(slice.pocLsb, slice.pocLsb + slice.deltaPocBottom) == 0,
                           input);
        // The rewritten picture reads back with the headers the copy chose.
        // (A raw slice whose header runs past its stop bit is read, yet
        // cannot be written.)
        const QByteArray rewritten =
            RewritePicture(format, 4, sets, Bytes(packet), int(packet.size()), changed);
        // Only a raw picture may fail to be rewritten.
        FUZZ_CHECK(!rewritten.isEmpty() || raw, input);
        if (rewritten.isEmpty()) break;
        H264Picture back;
        FUZZ_CHECK(ReadPicture(format, &readSets, Bytes(rewritten), int(rewritten.size()), &back),
                   input);
        FUZZ_CHECK(back.slices.size() == changed.size(), input);
        for (size_t i = 0; i < changed.size(); ++i)
            FUZZ_CHECK(SameFields(back.slices[i], changed[i]), input);
    }
    return 0;
}
