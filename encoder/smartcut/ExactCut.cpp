/*
 * Cuts a section out of an H.264 or H.265 MP4, MOV or MKV source by copying the video packets it
 * can and encoding anew only the frames at either end, with the audio carried along. ExactCutter
 * runs three passes in order, and a result other than Done from any of them ends the cut. examine
 * checks the source and turns the section into video times; scan reads the packets around it and
 * builds the CutPlan; write reads the source again and produces the file. The output's video goes
 * out as head, copied packets, then tail, the order the plan's decoding times assume.
 */
#include "encoder/smartcut/ExactCut.h"

#include <QFile>
#include <cmath>
#include <deque>
#include <optional>
#include <unordered_map>

#include "encoder/Output.h"
#include "encoder/Section.h"
#include "encoder/StopSignals.h"
#include "encoder/smartcut/Bitstream.h"
#include "encoder/smartcut/ClipTiming.h"
#include "encoder/smartcut/CutPlan.h"
#include "encoder/smartcut/LibAv.h"
#include "encoder/smartcut/LibAvLog.h"
#include "encoder/smartcut/Metadata.h"
#include "encoder/smartcut/OpenGopStart.h"
#include "encoder/smartcut/Recoder.h"
#include "encoder/smartcut/SampleEntry.h"
#include "encoder/smartcut/StreamSideData.h"

namespace {

// Packets read past the section end before the packets still to come
// cannot belong to it: more than any reordering a decoder allows.
const int kLookAhead = 24;

// AV_TIME_BASE_Q, which C++ cannot take as it is written.
const AVRational kMicroseconds{1, AV_TIME_BASE};

ExactCutResult Result(ExactCutOutcome outcome, const QString& text = QString()) {
    return {outcome, text};
}

// The file: prefix makes libavformat open the path through its file protocol even when the path
// contains a colon.
QByteArray FileUrl(const QString& path) {
    return ("file:" + path).toUtf8();
}

// Matches by substring, so a libav name listing several formats passes when any of them is one of
// these.
bool IsMovOrMatroska(const char* formatName) {
    const QString name = QString::fromUtf8(formatName);
    return name.contains("mov") || name.contains("mp4") || name.contains("matroska");
}

// On either failure the reason is the path with libav's error text, and the handle returned is
// empty.
InputHandle OpenInput(const QString& path, QString* reason) {
    AVFormatContext* context = nullptr;
    int error = avformat_open_input(&context, FileUrl(path).constData(), nullptr, nullptr);
    if (error < 0) {
        *reason = path + ": " + LibAvError(error);
        return nullptr;
    }
    InputHandle input(context);
    error = avformat_find_stream_info(context, nullptr);
    if (error < 0) {
        *reason = path + ": " + LibAvError(error);
        return nullptr;
    }
    return input;
}

// Where reading starts: a key frame at or before the first frame wanted.
struct ReadStart final {
    bool seek = false;
    int64_t target = 0;
};

// AVSEEK_FLAG_BACKWARD lands on a key frame at or before target; with no seek there is nothing to
// do and it succeeds.
bool SeekTo(AVFormatContext* input, int stream, const ReadStart& start) {
    return !start.seek || av_seek_frame(input, stream, start.target, AVSEEK_FLAG_BACKWARD) >= 0;
}

// Holds the state the three passes share: examine fills in the streams and times, scan the packets
// and the plan, and write uses both to produce the output.
class ExactCutter final {
public:
    explicit ExactCutter(const Section& section) : section_(section) {}
    ExactCutResult run();

private:
    ExactCutResult examine();
    ExactCutResult scan();
    ExactCutResult write();
    bool openOutput(AVFormatContext* input, const QList<QByteArray>& newSets, QString* reason);
    bool writeVideo(PacketHandle packet, bool copied, QString* reason);
    bool writeAudio(PacketHandle packet, QString* reason);
    bool writeQueued(std::deque<PacketHandle>* queue, bool copied, QString* reason);
    bool takeCopied(PacketHandle packet, bool copied, QString* reason);
    bool writeHead(QString* reason);
    bool finishHead(QString* reason);
    ExactCutResult stop();
    bool drainTail(QString* reason);
    bool interleave(AVPacket* packet, int outputStream, AVRational from, QString* reason);
    void reportProgress(double outputSeconds);
    const int64_t* nextFrame() const;
    void keepAudioTracks(const AVFormatContext* input, const AVOutputFormat* outputFormat);
    ExactCutResult closeOutput(ExactCutOutcome outcome, QString text);

