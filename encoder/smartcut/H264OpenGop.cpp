#include "encoder/smartcut/H264OpenGop.h"

#include <algorithm>
#include <optional>

namespace {

// Ways the pictures before the I picture may have filled the decoder's
// memory, each followed on its own; beyond this many, the copy gives up.
const size_t kMostWorlds = 512;

// A reference picture, in the source and in the copy.
struct Ref final {
    int id = 0;           // the picture's place in decoding order from the I picture
    int frameNum = 0;     // the source's frame_num
    int64_t poc = 0;      // the source's picture order, from the I picture's
    // A picture with usable false still fills a place in the source's memory, so it counts against
    // max_num_ref_frames in mark, but lists name it only by a LeftOut code.
    bool usable = true;   // copied: neither a leading picture nor from before the I picture
    // Only copied reference pictures advance it, so it counts up from 0 at the IDR picture, modulo
    // maxFrameNum.
    int outFrameNum = 0;  // in the copy
};

// A list entry: a picture the copy has (its id, 0 or more), or one it may
// not be used for: an unseen picture from before the I picture, no picture
// at all, or a picture known by its PicNum that the copy leaves out.
const int kUnseen = -1;
const int kNoPicture = -2;
// Each code is -3 or less, so it never collides with kUnseen, kNoPicture or an id, and two
// left-out pictures compare equal only when their PicNums agree modulo maxPicNum; e.g. picNum -2
// with maxPicNum 16 gives 14 and the code -17.
int LeftOut(int64_t picNum, int maxPicNum) {
    return -3 - int((picNum % maxPicNum + maxPicNum) % maxPicNum);
}

// One way the source's memory of references may be, given what came
// before the I picture: the pictures seen since, and how many unseen ones
// are still there (older than all of them).
struct World final {
    // In the order mark pushes them, which is decoding order.
    std::vector<Ref> refs;
    int unseen = 0;
};

// The short-term PicNum of a frame: a frame_num above the current one must come from before the
// last wrap, so maxFrameNum is taken off; e.g. with maxFrameNum 16 and current 2, frame_num 14
// gives -2 while 1 stays 1.
int64_t Wrapped(int frameNum, int current, int maxFrameNum) {
    return frameNum > current ? int64_t(frameNum) - maxFrameNum : frameNum;
}

// A decoder's initial reference list for a P or B slice, from short-term
// frames given with their frame number and picture order; unseen pictures
// (older and earlier than all) are kUnseen at the end of the past ones.
struct ListPicture final {
    int id = 0;
    int64_t picNum = 0;
    int64_t poc = 0;
};

// For P, a larger PicNum is more recent, so the descending sort puts the newest first. For B,
// pictures shown before the current one go newest first and later ones go nearest first; list 0 is
// past then future, and list 1 is future then past. In both cases the unseen pictures go at the
// end of the past part, being older and earlier than every seen one.
std::vector<int> InitialList(std::vector<ListPicture> pictures, int unseen, bool b, int list,
                             int64_t currentPoc) {
    std::vector<int> out;
    if (!b) {
        std::sort(pictures.begin(), pictures.end(),
                  [](const ListPicture& x, const ListPicture& y) { return x.picNum > y.picNum; });
        for (const ListPicture& p : pictures) out.push_back(p.id);
        out.insert(out.end(), size_t(unseen), kUnseen);
        return out;
    }
    std::vector<ListPicture> before, after;
    for (const ListPicture& p : pictures) (p.poc < currentPoc ? before : after).push_back(p);
    std::sort(before.begin(), before.end(),
              [](const ListPicture& x, const ListPicture& y) { return x.poc > y.poc; });
    std::sort(after.begin(), after.end(),
              [](const ListPicture& x, const ListPicture& y) { return x.poc < y.poc; });
    std::vector<int> past, future;
    for (const ListPicture& p : before) past.push_back(p.id);
    past.insert(past.end(), size_t(unseen), kUnseen);
    for (const ListPicture& p : after) future.push_back(p.id);
    const std::vector<int>& first = list == 0 ? past : future;
    const std::vector<int>& second = list == 0 ? future : past;
    out = first;
    out.insert(out.end(), second.begin(), second.end());
    return out;
}

// The list a slice starts from: B's list 1 is not list 0 over again.
std::vector<int> StartingList(const std::vector<ListPicture>& pictures, int unseen, bool b,
                              int list, int64_t currentPoc, int size) {
    std::vector<int> initial = InitialList(pictures, unseen, b, list, currentPoc);
    // The comparison uses the uncut lists, before resize trims them to size.
    if (b && list == 1 && initial.size() > 1 &&
        initial == InitialList(pictures, unseen, true, 0, currentPoc))
        std::swap(initial[0], initial[1]);
    // Cut or padded to num_ref_idx_active; padding with kNoPicture marks indices the starting list
    // leaves empty.
    initial.resize(size_t(size), kNoPicture);
    return initial;
}

struct Named final {
    // An id or LeftOut code, or kNoPicture when nothing is named.
    int entry = kNoPicture;
    bool unseen = false;  // one of the unseen pictures, any of them
};

// Applies a slice's list modification to its starting list as a decoder
// does (one entry longer while it works); pictureOf names the picture of a
// PicNum, or none. Every outcome the unseen pictures allow is returned;
// none when a command names no picture.
template <typename F>
std::vector<std::vector<int>> Modified(std::vector<int> list, int size,
                                       const std::vector<H264ListCommand>& commands,
                                       int64_t currentPicNum, int maxPicNum, F pictureOf) {
    // The extra place at index size is where entries shift to while a picture is inserted; it is
    // dropped at the end.
    list.resize(size_t(size) + 1, kNoPicture);
    std::vector<std::vector<int>> outcomes{list};
    int64_t predicted = currentPicNum;
    int index = 0;
    for (const H264ListCommand& command : commands) {
        // Only short-term commands (idc 0 subtracts, 1 adds) are followed; a long-term command, or
        // more commands than list entries, gives no outcome.
        if (command.idc > 1 || index >= size) return {};
        const int64_t step = int64_t(command.value) + 1;
        // picNumNoWrap as a decoder derives it: e.g. predicted 1, value 2 and idc 0 give 1-3 = -2,
        // which is raised by maxPicNum 16 to 14. A value still out of range after one wrap is
        // rejected.
        int64_t noWrap = command.idc == 0 ? predicted - step : predicted + step;
        if (noWrap < 0) noWrap += maxPicNum;
        if (noWrap >= maxPicNum) noWrap -= maxPicNum;
        if (noWrap < 0 || noWrap >= maxPicNum) return {};
        predicted = noWrap;
        // Back to a PicNum: with current 1, the 14 above becomes -2.
        const int64_t picNum = noWrap > currentPicNum ? noWrap - maxPicNum : noWrap;
        const std::optional<Named> named = pictureOf(picNum);
        if (!named) return {};
        std::vector<std::vector<int>> next;
        const auto keep = [&](const std::vector<int>& one) {
            if (std::find(next.begin(), next.end(), one) == next.end()) next.push_back(one);
        };
        for (std::vector<int> one : outcomes) {
            // Shift the entries from index one place right, put the named entry at index, then
            // compact the rest, dropping any later entry equal to it, as a decoder removes the
            // picture's other place.
            for (size_t c = size_t(size); c > size_t(index); --c) one[c] = one[c - 1];
            one[size_t(index)] = named->entry;
            size_t kept = size_t(index) + 1;
            for (size_t c = kept; c <= size_t(size); ++c)
                if (one[c] != named->entry) one[kept++] = one[c];
            keep(one);
            // An unseen picture may also be one of the unseen entries.
            for (size_t c = size_t(index) + 1; named->unseen && c <= size_t(size); ++c) {
                if (one[c] != kUnseen) continue;
                std::vector<int> other = one;
                other.erase(other.begin() + long(c));
                other.push_back(one.back());
                keep(other);
            }
        }
        outcomes = next;
        // Too many outcomes returns none, just as a missing picture does.
        if (outcomes.size() > kMostWorlds) return {};
        ++index;
    }
    for (std::vector<int>& one : outcomes) one.resize(size_t(size));
    return outcomes;
}

// What a decoder carries from picture to picture to count picture order: prevMsb and prevLsb for
// type 0, and frameNumOffset and prevFrameNum for the other type handled here.
struct PocState final {
    int64_t prevMsb = 0;
    int prevLsb = 0;
    int64_t frameNumOffset = 0;
    int prevFrameNum = 0;
};

// The picture order of a frame (the lower of its fields').
int64_t PictureOrder(const H264Sps& sps, const H264SliceHeader& h, PocState* state) {
    if (sps.pocType == 0) {
        const int64_t max = int64_t(1) << sps.log2MaxPocLsb;
        int64_t msb = state->prevMsb;
        // E.g. max 256, prevLsb 250, pocLsb 4: the drop of 246 is at least half of max, so the lsb
        // wrapped, msb grows by 256 and top is 260.
        if (h.pocLsb < state->prevLsb && state->prevLsb - h.pocLsb >= max / 2)
            msb += max;
        else if (h.pocLsb > state->prevLsb && h.pocLsb - state->prevLsb > max / 2)
            msb -= max;
        // Only reference pictures become the base for the pictures after them.
        if (h.nalRefIdc != 0) {
            state->prevMsb = msb;
            state->prevLsb = h.pocLsb;
        }
        const int64_t top = msb + h.pocLsb;
        // deltaPocBottom may be negative, so the bottom field can come first.
        return std::min(top, top + h.deltaPocBottom);
    }
    // Picture order type 2 (start rejects type 1): frameNumOffset grows by maxFrameNum each time
    // frame_num falls; e.g. maxFrameNum 16, previous 15 and now 0 give offset 16 and order 32, or
    // 31 for a non-reference picture.
    const int64_t maxFrameNum = int64_t(1) << sps.log2MaxFrameNum;
    if (state->prevFrameNum > h.frameNum) state->frameNumOffset += maxFrameNum;
    state->prevFrameNum = h.frameNum;
    const int64_t order = 2 * (state->frameNumOffset + h.frameNum);
    return h.nalRefIdc == 0 ? order - 1 : order;
}

// The slices of one picture must agree on everything that State reads from the first slice:
// reference flag, IDR flag, frame_num, picture order, PPS and marking, where marking compares the
// adaptive flag and each MMCO's fields in order.
bool SamePictureFields(const H264SliceHeader& a, const H264SliceHeader& b) {
    const auto marking = [](const H264SliceHeader& h) {
        std::vector<int> values{h.adaptiveMarking};
        for (const H264Mmco& op : h.mmco)
            values.insert(values.end(),
                          {op.operation, op.differenceOfPicNumsMinus1, op.longTermPicNum,
                           op.longTermFrameIdx, op.maxLongTermFrameIdxPlus1});
        return values;
    };
    return a.nalRefIdc == b.nalRefIdc && a.idr == b.idr && a.frameNum == b.frameNum &&
           a.pocLsb == b.pocLsb && a.deltaPocBottom == b.deltaPocBottom && a.ppsId == b.ppsId &&
           marking(a) == marking(b);
}

}  // namespace

