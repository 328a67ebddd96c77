#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <ostream>

#include "encoder/smartcut/Bitstream.h"
#include "encoder/smartcut/H264Syntax.h"
#include "encoder/smartcut/LibAv.h"
#include "support/BuiltEncoder.h"
#include "support/ExactCutRun.h"
#include "support/H264Units.h"
#include "support/HeaderTrace.h"
#include "support/Media.h"

extern "C" {
#include <libavutil/mastering_display_metadata.h>
}

// The exact cut's files as a strict reader sees them: the sample entry and
// the parameter sets' ids and places (read from ffmpeg's trace_headers and
// the stored record, not from a forgiving decoder), and sources that are
// awkward or damaged in the ways real files are.

namespace {

const QStringList kH264 = {"-c:v", "libx264", "-bf", "2", "-g", "50"};
// "hvc1", whose record promises every parameter set.
const QStringList kH265 = {"-c:v", "libx265", "-x265-params", "log-level=error:keyint=50",
                           "-tag:v", "hvc1"};

// Key frames every 2 s, each an I picture that opens a group.
QString OpenGopSource() {
    return GenerateVideo("opengop.mp4",
                         {"-c:v", "libx264", "-bf", "3", "-x264-params",
                          "keyint=50:min-keyint=50:scenecut=0:open-gop=1"},
                         8);
}

const SharedMediaMaker kEntrySources([] {
    GenerateVideo("entry_h264.mp4", kH264);
    GenerateVideo("entry_h265.mp4", kH265);
    OpenGopSource();
});

// Copies a file's video packets into another file, changed on the way: the
// video's codec record and each packet go through the given edits.
void Remux(const QString& from, const QString& to,
           const std::function<QByteArray(const QByteArray&)>& editRecord,
           const std::function<void(AVPacket*, int index)>& editPacket,
           const std::function<void(AVStream*)>& editStream = {}) {
    av_log_set_level(AV_LOG_ERROR);
    AVFormatContext* rawInput = nullptr;
    ASSERT_GE(avformat_open_input(&rawInput, from.toUtf8().constData(), nullptr, nullptr), 0);
    InputHandle input(rawInput);
    ASSERT_GE(avformat_find_stream_info(rawInput, nullptr), 0);
    const int video = av_find_best_stream(rawInput, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    ASSERT_GE(video, 0);
    AVFormatContext* output = nullptr;
    ASSERT_GE(avformat_alloc_output_context2(&output, nullptr, nullptr, to.toUtf8().constData()),
              0);
    const std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> owned(
        output, [](AVFormatContext* c) {
            avio_closep(&c->pb);
            avformat_free_context(c);
        });
    AVStream* stream = avformat_new_stream(output, nullptr);
    ASSERT_GE(avcodec_parameters_copy(stream->codecpar, rawInput->streams[video]->codecpar), 0);
    stream->codecpar->codec_tag = 0;
    stream->time_base = rawInput->streams[video]->time_base;
    const QByteArray record = editRecord(QByteArray(
        reinterpret_cast<const char*>(stream->codecpar->extradata),
        stream->codecpar->extradata_size));
    ASSERT_FALSE(record.isEmpty());
    av_freep(&stream->codecpar->extradata);
    stream->codecpar->extradata =
        static_cast<uint8_t*>(av_mallocz(size_t(record.size()) + AV_INPUT_BUFFER_PADDING_SIZE));
    std::copy(record.begin(), record.end(), stream->codecpar->extradata);
    stream->codecpar->extradata_size = int(record.size());
    if (editStream) editStream(stream);
    ASSERT_GE(avio_open(&output->pb, to.toUtf8().constData(), AVIO_FLAG_WRITE), 0);
    ASSERT_GE(avformat_write_header(output, nullptr), 0);
    PacketHandle packet(av_packet_alloc());
    for (int index = 0; av_read_frame(rawInput, packet.get()) >= 0; av_packet_unref(packet.get())) {
        if (packet->stream_index != video) continue;
        editPacket(packet.get(), index++);
        packet->stream_index = 0;
        av_packet_rescale_ts(packet.get(), rawInput->streams[video]->time_base, stream->time_base);
        ASSERT_GE(av_interleaved_write_frame(output, packet.get()), 0);
    }
    ASSERT_GE(av_write_trailer(output), 0);
}

// Rewrites every length field of an H.264 source to lengthSize bytes.
QString WithLengthFields(const QString& source, int lengthSize, const QString& name) {
    const QString path = ScratchFolder() + name;
    StreamFormat format;
    format.codec = VideoCodec::H264;
    Remux(
        source, path,
        [&](const QByteArray& record) {
            ReadStreamFormat(VideoCodec::H264, reinterpret_cast<const uint8_t*>(record.data()),
                             int(record.size()), &format);
            return RewrittenRecord(VideoCodec::H264, record, lengthSize, {}, false);
        },
        [&](AVPacket* packet, int) {
            const QByteArray data =
                WithLengthSize(format, lengthSize, packet->data, packet->size);
            ASSERT_FALSE(data.isEmpty()) << "a unit too long for the fixture's length field";
            av_shrink_packet(packet, int(data.size()));
            std::copy(data.begin(), data.end(), packet->data);
        });
    return path;
}

// The stored codec record, as ffprobe dumps it.
QByteArray CodecRecord(const QString& file) {
    QString out;
    RunProgram("ffprobe",
               {"-v", "error", "-select_streams", "v:0", "-show_streams", "-show_data", file}, &out);
    static const QRegularExpression row(QStringLiteral(R"(^[0-9a-f]{8}: ((?:[0-9a-f]{2,4} ?)+))"));
    QByteArray record;
    bool inside = false;
    for (const QString& text : out.split('\n')) {
        if (text.startsWith("extradata=")) {
            inside = true;
            continue;
        }
        const QRegularExpressionMatch m = row.match(text);
        if (inside && !m.hasMatch()) break;
        if (inside) record += QByteArray::fromHex(m.captured(1).remove(' ').toLatin1());
    }
    return record;
}

// array_completeness of every array of an hvcC record.
QList<bool> ArraysComplete(const QByteArray& hvcc) {
    QList<bool> complete;
    if (hvcc.size() < 23) return complete;
    int at = 23;
    for (int a = 0; a < uint8_t(hvcc[22]) && at + 3 <= hvcc.size(); ++a) {
        complete << bool(uint8_t(hvcc[at]) & 0x80);
        const int count = uint8_t(hvcc[at + 1]) << 8 | uint8_t(hvcc[at + 2]);
        at += 3;
        for (int i = 0; i < count && at + 2 <= hvcc.size(); ++i)
            at += 2 + (uint8_t(hvcc[at]) << 8 | uint8_t(hvcc[at + 1]));
    }
    return complete;
}

struct EntryCase {
    const char* name;
    bool h265;
    const char* extension;
};

void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

class ExactCutEntry : public ::testing::TestWithParam<EntryCase> {};

// A cut whose head is encoded anew declares the head's parameter sets as
// the format demands, under ids or in places that keep the copied
// pictures on the source's own.
TEST_P(ExactCutEntry, DeclaresTheNewParameterSets) {
    const EntryCase& c = GetParam();
    QString source =
        GenerateVideo(c.h265 ? "entry_h265.mp4" : "entry_h264.mp4", c.h265 ? kH265 : kH264);
    if (QString(c.extension) == ".mkv") {
        // The same record, in Matroska.
        source = SharedMedia(QFileInfo(source).completeBaseName() + ".mkv",
                             {"-i", source, "-c", "copy"});
    }
    const QString clip = ScratchFolder() + c.name + c.extension;
    const ProgramRun run = RunExactCut(source, 1.3, 3, clip);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const HeaderTrace trace = TraceHeaders(clip);
    ASSERT_GE(trace.packets.size(), 10);
    const bool mp4 = QString(c.extension) != ".mkv";
    const QByteArray record = CodecRecord(clip);
    ASSERT_FALSE(record.isEmpty());
    if (!c.h265) {
        if (mp4) {
            EXPECT_EQ(VideoStreamField(clip, "codec_tag_string"), "avc1");
        }
        // Every set in the sample entry, none in band; the head's own ids
        // differ from those of the copied pictures.
        EXPECT_TRUE(Ids(trace, "SPS", false).isEmpty());
        EXPECT_TRUE(Ids(trace, "PPS", false).isEmpty());
        const QList<int> entryPps = Ids(trace, "PPS", true);
        EXPECT_GE(entryPps.size(), 2);
        const int headPps = trace.packets.first().value(0).ppsId;
        const int copiedPps = trace.packets.last().value(0).ppsId;
        EXPECT_NE(headPps, copiedPps);
        for (const QList<TracedSlice>& slices : trace.packets)
            for (const TracedSlice& slice : slices)
                EXPECT_TRUE(entryPps.contains(slice.ppsId)) << slice.ppsId;
        return;
    }
    if (mp4) {
        EXPECT_EQ(VideoStreamField(clip, "codec_tag_string"), "hev1");
    }
    for (bool complete : ArraysComplete(record)) EXPECT_FALSE(complete);
    // The head brings its own sets, and the first copied picture the
    // source's back.
    EXPECT_GE(Ids(trace, "SPS", false).size(), 2);
    EXPECT_GE(Ids(trace, "PPS", false).size(), 2);
    EXPECT_TRUE(std::any_of(trace.sets.begin(), trace.sets.end(),
                            [](const TracedParameterSet& set) { return set.packet == 0; }));
    for (int tier : trace.tiers) EXPECT_EQ(tier, 0);
}

const EntryCase kEntryCases[] = {
    {"H264Mp4", false, ".mp4"},
    {"H264Mkv", false, ".mkv"},
    {"H265Mp4", true, ".mp4"},
    {"H265Mkv", true, ".mkv"},
};

INSTANTIATE_TEST_SUITE_P(, ExactCutEntry, ::testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A clip copied whole keeps the source's entry as it was.
TEST(ExactCutEntryCopied, KeepsTheSourcesEntryWhenNothingIsEncoded) {
    // Closed groups without B-frames: nothing ties the section to its
    // neighbours.
    const QString source =
        GenerateVideo("hvc1_closed.mp4", {"-c:v", "libx265", "-x265-params",
                                          "log-level=error:keyint=50:bframes=0", "-tag:v", "hvc1"});
    const QString clip = ScratchFolder() + "whole.mp4";
    const ProgramRun run = RunExactCut(source, 2, 2, clip);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(VideoStreamField(clip, "codec_tag_string"),
              VideoStreamField(source, "codec_tag_string"));
    EXPECT_EQ(CodecRecord(clip), CodecRecord(source));
}

// The slice data of packets 15 to 25 overwritten: the frames after them,
// up to the next key frame at 2 s, decode wrongly.
QString DamagedSource() {
    const QString path = ScratchFolder() + "damaged.mp4";
    if (QFileInfo::exists(path)) return path;
    Remux(
        GenerateVideo("entry_h264.mp4", kH264), path,
        [](const QByteArray& record) { return record; },
        [](AVPacket* packet, int index) {
            if (index >= 15 && index <= 25 && packet->size > 64)
                std::fill(packet->data + 40, packet->data + packet->size, uint8_t(0x5a));
        });
    return path;
}

struct HostileCase {
    const char* name;
    std::function<QString()> make;
    double start;
    double length;
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

// Sources whose every reading trap led to a clean-looking wrong clip.
const HostileCase kHostileCases[] = {
    {"OneByteLengthFields",
     [] {
         // Units under 256 bytes: a small, flat picture without x264's SEI.
         const QString source =
             GenerateVideo("tiny.mkv", {"-vf", "scale=48:32", "-c:v", "libx264", "-crf", "45", "-g",
                                        "50", "-bsf:v", "filter_units=remove_types=6"});
         return WithLengthFields(source, 1, "length1.mkv");
     },
     1.3, 3},
    {"TwoByteLengthFields",
     [] {
         // Units under 64 KiB, while the frames encoded anew at the cut's
         // higher quality grow past that.
         const QString source = GenerateVideo("noisy.mp4",
                                              {"-vf", "scale=960:540,noise=alls=40:allf=t", "-c:v",
                                               "libx264", "-crf", "38", "-bf", "2", "-g", "50"},
                                              4);
         return WithLengthFields(source, 2, "length2.mp4");
     },
     1.3, 1.5},
    {"OpenGopTwoByteLengthFields",
     [] { return WithLengthFields(OpenGopSource(), 2, "opengop_length2.mp4"); }, 1.3, 5},
    {"ShortPpsInTheSampleEntry",
     [] {
         const QString path = ScratchFolder() + "shortpps.mp4";
         Remux(
             GenerateVideo("entry_h264.mp4", kH264), path,
             [](const QByteArray& record) {
                 return RewrittenRecord(VideoCodec::H264, record, 4, {QByteArray(1, '\x68')},
                                        false);
             },
             [](AVPacket*, int) {});
         return path;
     },
     1.3, 3},
    {"DamagedPictureTheHeadNeeds", [] { return DamagedSource(); }, 1.3, 3},
    {"KeyFlagOnH265TrailingPicture",
     [] {
         // Frame 30 claims to be a key frame; the section starts just after.
         const QString path = ScratchFolder() + "falsekey.mkv";
         Remux(
             GenerateVideo("nob.mkv", {"-c:v", "libx265", "-x265-params",
                                       "log-level=error:keyint=50:bframes=0"}),
             path, [](const QByteArray& record) { return record; },
             [](AVPacket* packet, int index) {
                 if (index == 30) packet->flags |= AV_PKT_FLAG_KEY;
             });
         return path;
     },
     1.3, 1.5},
};

class ExactCutHostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(ExactCutHostile, GivesTheSectionsFramesOrAReason) {
    const HostileCase& c = GetParam();
    const QString source = c.make();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const QString clip = ScratchFolder() + c.name + QFileInfo(source).suffix().prepend('.');
    const ProgramRun run = RunExactCut(source, c.start, c.length, clip);
    EXPECT_FALSE(run.output.contains("No exact cut")) << run.output.toStdString();
    ExpectCorrectClipOrReason(run, clip, source, c.start, c.length);
}

INSTANTIATE_TEST_SUITE_P(, ExactCutHostile, ::testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What FFmpeg says of a damaged source reaches the helper's messages.
TEST(ExactCutMessages, CarryFfmpegsComplaints) {
    const ProgramRun run = RunExactCut(DamagedSource(), 1.3, 3, ScratchFolder() + "complaints.mp4");
    EXPECT_TRUE(run.output.contains(QRegularExpression("(^|\n)(?!time=|note=|Encoding)[^\n]*"
                                                       "(error|concealing|decode)")))
        << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(" @ 0x")) << run.output.toStdString();
}

// A start no file can reach is refused, not wrapped around.
TEST(ExactCutStart, FarBeyondAnyFileFailsWithAReason) {
    const QString clip = ScratchFolder() + "far.mp4";
    const ProgramRun run =
        RunMerged(BuiltEncoder, {"-y", "-i", GenerateVideo("entry_h264.mp4", kH264), "-ss", "9e12",
                                 "-t", "2", "-c", "copy", "-cut", "exact", clip});
    EXPECT_EQ(run.exitCode, 3) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("Encoding failed: ")) << run.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(clip));
}

// x264's open groups start at I pictures with a recovery point, not at IDR
// pictures. The copy starts at one all the same, made an IDR picture: the
// clip is right, mostly the source's own pictures, and needs no note.
TEST(ExactCutOpenGop, CopiesFromTheIPictureWithoutANote) {
    const QString source = OpenGopSource();
    const QString clip = ScratchFolder() + "opengop_clip.mp4";
    const ProgramRun run = RunExactCut(source, 1.3, 5, clip);
    ExpectCorrectClipOrReason(run, clip, source, 1.3, 5);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.output.contains("note=")) << run.output.toStdString();
    const int frames = FramesIn(source, 1.3, 5);
    const QStringList clipMd5 = FrameMd5s(clip);
    const QStringList sourceMd5 = FrameMd5s(source, FramesBefore(source, 1.3), frames);
    ASSERT_EQ(clipMd5.size(), frames);
    ASSERT_EQ(sourceMd5.size(), frames);
    int identical = 0;
    for (int i = 0; i < frames; ++i) identical += clipMd5[i] == sourceMd5[i];
    // All but the 18 frames before the key frame at 2 s and a few held back
    // at the end by B pictures.
    EXPECT_GE(identical, frames - 18 - 4);
}

// An x264 source whose open groups' I pictures each let go of a long-term
// reference (there is none: a decoder only warns). A copy cannot follow
// long-term references.
QString WithLongTermMarking(const QString& source, const QString& name) {
    const QString path = ScratchFolder() + name;
    StreamFormat format;
    H264ParameterSets sets;
    Remux(
        source, path,
        [&](const QByteArray& record) {
            ReadStreamFormat(VideoCodec::H264, reinterpret_cast<const uint8_t*>(record.data()),
                             int(record.size()), &format);
            for (const QByteArray& set : format.parameterSets)
                sets.add(reinterpret_cast<const uint8_t*>(set.data()), int(set.size()));
            return record;
        },
        [&](AVPacket* packet, int) {
            if (!(packet->flags & AV_PKT_FLAG_KEY) ||
                IsCleanStart(format, packet->data, packet->size))
                return;
            QList<NalUnit> units;
            ASSERT_TRUE(SplitNalUnits(format, packet->data, packet->size, &units));
            ASSERT_EQ(format.lengthSize, 4);
            QList<QByteArray> rewritten;
            for (const NalUnit& unit : units) {
                H264SliceHeader header;
                if (!ReadSliceHeader(sets, unit.data, unit.size, &header)) {
                    rewritten << QByteArray(reinterpret_cast<const char*>(unit.data), unit.size);
                    continue;
                }
                H264SliceHeader changed = header;
                changed.adaptiveMarking = true;
                changed.mmco.push_back({2, 0, 0, 0, 0});
                rewritten << RewriteSlice(sets, unit.data, unit.size, header, changed);
                ASSERT_FALSE(rewritten.last().isEmpty());
            }
            const QByteArray data = PrefixedUnits(rewritten, 4);
            ASSERT_GE(av_grow_packet(packet, std::max(0, int(data.size()) - packet->size)), 0);
            av_shrink_packet(packet, int(data.size()));
            std::copy(data.begin(), data.end(), packet->data);
        });
    return path;
}

// Where the copy cannot start at an open group's I picture, the clip is
// encoded anew, right, and says so and why.
TEST(ExactCutOpenGop, SaysWhyWhereTheCopyCannotStart) {
    const QString source = WithLongTermMarking(OpenGopSource(), "opengop_longterm.mp4");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const QString clip = ScratchFolder() + "opengop_longterm_clip.mp4";
    const ProgramRun run = RunExactCut(source, 1.3, 5, clip);
    ExpectCorrectClipOrReason(run, clip, source, 1.3, 5);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains(
        QRegularExpression("(^|\n)note=[^\n]* anew[^\n]*: [^\n]*long-term[^\n]*")))
        << run.output.toStdString();
}