    const Section& section_;
    InputHandle probe_;
    int video_ = -1;
    std::vector<int> audio_;  // the source's audio streams the clip keeps, in its order
    std::vector<AVRational> audioBase_;
    // Descriptions of the audio tracks the output container cannot hold, for the note that write
    // prints.
    QStringList audioLeftOut_;
    AVRational videoBase_{1, 1};
    StreamFormat format_;
    std::optional<OpenGopStart> openGop_;  // H.264
    bool openStart_ = false;               // the copy starts at an open group's I picture
    QString openRefused_;                  // why it could not
    int64_t start_ = 0;
    int64_t end_ = 0;
    ReadStart readStart_;
    // Video packets from the read start, in decoding order; their indexes are the plan's packet
    // numbers and the write pass's index.
    std::vector<ScannedPacket> packets_;
    std::vector<bool> cleanAsIs_;  // a copy can start there without rewriting
    // Bytes of the video packets shown inside the section, from which the bit rate given to
    // CrfForSource is worked out.
    int64_t scannedBytes_ = 0;
    CutPlan plan_;
    // Maps a source presentation time to its output decoding time before offset_ is taken off; it
    // is filled from the plan in scan and looked up for each frame in writeVideo.
    std::unordered_map<int64_t, int64_t> dtsOf_;
    // Maps a source presentation time to its packet duration; used for the last frame's end.
    std::unordered_map<int64_t, int64_t> durationOf_;
    // The first frame's presentation time, taken off every video and audio time so the clip starts
    // at zero.
    int64_t offset_ = 0;
    VideoSpan span_;

    AVFormatContext* output_ = nullptr;
    bool outputOpened_ = false;  // the file is ours to remove
    bool headerWritten_ = false;
    Recoder head_;
    Recoder tail_;
    // headDone_ and copyDone_ keep the output order: copied packets wait for the head, and the
    // tail waits for both. write sets them from the plan.
    bool headDone_ = true;
    bool copyDone_ = true;
    // Only the first copied packet may need the source's parameter sets put back.
    bool firstCopy_ = true;
    // The head's packets go out as they come, but for the last one seen,
    // which an H.265 head's end of sequence is added to.
    PacketHandle heldHead_;
    // Counts the packets the head's encoder gave, checked against the head's frame count when the
    // head is flushed.
    size_t headCount_ = 0;
    std::deque<PacketHandle> waitingVideo_;  // copied while the head is encoded
    std::deque<PacketHandle> tailPackets_;
    // Counts the tail packets written, compared with the tail's frames once the source has been
    // read.
    size_t tailWritten_ = 0;
    size_t videoWritten_ = 0;
    ProgressPace pace_;
    double outputSeconds_ = 0;
};

// A note follows a finished cut only when a key frame that opens a group was passed and more than
// half the frames were encoded: 60 encoded of 100 gives 120 > 100.
ExactCutResult ExactCutter::run() {
    ExactCutResult result = examine();
    if (result.outcome != ExactCutOutcome::Done) return result;
    result = scan();
    if (result.outcome != ExactCutOutcome::Done) return result;
    result = write();
    const size_t encoded = plan_.head.size() + plan_.tail.size();
    if (result.outcome == ExactCutOutcome::Done && plan_.openStartPassed &&
        encoded * 2 > plan_.frames.size())
        WriteMessage(QStringLiteral("note=The exact cut encoded %1 of this clip's %2 frames "
                                    "anew: the source's key frames open groups of pictures, "
                                    "which a copy cannot start at%3.")
                         .arg(encoded)
                         .arg(plan_.frames.size())
                         .arg(openRefused_.isEmpty() ? QString() : ": " + openRefused_));
    return result;
}

// Everything this pass refuses is NotPossible, and nothing is written yet; only an unreadable
// source or impossible times give Failed. The pass ends with the section's start and end in the
// video stream's time base.
ExactCutResult ExactCutter::examine() {
    QString reason;
    probe_ = OpenInput(section_.source, &reason);
    if (!probe_) return Result(ExactCutOutcome::Failed, reason);
    AVFormatContext* input = probe_.get();
    const AVOutputFormat* outputFormat =
        av_guess_format(nullptr, section_.output.toUtf8().constData(), nullptr);
    if (!IsMovOrMatroska(input->iformat->name) || !outputFormat ||
        !IsMovOrMatroska(outputFormat->name))
        return Result(ExactCutOutcome::NotPossible,
                      QStringLiteral("the exact cut needs an MP4, MOV or MKV file"));
    video_ = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video_ < 0)
        return Result(ExactCutOutcome::NotPossible, QStringLiteral("the source has no video"));
    const AVStream* video = input->streams[video_];
    const AVCodecID codec = video->codecpar->codec_id;
    if (codec != AV_CODEC_ID_H264 && codec != AV_CODEC_ID_HEVC)
        return Result(ExactCutOutcome::NotPossible,
                      QStringLiteral("the exact cut needs H.264 or H.265 video, not %1")
                          .arg(avcodec_get_name(codec)));
    if (!ReadStreamFormat(codec == AV_CODEC_ID_H264 ? VideoCodec::H264 : VideoCodec::H265,
                          video->codecpar->extradata, video->codecpar->extradata_size, &format_))
        return Result(ExactCutOutcome::NotPossible,
                      QStringLiteral("the video's parameter sets are not stored as MP4 "
                                     "and MKV store them"));
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (input->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE)
            return Result(ExactCutOutcome::NotPossible,
                          QStringLiteral("the exact cut keeps video and audio only, and the "
                                         "source has subtitles"));
    // Audio tracks the output cannot hold are set aside here. For H.264 the open-group rewriter is
    // built from the stream format.
    keepAudioTracks(input, outputFormat);
    if (format_.codec == VideoCodec::H264) openGop_.emplace(format_);
    videoBase_ = video->time_base;
    // Far beyond any file's length, yet clear of the arithmetic's limits.
    const double latest = 1e12;
    // The test is written as !(x < latest), so a NaN start or length fails too; the file's start
    // time is bounded so that adding it cannot overflow.
    const int64_t fileStart = input->start_time == AV_NOPTS_VALUE ? 0 : input->start_time;
    if (!(section_.start + section_.length < latest) || std::abs(fileStart) > kLatestTime / 2)
        return Result(ExactCutOutcome::Failed,
                      QStringLiteral("the section lies beyond any time a file can hold"));
    // Section seconds count from the file's start time: 1.5 s into a file starting at 0 gives
    // 1500000 microseconds, which is 135000 in a 1/90000 time base.
    const int64_t startUs = fileStart + std::llround(section_.start * 1e6);
    const int64_t endUs = startUs + std::llround(section_.length * 1e6);
    start_ = av_rescale_q(startUs, kMicroseconds, videoBase_);
    end_ = av_rescale_q(endUs, kMicroseconds, videoBase_);
    return Result(ExactCutOutcome::Done);
}