struct H264OpenGopCopy::State final {
    // The first picture's SPS. Later pictures must keep its id until an IDR picture.
    H264Sps sps;
    int spsId = 0;
    // 16 until start sets it from log2MaxFrameNum.
    int maxFrameNum = 16;
    // Also the id given to the next picture's Ref.
    int pictures = 0;          // taken so far
    bool passThrough = false;  // an IDR picture came: from there on nothing changes
    int64_t pocShift = 0;      // the source's picture order less the copy's
    int idrPocLsb = 0;
    int firstFrameNum = 0;
    // Lets next check that frame_num rises by exactly one after each reference picture.
    int srcPrevRefFrameNum = 0;
    int outPrevRefFrameNum = 0;
    PocState srcPoc, outPoc;
    // After start succeeds this is never empty: mark fails rather than leave no world.
    std::vector<World> worlds;
    std::vector<Ref> outRefs;  // the copy's references, as its decoder keeps them

    bool start(const H264Picture& picture, std::vector<H264SliceHeader>* changed, QString* reason);
    bool next(const H264Picture& picture, bool copied, std::vector<H264SliceHeader>* changed,
              QString* reason);
    bool lists(const H264SliceHeader& h, int64_t srcPocNow, int64_t outPocNow, int outFrameNum,
               H264SliceHeader* out, QString* reason) const;
    bool mark(const H264SliceHeader& h, const Ref& current, bool copied, H264SliceHeader* out,
              QString* reason);
    std::optional<Named> sourcePicture(const World& world, int64_t picNum, int current) const;
    bool sourceList(const H264SliceHeader& h, int list, int64_t pocNow, std::vector<int>* required,
                    QString* reason) const;
    // A picture from before the I picture, which are all older than it.
    bool isUnseen(const World& world, int64_t picNum, int current) const {
        return world.unseen > 0 && picNum < Wrapped(firstFrameNum, current, maxFrameNum);
    }
    int64_t outPicNum(const Ref& ref, int currentOut) const {
        return Wrapped(ref.outFrameNum, currentOut, maxFrameNum);
    }
};