// Starting on an IDR picture copies nearly everything, without a note.
TEST(ExactCutOpenGop, ClosedSourceNeedsNoNote) {
    const ProgramRun run = RunExactCut(GenerateVideo("entry_h264.mp4", kH264), 1.9, 3,
                                       ScratchFolder() + "closed_clip.mp4");
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("note=")) << run.output.toStdString();
}

// HDR10 and tier, as a Main-tier decoder and an HDR display need them, are
// the source's in the frames encoded anew.
TEST(ExactCutHdr, EncodedFramesKeepTierAndHdrMetadata) {
    const QString source = GenerateVideo(
        "hdr.mkv", {"-c:v", "libx265", "-x265-params",
                    "log-level=error:keyint=50:level-idc=4.1:high-tier=0:"
                    "master-display=G(13250,34500)B(7500,3000)R(34000,16000)WP(15635,16450)"
                    "L(10000000,50):max-cll=1000,400"});
    const QString clip = ScratchFolder() + "hdr_clip.mkv";
    const ProgramRun run = RunExactCut(source, 1.3, 2, clip);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const HeaderTrace trace = TraceHeaders(clip);
    ASSERT_FALSE(trace.tiers.isEmpty());
    for (int tier : trace.tiers) EXPECT_EQ(tier, 0);
    QString first;
    RunProgram("ffprobe", {"-v", "error", "-select_streams", "v:0", "-read_intervals", "%+#1",
                           "-show_frames", clip},
               &first);
    EXPECT_TRUE(first.contains("Mastering display metadata")) << first.toStdString();
    EXPECT_TRUE(first.contains("Content light level metadata")) << first.toStdString();
    EXPECT_TRUE(first.contains("max_content=1000")) << first.toStdString();
}