// Every audio track the clip's container can hold is kept.
void ExactCutter::keepAudioTracks(const AVFormatContext* input,
                                  const AVOutputFormat* outputFormat) {
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVCodecParameters* codec = input->streams[i]->codecpar;
        if (codec->codec_type != AVMEDIA_TYPE_AUDIO) continue;
        if (avformat_query_codec(outputFormat, codec->codec_id, FF_COMPLIANCE_NORMAL) == 0)
            audioLeftOut_ << QStringLiteral("audio track %1 (%2)")
                                 .arg(audio_.size() + audioLeftOut_.size() + 1)
                                 .arg(avcodec_get_name(codec->codec_id));
        else {
            audio_.push_back(int(i));
            audioBase_.push_back(input->streams[i]->time_base);
        }
    }
}

// Reads from a key frame at or before the start until kLookAhead video packets in a row show at or
// past the end, then plans the cut. Attempts 0 to 7 seek 2 seconds further back each time,
// starting at the start itself. A read whose first video packet is not a key frame at or before
// the start is abandoned and tried again.
ExactCutResult ExactCutter::scan() {
    QString reason;
    const int64_t stepBack = av_rescale_q(2 * AV_TIME_BASE, kMicroseconds, videoBase_);
    for (int attempt = 0;; ++attempt) {
        // Seeking lands on a key frame by its decoding time; its picture
        // may still come after the start, so reading starts earlier then.
        readStart_ = attempt < 8 ? ReadStart{true, start_ - attempt * stepBack} : ReadStart{};
        // Reading from the beginning needs the file afresh; seeking does not.
        if (!readStart_.seek) probe_ = OpenInput(section_.source, &reason);
        if (!probe_) return Result(ExactCutOutcome::Failed, reason);
        AVFormatContext* input = probe_.get();
        if (!SeekTo(input, video_, readStart_)) {
            if (!readStart_.seek)
                return Result(ExactCutOutcome::Failed, "seeking in the source failed");
            // The loop's increment makes this attempt 8, which reads from the beginning; that read
            // is never abandoned, so the loop ends there at the latest.
            attempt = 7;
            continue;
        }
        packets_.clear();
        cleanAsIs_.clear();
        if (openGop_) openGop_->restartScan();
        scannedBytes_ = 0;
        PacketHandle packet(av_packet_alloc());
        int pastEnd = 0;
        bool startsWell = true;
        while (pastEnd < kLookAhead && av_read_frame(input, packet.get()) >= 0) {
            if (StopRequested()) return Result(ExactCutOutcome::Stopped);
            if (packet->stream_index == video_) {
                if (packet->pts == AV_NOPTS_VALUE)
                    return Result(ExactCutOutcome::NotPossible,
                                  QStringLiteral("the video packets carry no presentation "
                                                 "stamps"));
                if (packet->pts <= -kLatestTime || packet->pts >= kLatestTime)
                    return Result(ExactCutOutcome::Failed,
                                  QStringLiteral("a video packet's time stamp is out of range"));
                ScannedPacket scanned;
                scanned.pts = packet->pts;
                scanned.duration = packet->duration;
                // The container's key flag alone may be wrong; the pictures
                // themselves say where decoding can start.
                scanned.key = (packet->flags & AV_PKT_FLAG_KEY) &&
                              IsRandomAccess(format_, packet->data, packet->size);
                // The rewriter scans every packet and is told which ones are key frames that are
                // not clean as they are. cleanAsIs_ keeps the answer without rewriting, so the
                // plan can be redone.
                const bool asIs = IsCleanStart(format_, packet->data, packet->size);
                const bool rewritable =
                    openGop_ && openGop_->scan(packet->data, packet->size, scanned.key && !asIs);
                scanned.cleanStart = scanned.key && (asIs || rewritable);
                cleanAsIs_.push_back(scanned.key && asIs);
                // Only the first video packet after a seek is judged; a read from the beginning is
                // taken as it comes.
                if (packets_.empty() && readStart_.seek && (!scanned.key || scanned.pts > start_))
                    startsWell = false;
                packets_.push_back(scanned);
                if (scanned.pts >= start_ && scanned.pts < end_) scannedBytes_ += packet->size;
                // pastEnd counts video packets in a row shown at or past the end; one shown
                // earlier, a reordered frame of the section, starts the count again.
                pastEnd = scanned.pts >= end_ ? pastEnd + 1 : 0;
            }
            av_packet_unref(packet.get());
            if (!startsWell) break;
        }
        if (startsWell) break;
    }
    // A plan that needs the open-group rewrite but cannot have it is redone with only the as-is
    // clean starts; openRefused_ keeps the reason for run's note.
    plan_ = PlanCut(packets_, start_, end_);
    openStart_ = openGop_ && openGop_->needed(plan_);
    if (openStart_ && !openGop_->holds(plan_, &openRefused_)) {
        for (size_t i = 0; i < packets_.size(); ++i) packets_[i].cleanStart = cleanAsIs_[i];
        plan_ = PlanCut(packets_, start_, end_);
        openStart_ = false;
    }
    if (plan_.frames.empty())
        return Result(ExactCutOutcome::NotPossible,
                      QStringLiteral("the section holds no video frame"));
    offset_ = plan_.frames.front();
    // A repeated presentation time would leave a frame with two decoding times, so it fails the
    // cut.
    for (size_t i = 0; i < plan_.outputPts.size(); ++i)
        if (!dtsOf_.emplace(plan_.outputPts[i], plan_.outputDts[i]).second)
            return Result(ExactCutOutcome::Failed,
                          QStringLiteral("two video frames of the source share a time stamp"));
    for (const ScannedPacket& p : packets_) durationOf_[p.pts] = p.duration;
    return Result(ExactCutOutcome::Done);
}