std::optional<Named> H264OpenGopCopy::State::sourcePicture(const World& world, int64_t picNum,
                                                           int current) const {
    for (const Ref& ref : world.refs)
        if (Wrapped(ref.frameNum, current, maxFrameNum) == picNum)
            return Named{ref.usable ? ref.id : LeftOut(picNum, maxFrameNum), false};
    if (isUnseen(world, picNum, current)) return Named{LeftOut(picNum, maxFrameNum), true};
    return std::nullopt;
}

// What the source's list holds at each index: a picture the copy has, or
// kNoPicture where every world says the slice may use none there.
bool H264OpenGopCopy::State::sourceList(const H264SliceHeader& h, int list, int64_t pocNow,
                                        std::vector<int>* required, QString* reason) const {
    const int size = h.numRefIdxActive[size_t(list)];
    std::vector<std::vector<int>> outcomes;
    // Every world, and within it every way the unseen pictures may be matched, gives an outcome;
    // all outcomes are pooled.
    for (const World& world : worlds) {
        std::vector<ListPicture> pictures;
        for (const Ref& ref : world.refs) {
            const int64_t picNum = Wrapped(ref.frameNum, h.frameNum, maxFrameNum);
            pictures.push_back(
                {ref.usable ? ref.id : LeftOut(picNum, maxFrameNum), picNum, ref.poc});
        }
        const auto named =
            Modified(StartingList(pictures, world.unseen, h.isB(), list, pocNow, size), size,
                     h.modified[size_t(list)] ? h.modification[size_t(list)]
                                              : std::vector<H264ListCommand>{},
                     h.frameNum, maxFrameNum,
                     [&](int64_t picNum) { return sourcePicture(world, picNum, h.frameNum); });
        if (named.empty()) {
            *reason = QStringLiteral("a reference list names a picture that is not there");
            return false;
        }
        outcomes.insert(outcomes.end(), named.begin(), named.end());
        if (outcomes.size() > kMostWorlds) {
            *reason = QStringLiteral("the references before the copy are too uncertain");
            return false;
        }
    }
    required->assign(size_t(size), kNoPicture);
    // If any outcome holds a copied picture at an index, every outcome must hold that same one,
    // since the copy can give only one. E.g. outcomes [3,5] and [3,-17] fix index 0 to 3 but fail
    // at index 1. Where all outcomes are negative, kNoPicture is kept.
    for (size_t i = 0; i < size_t(size); ++i) {
        bool usable = false, unusable = false;
        for (const std::vector<int>& outcome : outcomes) {
            (outcome[i] >= 0 ? usable : unusable) = true;
            if (outcome[i] >= 0) (*required)[i] = outcome[i];
        }
        for (const std::vector<int>& outcome : outcomes)
            if (usable && (unusable || outcome[i] != (*required)[i])) {
                *reason = QStringLiteral("a reference list depends on pictures before the copy");
                return false;
            }
    }
    return true;
}