// Side data on the stream, as a container's own boxes or elements give it.
template <typename T>
T* AddStreamSideData(AVStream* stream, AVPacketSideDataType type) {
#if LIBAVFORMAT_VERSION_INT >= AV_VERSION_INT(60, 15, 100)
    AVPacketSideData* side =
        av_packet_side_data_new(&stream->codecpar->coded_side_data,
                                &stream->codecpar->nb_coded_side_data, type, sizeof(T), 0);
    uint8_t* data = side ? side->data : nullptr;
#else
    uint8_t* data = av_stream_new_side_data(stream, type, sizeof(T));
#endif
    if (data) std::fill(data, data + sizeof(T), uint8_t(0));
    return reinterpret_cast<T*>(data);
}

class ExactCutContainerHdr : public ::testing::TestWithParam<const char*> {};

// A source whose HDR10 metadata lies only in the container (MP4's "mdcv"
// and "clli" boxes, Matroska's colour elements), not in SEI: the frames
// encoded anew carry it as SEI.
TEST_P(ExactCutContainerHdr, EncodedFramesCarryIt) {
    const QString plain = GenerateVideo("plain_hevc.mkv", kH265);
    const QString source = ScratchFolder() + "container_hdr" + GetParam();
    Remux(
        plain, source, [](const QByteArray& record) { return record; }, [](AVPacket*, int) {},
        [](AVStream* stream) {
            auto* display = AddStreamSideData<AVMasteringDisplayMetadata>(
                stream, AV_PKT_DATA_MASTERING_DISPLAY_METADATA);
            ASSERT_NE(display, nullptr);
            const int primaries[3][2] = {{34000, 16000}, {13250, 34500}, {7500, 3000}};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 2; ++j)
                    display->display_primaries[i][j] = {primaries[i][j], 50000};
            display->white_point[0] = {15635, 50000};
            display->white_point[1] = {16450, 50000};
            display->max_luminance = {1000, 1};
            display->min_luminance = {50, 10000};
            display->has_primaries = display->has_luminance = 1;
            auto* light =
                AddStreamSideData<AVContentLightMetadata>(stream, AV_PKT_DATA_CONTENT_LIGHT_LEVEL);
            ASSERT_NE(light, nullptr);
            light->MaxCLL = 1000;
            light->MaxFALL = 400;
        });
    // Read from the SEI itself: a newer decoder hands the container's
    // metadata to every picture too.
    const auto firstPictureSei = [](const QString& file) {
        return RunMerged("ffmpeg", {"-nostats", "-i", file, "-map", "0:v:0", "-c", "copy",
                                    "-frames:v", "1", "-bsf:v", "trace_headers", "-f", "null", "-"})
            .output;
    };
    ASSERT_FALSE(firstPictureSei(source).contains("max_content_light_level"))
        << "the fixture's pictures carry the metadata themselves";
    const QString clip = ScratchFolder() + "container_hdr_clip" + GetParam();
    const ProgramRun run = RunExactCut(source, 1.3, 2, clip);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QString sei = firstPictureSei(clip);
    EXPECT_TRUE(
        sei.contains(QRegularExpression(R"(max_display_mastering_luminance\s+[01]+ = 10000000\b)")))
        << sei.toStdString();
    EXPECT_TRUE(sei.contains(QRegularExpression(R"(white_point_x\s+[01]+ = 15635\b)")))
        << sei.toStdString();
    EXPECT_TRUE(sei.contains(QRegularExpression(R"(max_content_light_level\s+[01]+ = 1000\b)")))
        << sei.toStdString();
    EXPECT_TRUE(sei.contains(QRegularExpression(R"(max_pic_average_light_level\s+[01]+ = 400\b)")))
        << sei.toStdString();
}

INSTANTIATE_TEST_SUITE_P(, ExactCutContainerHdr, ::testing::Values(".mp4", ".mkv"),
                         [](const auto& info) { return std::string(info.param + 1); });

}  // namespace
