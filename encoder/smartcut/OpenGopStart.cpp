#include "encoder/smartcut/OpenGopStart.h"

#include <algorithm>

#include "encoder/smartcut/SampleEntry.h"

OpenGopStart::OpenGopStart(const StreamFormat& source) : source_(source) {
    // Seeding from the record lets pictures be read from the first packet, before any in-band set
    // arrives.
    for (const QByteArray& set : source.parameterSets)
        recordSets_.add(reinterpret_cast<const uint8_t*>(set.constData()), int(set.size()));
    // Separate copies keep the sets learned while scanning out of the write's starting state.
    scanSets_ = recordSets_;
    writeSets_ = recordSets_;
}

void OpenGopStart::restartScan() {
    // Only the scan state goes back to its start; writeSets_ and writer_ keep what they have seen.
    scanSets_ = recordSets_;
    scanned_.clear();
    openSeen_ = false;
}

bool OpenGopStart::scan(const uint8_t* data, int size, bool openKey) {
    // Until an open group's I picture comes, no copy needs the pictures;
    // only the parameter sets they bring count.
    openSeen_ = openSeen_ || openKey;
    H264Picture picture;
    // Before the first open key, a packet is parsed only when it brings parameter sets, so that
    // scanSets_ stays current; such a picture is still stored as nullopt because openSeen_ is
    // false.
    const bool wanted = openSeen_ || HasParameterSets(source_, data, size);
    if (wanted && ReadPicture(source_, &scanSets_, data, size, &picture) && openSeen_)
        scanned_.push_back(std::move(picture));
    else
        scanned_.push_back(std::nullopt);
    // True only for a picture that was read at or after an open key.
    return scanned_.back().has_value();
}

bool OpenGopStart::needed(const CutPlan& plan) const {
    if (plan.copied.empty()) return false;
    // plan.copied holds indices into scanned_. A first picture that was not read, or one whose
    // first slice is IDR, needs no rewriting.
    const auto& first = scanned_[size_t(plan.copied.front())];
    return first && !first->slices.front().idr;
}

bool OpenGopStart::holds(const CutPlan& plan, QString* reason) const {
    H264OpenGopCopy trial;
    std::vector<H264SliceHeader> changed;
    // Every packet from the first copied to the last passes through the trial, including dropped
    // ones between them, so the trial sees the whole decoding order. binary_search needs
    // plan.copied sorted.
    for (int i = plan.copied.front(); i <= plan.copied.back(); ++i) {
        const auto& picture = scanned_[size_t(i)];
        if (!picture) {
            *reason = QStringLiteral("a picture of the copy cannot be read");
            return false;
        }
        const bool copied = std::binary_search(plan.copied.begin(), plan.copied.end(), i);
        if (!trial.take(scanSets_, *picture, copied, &changed, reason)) return false;
    }
    return true;
}

bool OpenGopStart::write(AVPacket* packet, bool copied, QString* reason) {
    H264Picture picture;
    std::vector<H264SliceHeader> changed;
    if (!ReadPicture(source_, &writeSets_, packet->data, packet->size, &picture)) {
        *reason = QStringLiteral("a picture of the copy cannot be read");
        return false;
    }
    // Each packet, copied or not, goes through writer_ so that its state stays in step with the
    // stream.
    if (!writer_.take(writeSets_, picture, copied, &changed, reason)) return false;
    if (!copied) return true;
    const QByteArray rewritten = RewritePicture(source_, OutputStreamFormat(source_).lengthSize,
                                                writeSets_, packet->data, packet->size, changed);
    PacketHandle out(av_packet_alloc());
    if (rewritten.isEmpty() || !out || av_new_packet(out.get(), int(rewritten.size())) < 0 ||
        av_packet_copy_props(out.get(), packet) < 0) {
        *reason = QStringLiteral("a copied picture could not be rewritten");
        return false;
    }
    std::copy(rewritten.begin(), rewritten.end(), out->data);
    // The props are already on out, so the caller's packet can drop its buffer and take out's in
    // place.
    av_packet_unref(packet);
    av_packet_move_ref(packet, out.get());
    return true;
}