// For each list the slice has, finds what the source's decoder puts at each index and makes the
// copy's decoder put the same. If the copy's own starting list already agrees wherever a picture
// is required, no modification is sent; otherwise there is one subtracting command for each index
// up to the last required one.
bool H264OpenGopCopy::State::lists(const H264SliceHeader& h, int64_t srcPocNow, int64_t outPocNow,
                                   int outFrameNum, H264SliceHeader* out, QString* reason) const {
    for (int list = 0; list < (h.isB() ? 2 : 1); ++list) {
        const int size = h.numRefIdxActive[size_t(list)];
        std::vector<int> required;
        if (!sourceList(h, list, srcPocNow, &required, reason)) return false;
        // The copy's own list, as its decoder builds it.
        std::vector<ListPicture> mine;
        for (const Ref& ref : outRefs)
            mine.push_back({ref.id, outPicNum(ref, outFrameNum), ref.poc - pocShift});
        // No unseen pictures here, since the copy starts at an IDR picture.
        const std::vector<int> initial = StartingList(mine, 0, h.isB(), list, outPocNow, size);
        bool same = true;
        int last = -1;
        for (int i = 0; i < size; ++i) {
            if (required[size_t(i)] < 0) continue;
            last = i;
            same = same && initial[size_t(i)] == required[size_t(i)];
        }
        out->modified[size_t(list)] = !same;
        out->modification[size_t(list)].clear();
        if (same) continue;
        // Named one by one. Where no picture may be used, the first one
        // named goes again (or, first of all, one named nowhere), so that
        // each picture's first place stays where the source had it.
        int64_t predicted = outFrameNum;
        std::vector<int> named;
        for (int i = 0; i <= last; ++i) {
            int id = required[size_t(i)];
            if (id < 0 && i > 0) id = named.front();
            // If the copy holds no picture outside required, id stays negative and the lookup
            // below fails.
            for (const Ref& ref : outRefs)
                if (id < 0 && std::find(required.begin(), required.end(), ref.id) == required.end())
                    id = ref.id;
            const auto ref = std::find_if(outRefs.begin(), outRefs.end(),
                                          [&](const Ref& r) { return r.id == id; });
            if (ref == outRefs.end()) {
                *reason = QStringLiteral("a reference list needs a picture the copy lacks");
                return false;
            }
            const int64_t picNum = outPicNum(*ref, outFrameNum);
            // The difference is kept between 1 and maxFrameNum: e.g. with predicted 4 and PicNum 2
            // it is 2, giving {0, 1}; then with predicted 2 and PicNum 3 it is -1 + 16 = 15, which
            // a decoder turns back into 2 - 15 + 16 = 3.
            int64_t difference = (predicted - picNum) % maxFrameNum;
            if (difference <= 0) difference += maxFrameNum;
            out->modification[size_t(list)].push_back({0, int(difference - 1)});
            named.push_back(id);
            // A decoder predicts from picNumNoWrap: e.g. out frame_num 15 with the current picture
            // at 1 has PicNum -1, so the next prediction is 15.
            predicted = picNum < 0 ? picNum + maxFrameNum : picNum;
        }
    }
    return true;
}