// Output stream 0 is the video and stream 1 + i is the i-th kept audio track, the numbering
// writeAudio relies on. The existing-file check comes before the file is opened, and outputOpened_
// is set only after it, so closeOutput never removes a file that was refused because it exists.
bool ExactCutter::openOutput(AVFormatContext* input, const QList<QByteArray>& newSets,
                             QString* reason) {
    int error = avformat_alloc_output_context2(&output_, nullptr, nullptr,
                                               FileUrl(section_.output).constData());
    if (error < 0) {
        *reason = section_.output + ": " + LibAvError(error);
        return false;
    }
    av_dict_copy(&output_->metadata, input->metadata, 0);
    std::vector<int> streams{video_};
    streams.insert(streams.end(), audio_.begin(), audio_.end());
    for (int index : streams) {
        const AVStream* from = input->streams[index];
        AVStream* to = avformat_new_stream(output_, nullptr);
        if (!to || avcodec_parameters_copy(to->codecpar, from->codecpar) < 0) {
            *reason = QStringLiteral("out of memory");
            return false;
        }
        // The source's tag where the container knows it (hvc1 stays hvc1).
        const AVCodecTag* const* tags = output_->oformat->codec_tag;
        // The source's tag is cleared, leaving the muxer to choose, when the output's table does
        // not map it back to the same codec but does have a tag for that codec.
        unsigned int tag = 0;
        if (tags && av_codec_get_id(tags, from->codecpar->codec_tag) != from->codecpar->codec_id &&
            av_codec_get_tag2(tags, from->codecpar->codec_id, &tag))
            to->codecpar->codec_tag = 0;
        to->time_base = from->time_base;
        to->avg_frame_rate = from->avg_frame_rate;
        to->r_frame_rate = from->r_frame_rate;
        to->sample_aspect_ratio = from->sample_aspect_ratio;
        to->disposition = from->disposition;
        av_dict_copy(&to->metadata, from->metadata, 0);
        if (!CopyStreamSideData(from, to)) {
            *reason = QStringLiteral("out of memory");
            return false;
        }
    }
    // The sample entry is told whether anything was encoded, and it gets the parameter sets of the
    // new head and tail.
    if (!SetSampleEntry(output_->streams[0]->codecpar, output_->oformat, format_.codec,
                        !plan_.head.empty() || !plan_.tail.empty(), newSets, reason))
        return false;
    // Chapters and the timecode follow the span; the timecode moves by the span's start less the
    // video stream's start, in seconds.
    if (!CopyChapters(input, output_, span_.begin, span_.end, videoBase_)) {
        *reason = QStringLiteral("out of memory");
        return false;
    }
    const int64_t videoStart = input->streams[video_]->start_time;
    RebaseTimecode(
        input, video_,
        double(span_.begin - (videoStart == AV_NOPTS_VALUE ? 0 : videoStart)) * av_q2d(videoBase_),
        output_, output_->streams[0]);
    if (!section_.overwrite && avio_check(FileUrl(section_.output).constData(), 0) >= 0) {
        *reason = section_.output + QStringLiteral(" already exists");
        return false;
    }
    error = avio_open(&output_->pb, FileUrl(section_.output).constData(), AVIO_FLAG_WRITE);
    if (error < 0) {
        *reason = section_.output + ": " + LibAvError(error);
        return false;
    }
    outputOpened_ = true;
    error = avformat_write_header(output_, nullptr);
    if (error < 0) {
        *reason = section_.output + ": " + LibAvError(error);
        return false;
    }
    headerWritten_ = true;
    return true;
}

// The source's byte position means nothing in the output, so it is cleared. Times go from the
// given base into the output stream's base, which the muxer may have changed when the header was
// written.
bool ExactCutter::interleave(AVPacket* packet, int outputStream, AVRational from, QString* reason) {
    packet->stream_index = outputStream;
    packet->pos = -1;
    av_packet_rescale_ts(packet, from, output_->streams[outputStream]->time_base);
    const int error = av_interleaved_write_frame(output_, packet);
    if (error < 0) {
        *reason = section_.output + ": " + LibAvError(error);
        return false;
    }
    return true;
}

// The output time only grows, so a smaller value passed in later never moves the time lines back.
void ExactCutter::reportProgress(double outputSeconds) {
    outputSeconds_ = std::max(outputSeconds_, outputSeconds);
    if (pace_.due(outputSeconds_)) WriteProgress(outputSeconds_);
}

// Every frame gets the plan's decoding time and its own duration, both shifted by offset_; a frame
// whose time is not in the map means the second read differed.
bool ExactCutter::writeVideo(PacketHandle packet, bool copied, QString* reason) {
    const int64_t pts = packet->pts;
    const auto dts = dtsOf_.find(pts);
    if (dts == dtsOf_.end()) {
        *reason = QStringLiteral("a video frame's time stamp changed while the source was read");
        return false;
    }
    // Needed only for H.265, when a head was encoded and the first copied packet does not already
    // carry parameter sets.
    if (copied && firstCopy_ && !plan_.head.empty() && format_.codec == VideoCodec::H265 &&
        !HasParameterSets(OutputStreamFormat(format_), packet->data, packet->size)) {
        // The new head brought its own parameter sets under the same ids;
        // the copied pictures get the source's back.
        const QByteArray sets = PrefixedParameterSets(OutputStreamFormat(format_));
        PacketHandle joined(av_packet_alloc());
        if (av_new_packet(joined.get(), int(sets.size()) + packet->size) < 0) {
            *reason = QStringLiteral("out of memory");
            return false;
        }
        std::copy(sets.begin(), sets.end(), joined->data);
        std::copy(packet->data, packet->data + packet->size, joined->data + sets.size());
        joined->flags = packet->flags;
        packet = std::move(joined);
    }
    if (copied) firstCopy_ = false;
    packet->pts = pts - offset_;
    packet->dts = dts->second - offset_;
    packet->duration = FrameDuration(plan_.frames, span_, pts);
    // By decoding time, which grows a frame at a time where B-frames make
    // the presentation time leap.
    reportProgress(double(packet->dts + packet->duration) * av_q2d(videoBase_));
    ++videoWritten_;
    return interleave(packet.get(), 0, videoBase_, reason);
}