bool H264OpenGopCopy::State::mark(const H264SliceHeader& h, const Ref& current, bool copied,
                                  H264SliceHeader* out, QString* reason) {
    const int maxRefs = std::max(sps.maxNumRefFrames, 1);
    std::vector<H264Mmco> kept;
    std::vector<World> survivors;
    std::vector<int> removedIds;  // the copied pictures the source lets go of
    for (World world : worlds) {
        bool holds = true;
        if (h.adaptiveMarking) {
            for (const H264Mmco& op : h.mmco) {
                if (op.operation == 4) continue;  // no long-term pictures to limit
                if (op.operation != 1) {
                    *reason = QStringLiteral("the source uses long-term references");
                    return false;
                }
                // picNumX = CurrPicNum - (difference_of_pic_nums_minus1 + 1); e.g. frame_num 5 and
                // 0 give 4.
                const int64_t picNum = int64_t(h.frameNum) - op.differenceOfPicNumsMinus1 - 1;
                const auto found =
                    std::find_if(world.refs.begin(), world.refs.end(), [&](const Ref& ref) {
                        return Wrapped(ref.frameNum, h.frameNum, maxFrameNum) == picNum;
                    });
                if (found != world.refs.end()) {
                    if (found->usable) removedIds.push_back(found->id);
                    world.refs.erase(found);
                } else if (isUnseen(world, picNum, h.frameNum)) {
                    --world.unseen;
                } else {
                    // This world does not hold the picture, so it cannot be the source's.
                    holds = false;
                }
            }
        } else if (int(world.refs.size()) + world.unseen >= maxRefs) {
            if (world.unseen > 0) {
                --world.unseen;
            } else {
                const auto oldest = std::min_element(
                    world.refs.begin(), world.refs.end(), [&](const Ref& x, const Ref& y) {
                        return Wrapped(x.frameNum, h.frameNum, maxFrameNum) <
                               Wrapped(y.frameNum, h.frameNum, maxFrameNum);
                    });
                if (oldest != world.refs.end()) world.refs.erase(oldest);
            }
        }
        // The source's decoder keeps the current picture whether or not the copy does.
        world.refs.push_back(current);
        // A world that had to release a picture it lacks, or that now holds more than
        // max_num_ref_frames, is dropped.
        if (holds && int(world.refs.size()) + world.unseen <= maxRefs) survivors.push_back(world);
    }
    if (survivors.empty()) {
        *reason = QStringLiteral("the source's reference marking does not add up");
        return false;
    }
    worlds = std::move(survivors);
    if (!copied) return true;
    // The copy lets go of the same copied pictures.
    std::sort(removedIds.begin(), removedIds.end());
    removedIds.erase(std::unique(removedIds.begin(), removedIds.end()), removedIds.end());
    for (int id : removedIds) {
        const auto found = std::find_if(outRefs.begin(), outRefs.end(),
                                        [&](const Ref& ref) { return ref.id == id; });
        if (found == outRefs.end()) continue;
        H264Mmco op;
        op.operation = 1;
        // E.g. current out frame_num 5 and a picture at 3 give 1; with current 1 and a picture at
        // 14 (PicNum -2), maxFrameNum 16, it gives 2.
        op.differenceOfPicNumsMinus1 =
            int(int64_t(current.outFrameNum) - outPicNum(*found, current.outFrameNum) - 1);
        kept.push_back(op);
        outRefs.erase(found);
    }
    out->adaptiveMarking = h.adaptiveMarking;
    out->mmco = kept;
    // The copy's own sliding window.
    if (!h.adaptiveMarking && int(outRefs.size()) >= maxRefs) {
        const auto oldest =
            std::min_element(outRefs.begin(), outRefs.end(), [&](const Ref& x, const Ref& y) {
                return outPicNum(x, current.outFrameNum) < outPicNum(y, current.outFrameNum);
            });
        outRefs.erase(oldest);
    }
    outRefs.push_back(current);
    if (int(outRefs.size()) > maxRefs) {
        *reason = QStringLiteral("the copy would hold more references than allowed");
        return false;
    }
    return true;
}

bool H264OpenGopCopy::State::start(const H264Picture& picture,
                                   std::vector<H264SliceHeader>* changed, QString* reason) {
    const H264SliceHeader& h = picture.slices.front();
    for (const H264SliceHeader& slice : picture.slices)
        if (!slice.isIntra()) {
            *reason = QStringLiteral("the key frame is not an I picture");
            return false;
        }
    // An IDR frame's lower field has picture order 0.
    idrPocLsb = std::max(0, -h.deltaPocBottom);
    if (h.idr || h.nalRefIdc == 0 || idrPocLsb >= (1 << sps.log2MaxPocLsb) / 2) {
        *reason = QStringLiteral("the key frame cannot become an IDR picture");
        return false;
    }
    if (sps.pocType == 1) {
        *reason = QStringLiteral("the source counts picture order in cycles");
        return false;
    }
    maxFrameNum = 1 << sps.log2MaxFrameNum;
    firstFrameNum = h.frameNum;
    srcPrevRefFrameNum = h.frameNum;
    outPrevRefFrameNum = 0;
    srcPoc = PocState{0, h.pocLsb, 0, h.frameNum};
    // What a decoder holds after the IDR picture: MSB 0, lsb idrPocLsb and frame_num 0.
    outPoc = PocState{0, idrPocLsb, 0, 0};
    const int64_t firstPoc =
        sps.pocType == 0 ? h.pocLsb + std::min(0, h.deltaPocBottom) : 2 * int64_t(h.frameNum);
    pocShift = sps.pocType == 0 ? int64_t(h.pocLsb) - idrPocLsb : firstPoc;
    const Ref first{0, h.frameNum, firstPoc, true, 0};
    // Before the I picture the source may have held up to every reference
    // it may hold; each count is a world of its own until shown otherwise.
    for (int unseen = 0; unseen <= std::max(sps.maxNumRefFrames, 1); ++unseen)
        worlds.push_back({{}, unseen});
    H264SliceHeader marking;
    if (!mark(h, first, false, &marking, reason)) return false;
    outRefs = {first};
    for (H264SliceHeader slice : picture.slices) {
        slice.idr = true;
        slice.idrPicId = 1;  // unlike the frames encoded anew before it
        slice.frameNum = 0;
        slice.pocLsb = idrPocLsb;
        slice.noOutputOfPriorPics = false;
        slice.longTermReference = false;
        slice.adaptiveMarking = false;
        slice.mmco.clear();
        changed->push_back(slice);
    }
    return true;
}