// Only kept tracks reach here, so the search finds one. offset_ is rescaled into the track's base:
// 135000 at 1/90000 is 1.5 s, which is 72000 at 1/48000.
bool ExactCutter::writeAudio(PacketHandle packet, QString* reason) {
    const int track =
        int(std::find(audio_.begin(), audio_.end(), packet->stream_index) - audio_.begin());
    const AVRational audioBase = audioBase_[track];
    const int64_t shift = av_rescale_q(offset_, videoBase_, audioBase);
    packet->pts -= shift;
    if (packet->dts != AV_NOPTS_VALUE) packet->dts -= shift;
    return interleave(packet.get(), 1 + track, audioBase, reason);
}

// A copied packet in the clip's form, or a leading picture the rewriting
// of the copy must see.
bool ExactCutter::takeCopied(PacketHandle packet, bool copied, QString* reason) {
    const bool ready = openStart_ ? openGop_->write(packet.get(), copied, reason)
                                  : RepackCopied(format_, packet.get(), reason);
    if (!ready || !copied) return ready;
    if (!headDone_) {
        waitingVideo_.push_back(std::move(packet));
        return true;
    }
    return writeVideo(std::move(packet), true, reason);
}

// Each packet leaves the queue once it is written; writing stops at the first failure.
bool ExactCutter::writeQueued(std::deque<PacketHandle>* queue, bool copied, QString* reason) {
    for (; !queue->empty(); queue->pop_front())
        if (!writeVideo(std::move(queue->front()), copied, reason)) return false;
    return true;
}

// Each new packet lets the one held before it go out, so the head's last packet stays held for
// finishHead.
bool ExactCutter::writeHead(QString* reason) {
    for (PacketHandle& p : head_.take()) {
        ++headCount_;
        if (heldHead_ && !writeVideo(std::move(heldHead_), false, reason)) return false;
        heldHead_ = std::move(p);
    }
    return true;
}

// What has been encoded of the head is kept, so that the file holds the
// frames made so far and plays; a clip without a single frame is no clip.
ExactCutResult ExactCutter::stop() {
    QString reason;
    if (heldHead_) writeVideo(std::move(heldHead_), false, &reason);
    return closeOutput(ExactCutOutcome::Stopped, QString());
}

// Flushes the head's encoder, then checks that it gave exactly one packet per head frame before
// the held last packet goes out and the copied packets waiting behind it follow.
bool ExactCutter::finishHead(QString* reason) {
    if (!head_.send(nullptr, reason) || !writeHead(reason)) return false;
    if (headCount_ != plan_.head.size() || !heldHead_) {
        *reason = QStringLiteral("only %1 of the %2 frames before the first key frame were decoded")
                      .arg(headCount_)
                      .arg(plan_.head.size());
        return false;
    }
    if (format_.codec == VideoCodec::H265 && !plan_.copied.empty()) {
        // The copy starts with a random access point that must not wait for
        // pictures of the head.
        AVPacket* last = heldHead_.get();
        // The end of sequence is appended in place to the last head packet's data, after the
        // packet is grown.
        const QByteArray end = EndOfSequence(OutputStreamFormat(format_));
        const int size = last->size;
        if (av_grow_packet(last, int(end.size())) < 0) {
            *reason = QStringLiteral("out of memory");
            return false;
        }
        std::copy(end.begin(), end.end(), last->data + size);
    }
    if (!writeVideo(std::move(heldHead_), false, reason)) return false;
    headDone_ = true;
    return writeQueued(&waitingVideo_, true, reason);
}

// The tail's packets are collected as the encoder gives them, but they are written only once the
// head and the copy are done, matching the head, copy, tail order of the decoding times.
bool ExactCutter::drainTail(QString* reason) {
    for (PacketHandle& p : tail_.take()) tailPackets_.push_back(std::move(p));
    if (!headDone_ || !copyDone_) return true;
    tailWritten_ += tailPackets_.size();
    return writeQueued(&tailPackets_, false, reason);
}