// Checks one later picture against the source's rules and, if it is copied, gives each of its
// slices the copy's frame_num, picture order, lists and marking.
bool H264OpenGopCopy::State::next(const H264Picture& picture, bool copied,
                                  std::vector<H264SliceHeader>* changed, QString* reason) {
    const H264SliceHeader& h = picture.slices.front();
    if (h.idr) passThrough = true;
    if (passThrough) {
        // Only copied pictures get headers; a left-out picture returns none.
        if (copied) *changed = picture.slices;
        return true;
    }
    // E.g. with maxFrameNum 16, after a reference picture with frame_num 15 the next must have 0.
    if (h.frameNum != (srcPrevRefFrameNum + 1) % maxFrameNum) {
        *reason = QStringLiteral("the source skips frame numbers");
        return false;
    }
    // Worked out for every picture, copied or not, so the source's order state follows the whole
    // source.
    const int64_t srcPocNow = PictureOrder(sps, h, &srcPoc);
    // Committed only when a copied reference picture passes mark.
    const int outFrameNum = (outPrevRefFrameNum + 1) % maxFrameNum;
    H264SliceHeader outHeader = h;
    outHeader.frameNum = outFrameNum;
    if (sps.pocType == 0) {
        const int maxLsb = 1 << sps.log2MaxPocLsb;
        // E.g. pocLsb 10, pocShift 38 and max lsb 256 give -28 + 256 = 228.
        outHeader.pocLsb = int(((int64_t(h.pocLsb) - pocShift) % maxLsb + maxLsb) % maxLsb);
    }
    const Ref current{pictures, h.frameNum, srcPocNow, copied, outFrameNum};
    if (copied) {
        // Tried on a copy of the state, so a failing picture leaves outPoc as it was.
        PocState probe = outPoc;
        const int64_t outPocNow = PictureOrder(sps, outHeader, &probe);
        // The copy's order must be the source's less pocShift, or its B lists could sort
        // differently.
        if (outPocNow != srcPocNow - pocShift) {
            *reason = QStringLiteral("the picture order cannot be counted from the key frame");
            return false;
        }
        outPoc = probe;
        for (const H264SliceHeader& slice : picture.slices) {
            H264SliceHeader out = slice;
            out.frameNum = outHeader.frameNum;
            out.pocLsb = outHeader.pocLsb;
            if (!slice.isIntra() && !lists(slice, srcPocNow, outPocNow, outFrameNum, &out, reason))
                return false;
            changed->push_back(out);
        }
    }
    // Only reference pictures change the memory and the frame_num base.
    if (h.nalRefIdc != 0) {
        srcPrevRefFrameNum = h.frameNum;
        H264SliceHeader marking;
        if (!mark(h, current, copied, &marking, reason)) return false;
        if (copied) {
            outPrevRefFrameNum = outFrameNum;
            // Every slice gets the same marking, as SamePictureFields required of the source's
            // slices.
            for (H264SliceHeader& out : *changed) {
                out.adaptiveMarking = marking.adaptiveMarking;
                out.mmco = marking.mmco;
            }
        }
    }
    return true;
}

H264OpenGopCopy::H264OpenGopCopy() : state_(std::make_unique<State>()) {}