// The trailer is written only after a header has been; a trailer failure turns a finished cut into
// a failed one, which then loses its file.
ExactCutResult ExactCutter::closeOutput(ExactCutOutcome outcome, QString text) {
    if (headerWritten_) {
        const int error = av_write_trailer(output_);
        if (error < 0 && outcome == ExactCutOutcome::Done) {
            outcome = ExactCutOutcome::Failed;
            text = section_.output + ": " + LibAvError(error);
        }
    }
    if (output_) {
        avio_closep(&output_->pb);
        avformat_free_context(output_);
        output_ = nullptr;
    }
    // A failed cut leaves no partial clip behind, nor a stopped one without
    // a single frame.
    if (outputOpened_ && (outcome == ExactCutOutcome::Failed ||
                          (outcome == ExactCutOutcome::Stopped && videoWritten_ == 0)))
        QFile::remove(section_.output);
    return Result(outcome, text);
}

// The first frame after the section, when the source has one.
const int64_t* ExactCutter::nextFrame() const {
    const ScannedPacket* next = nullptr;
    for (const ScannedPacket& p : packets_)
        if (p.pts >= end_ && (!next || p.pts < next->pts)) next = &p;
    return next ? &next->pts : nullptr;
}

// Opens the source again, sets up the head and tail encoders, opens the output, and reads the
// source from scan's start so that the video packet count indexes packets_. Each video packet may
// feed the head's decoder, the tail's decoder and the copy, in that order. Audio is kept or
// dropped by where its sound ends against the span.
ExactCutResult ExactCutter::write() {
    QString reason;
    // Everything that can say "not possible" is asked before the output
    // file is touched.
    RecodeSettings settings;
    InputHandle input = OpenInput(section_.source, &reason);
    if (!input) return Result(ExactCutOutcome::Failed, reason);
    settings.source = input->streams[video_];
    settings.format = OutputStreamFormat(format_);
    settings.highTier =
        HighTier(QByteArray(reinterpret_cast<const char*>(settings.source->codecpar->extradata),
                            settings.source->codecpar->extradata_size));
    // The length runs from the first frame to the end of the last; with scan's bytes it gives bits
    // per second, so 3000000 bytes over 10 s is 2400000.
    const double seconds =
        double(plan_.frames.back() - plan_.frames.front() + durationOf_[plan_.frames.back()]) *
        av_q2d(videoBase_);
    const AVRational rate = av_guess_frame_rate(input.get(), input->streams[video_], nullptr);
    settings.crf = CrfForSource(format_.codec, seconds > 0 ? scannedBytes_ * 8 / seconds : 0,
                                settings.source->codecpar->width, settings.source->codecpar->height,
                                av_q2d(rate));
    // The head's and the tail's own SPS and PPS ids, past the source's.
    const int headId = format_.codec == VideoCodec::H264 ? HighestParameterSetId(format_) + 1 : 0;
    if (format_.codec == VideoCodec::H264 && headId == 0)
        return Result(ExactCutOutcome::NotPossible,
                      QStringLiteral("the video's parameter sets are not in its sample entry"));
    // H.264 set ids run to 31, and the tail takes headId + 1: a highest source id of 29 gives 30
    // and 31, while 30 is refused. headId is 0 only when HighestParameterSetId gave -1.
    if (format_.codec == VideoCodec::H264 && headId + 1 > 31)
        return Result(ExactCutOutcome::NotPossible,
                      QStringLiteral("the video uses every parameter set id"));
    // A head or copy with nothing in it counts as done, so the tail is not held back for it.
    headDone_ = plan_.head.empty();
    copyDone_ = plan_.copied.empty();
    QList<QByteArray> newSets;
    // The head gets headId and the tail headId + 1; for H.265 these are 0 and 1.
    settings.parameterSetId = headId;
    if (!headDone_ && !head_.open(settings, plan_.head, &reason))
        return Result(ExactCutOutcome::NotPossible, reason);
    newSets += head_.globalParameterSets();
    settings.parameterSetId = headId + 1;
    if (!plan_.tail.empty() && !tail_.open(settings, plan_.tail, &reason))
        return Result(ExactCutOutcome::NotPossible, reason);
    newSets += tail_.globalParameterSets();
    // Uses the same read start as scan, so the n-th video packet read is packets_[n], which the
    // loop checks.
    if (!SeekTo(input.get(), video_, readStart_))
        return Result(ExactCutOutcome::Failed, QStringLiteral("seeking in the source failed"));
    span_ = SpanOf(plan_.frames, nextFrame(), durationOf_[plan_.frames.back()], videoBase_);
    const int64_t videoStart = input->streams[video_]->start_time;
    span_.opensSource = videoStart != AV_NOPTS_VALUE && span_.begin <= videoStart;
    if (!openOutput(input.get(), newSets, &reason))
        return closeOutput(ExactCutOutcome::Failed, reason);
    if (!audioLeftOut_.isEmpty())
        WriteMessage("note=The clip leaves out " + audioLeftOut_.join(QStringLiteral(", ")) +
                     QStringLiteral(": its container cannot hold them."));

    // Reading goes on until the last needed video packet and until every kept audio track has
    // shown a packet past the span, or until the source ends.
    const int lastNeeded = plan_.lastPacketNeeded();
    const int lastCopied = plan_.copied.empty() ? -1 : plan_.copied.back();
    size_t nextCopied = 0;
    int index = -1;
    size_t audioDone = 0;  // tracks read past the clip's end
    std::vector<bool> audioEnded(audio_.size(), false);
    PacketHandle packet(av_packet_alloc());
    while ((index < lastNeeded || audioDone < audio_.size()) &&
           av_read_frame(input.get(), packet.get()) >= 0) {
        if (StopRequested()) return stop();
        // Called with the unchanged time so that time lines keep coming by the clock while nothing
        // new is written.
        reportProgress(outputSeconds_);
        PacketHandle owned(av_packet_alloc());
        av_packet_move_ref(owned.get(), packet.get());
        const auto track = std::find(audio_.begin(), audio_.end(), owned->stream_index);
        if (track != audio_.end()) {
            const size_t at = size_t(track - audio_.begin());
            // Audio without a time is dropped, and once a track has shown a packet past the span
            // the rest of that track is skipped; packets before the span are dropped by the place
            // test.
            if (owned->pts == AV_NOPTS_VALUE || audioEnded[at]) continue;
            const AudioPlace place = PlaceAudio(*owned, audioBase_[at], span_);
            if (place == AudioPlace::After) {
                audioEnded[at] = true;
                ++audioDone;
            }
            if (place == AudioPlace::Inside && !writeAudio(std::move(owned), &reason))
                return closeOutput(ExactCutOutcome::Failed, reason);
            continue;
        }
        // Video past the last needed packet is skipped, but reading goes on for the audio.
        if (owned->stream_index != video_ || ++index > lastNeeded) continue;
        if (owned->pts != packets_[size_t(index)].pts)
            return closeOutput(ExactCutOutcome::Failed,
                               QStringLiteral("the source read differently the second time"));
        bool ok = true;
        // The packet goes to the decoders before takeCopied, which takes it over.
        if (index <= plan_.headDecodeLast)
            ok = head_.send(owned.get(), &reason) && writeHead(&reason);
        if (ok && index >= plan_.tailDecodeFirst && index <= plan_.tailDecodeLast &&
            !plan_.tail.empty())
            ok = tail_.send(owned.get(), &reason) && drainTail(&reason);
        const bool copied = nextCopied < plan_.copied.size() && plan_.copied[nextCopied] == index;
        if (copied) ++nextCopied;
        // With the open start, packets inside the copied range that are not copied still go to the
        // rewriter.
        if (ok && (copied || (openStart_ && index > plan_.copied.front() && index < lastCopied)))
            ok = takeCopied(std::move(owned), copied, &reason);
        // The head is finished only after this packet's copied part, if any, has been queued, so
        // that part goes out behind the head.
        if (ok && index == plan_.headDecodeLast) ok = finishHead(&reason);
        if (ok && index == lastCopied) {
            copyDone_ = true;
            ok = drainTail(&reason);
        }
        // Once its last packet is read, the tail's encoder is flushed and its remaining packets
        // are drained.
        if (ok && index == plan_.tailDecodeLast)
            ok = tail_.send(nullptr, &reason) && drainTail(&reason);
        if (!ok) return closeOutput(ExactCutOutcome::Failed, reason);
    }
    if (index < lastNeeded)
        return closeOutput(ExactCutOutcome::Failed, QStringLiteral("the source ended early"));
    // Every tail frame must have come out as a packet by now, since the tail is flushed at its
    // last packet.
    if (tailWritten_ != plan_.tail.size())
        return closeOutput(ExactCutOutcome::Failed,
                           QStringLiteral("the frames at the end were not all decoded"));
    ExactCutResult result = closeOutput(ExactCutOutcome::Done, QString());
    if (result.outcome == ExactCutOutcome::Done)
        WriteProgress(double(span_.end - span_.begin) * av_q2d(videoBase_));
    return result;
}

}  // namespace

// The log guard stays alive for the whole cut.
ExactCutResult CutExactly(const Section& section) {
    const LibAvLogToMessages log;
    return ExactCutter(section).run();
}