H264OpenGopCopy::~H264OpenGopCopy() = default;

// Called once per picture in decoding order. It checks the picture, finds its SPS through its PPS,
// and hands the first picture to start and the rest to next; changed receives the new slice
// headers in slice order and is empty when nothing is written. pictures grows only on success.
bool H264OpenGopCopy::take(const H264ParameterSets& sets, const H264Picture& picture, bool copied,
                           std::vector<H264SliceHeader>* changed, QString* reason) {
    changed->clear();
    if (picture.slices.empty()) {
        *reason = QStringLiteral("a picture without slices");
        return false;
    }
    for (const H264SliceHeader& slice : picture.slices)
        if (!SamePictureFields(slice, picture.slices.front())) {
            *reason = QStringLiteral("the slices of a picture disagree");
            return false;
        }
    const H264Pps* pps = sets.pps(picture.slices.front().ppsId);
    const H264Sps* sps = pps ? sets.sps(pps->spsId) : nullptr;
    if (!sps) {
        *reason = QStringLiteral("a picture's parameter sets are missing");
        return false;
    }
    const bool first = state_->pictures == 0;
    const H264SliceHeader& lead = picture.slices.front();
    // After an IDR picture, or at one, the SPS may change.
    if (!first && !state_->passThrough && !lead.idr && pps->spsId != state_->spsId) {
        *reason = QStringLiteral("the pictures change their SPS without an IDR picture");
        return false;
    }
    if (first) {
        state_->sps = *sps;
        state_->spsId = pps->spsId;
        if (!state_->start(picture, changed, reason)) return false;
    } else if (!state_->next(picture, copied, changed, reason)) {
        return false;
    }
    ++state_->pictures;
    return true;
}

// Splits a sample into NAL units, adding each SPS or PPS to sets so that later slices read with
// it, and reads every slice header. Fails when a split, a parameter set or a header fails, or when
// there is no slice.
bool ReadPicture(const StreamFormat& format, H264ParameterSets* sets, const uint8_t* data, int size,
                 H264Picture* picture) {
    picture->slices.clear();
    QList<NalUnit> units;
    if (!SplitNalUnits(format, data, size, &units)) return false;
    for (const NalUnit& unit : units) {
        // The low five bits of the NAL header are nal_unit_type.
        const int type = unit.data[0] & 0x1f;
        if ((type == kH264SpsNal || type == kH264PpsNal) && !sets->add(unit.data, unit.size))
            return false;
        if (type != kH264SliceNal && type != kH264IdrNal) continue;
        H264SliceHeader header;
        if (!ReadSliceHeader(*sets, unit.data, unit.size, &header)) return false;
        picture->slices.push_back(header);
    }
    return !picture->slices.empty();
}

// Rebuilds a sample: other units pass as they are, and each slice is read again with sets and
// given the matching header of changed, in order. Any failure, or a slice count unequal to
// changed's, yields an empty array.
QByteArray RewritePicture(const StreamFormat& format, int lengthSize, const H264ParameterSets& sets,
                          const uint8_t* data, int size,
                          const std::vector<H264SliceHeader>& changed) {
    QList<NalUnit> units;
    if (!SplitNalUnits(format, data, size, &units)) return QByteArray();
    const bool idr = !changed.empty() && changed.front().idr;
    QList<QByteArray> out;
    size_t slice = 0;
    for (const NalUnit& unit : units) {
        const int type = unit.data[0] & 0x1f;
        // A picture made IDR drops the units IsRecoveryPointOnly accepts.
        if (idr && IsRecoveryPointOnly(unit.data, unit.size)) continue;
        if (type != kH264SliceNal && type != kH264IdrNal) {
            out << QByteArray(reinterpret_cast<const char*>(unit.data), unit.size);
            continue;
        }
        H264SliceHeader read;
        if (slice >= changed.size() || !ReadSliceHeader(sets, unit.data, unit.size, &read))
            return QByteArray();
        out << RewriteSlice(sets, unit.data, unit.size, read, changed[slice++]);
        if (out.back().isEmpty()) return QByteArray();
    }
    return slice == changed.size() ? PrefixedUnits(out, lengthSize) : QByteArray();
}
