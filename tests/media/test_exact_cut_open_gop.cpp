#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <ostream>

#include "support/ExactCutRun.h"
#include "support/HeaderTrace.h"
#include "support/Media.h"

// The exact cut of x264's open groups: their key frames are I pictures
// with a recovery point, and the B pictures decoded after them (some of
// them references) are shown before them. The copy starts at such an I
// picture, made an IDR picture, and every copied picture after it counts
// from it; what a strict reader sees of that, not only what a forgiving
// decoder makes of it.

namespace {

struct OpenGopSource {
    const char* name;
    const char* x264;  // x264 options besides the open groups'
    const char* pixelFormat;
    const char* extension;
    QStringList more = {};  // ffmpeg's options
};

// Key frames every second, each opening a group whose leading pictures
// precede it on screen.
QString MakeSource(const OpenGopSource& s) {
    return GenerateVideo(
        s.name + QString(s.extension),
        QStringList{"-pix_fmt", s.pixelFormat, "-c:v", "libx264", "-x264-params",
                    QStringLiteral("keyint=25:min-keyint=25:scenecut=0:open-gop=1:bframes=3:%1")
                        .arg(s.x264)} +
            s.more,
        5);
}

bool X264Encodes(const char* pixelFormat) {
    QString help;
    RunProgram("ffmpeg", {"-hide_banner", "-h", "encoder=libx264"}, &help);
    return help.contains(
        QRegularExpression(QStringLiteral(R"(pixel formats:.*\b%1\b)").arg(QString(pixelFormat))));
}

// x264's default: the middle B picture of each run is a reference, marked
// out again by memory management commands, and the P pictures reorder
// their lists.
const OpenGopSource kPyramidNormal = {"PyramidNormalMp4", "b-pyramid=normal", "yuv420p", ".mp4"};
const OpenGopSource kPyramidStrict = {"PyramidStrictMkv", "b-pyramid=strict", "yuv420p", ".mkv"};
const OpenGopSource kPyramidNone = {"PyramidNoneMov", "b-pyramid=none", "yuv420p", ".mov"};
const OpenGopSource kCavlc = {"CavlcMp4", "cabac=0", "yuv420p", ".mp4"};
const OpenGopSource kFourSlices = {"FourSlicesMkv", "slices=4", "yuv420p", ".mkv"};
const OpenGopSource kWeightedP = {"WeightedPFiveRefsMov", "weightp=2:ref=5", "yuv420p", ".mov"};
const OpenGopSource kHigh10 = {"High10Mkv", "b-pyramid=normal", "yuv420p10le", ".mkv"};
// The key frame at 3 s an IDR picture, which the copy passes as it is.
const OpenGopSource kIdrLater = {"IdrAt3sMkv",
                                 "b-pyramid=normal",
                                 "yuv420p",
                                 ".mkv",
                                 {"-forced-idr", "1", "-force_key_frames", "3"}};
// Frames of two fields each (MBAFF), the bottom field first in picture order.
const OpenGopSource kInterlaced = {"InterlacedMp4", "interlaced=1", "yuv420p", ".mp4"};

const SharedMediaMaker kSources([] {
    for (const OpenGopSource* s : {&kPyramidNormal, &kPyramidStrict, &kPyramidNone, &kCavlc,
                                   &kFourSlices, &kWeightedP, &kIdrLater, &kInterlaced})
        MakeSource(*s);
    if (X264Encodes(kHigh10.pixelFormat)) MakeSource(kHigh10);
});

// Sections of the 5 s sources, whose key frames lie on whole seconds.
struct OpenGopCut {
    const char* name;
    double start;
    double length;
};

// 24 frames encoded anew, then a copy over the key frames at 2 s and 3 s,
// whose leading pictures stay.
const OpenGopCut kJustAfterKey = {"JustAfterKey", 1.04, 2.9};
// Nothing before the copy; the key frame's leading pictures belong to the
// section before.
const OpenGopCut kOnKey = {"OnKey", 2, 2};
const OpenGopCut kSpansTwoKeys = {"SpansTwoKeys", 1.5, 2.2};
// The last leading picture of the key frame at 2 s, and the key frame.
const OpenGopCut kTwoFrames = {"TwoFrames", 1.96, 0.08};

struct OpenGopCase {
    const OpenGopSource* source;
    const OpenGopCut* cut;
};

void PrintTo(const OpenGopCase& c, std::ostream* os) {
    *os << c.source->name << ' ' << c.cut->name;
}

// The frames at the section's end held back by B pictures that lie beyond
// it, which may be encoded anew: at most the B pictures between two P
// pictures and the P picture.
const int kHeldBack = 4;

class ExactCutOpenGopCopy : public ::testing::TestWithParam<OpenGopCase> {};

TEST_P(ExactCutOpenGopCopy, StartsAtTheIPictureMadeIdrAndCopiesTheRest) {
    const OpenGopSource& s = *GetParam().source;
    const OpenGopCut& cut = *GetParam().cut;
    if (!X264Encodes(s.pixelFormat)) GTEST_SKIP() << "libx264 cannot encode " << s.pixelFormat;
    const QString source = MakeSource(s);
    const QString clip = ScratchFolder() + s.name + '_' + cut.name + s.extension;
    const ProgramRun run = RunExactCut(source, cut.start, cut.length, clip);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QRegularExpression("(^|\n)note=[^\n]*anew")))
        << run.output.toStdString();

    // Every frame of the section, the copied ones as the source decodes
    // them: a copy whose pictures name the wrong references, or count
    // from the wrong picture, decodes to other pixels.
    const int frames = FramesIn(source, cut.start, cut.length);
    const int first = FramesBefore(source, cut.start);
    ASSERT_GT(frames, 0);
    ASSERT_EQ(DecodedFrames(clip), frames) << run.output.toStdString();
    const QList<double> keys = KeyFrameTimes(source);
    const auto key = std::lower_bound(keys.begin(), keys.end(), cut.start - 1e-6);
    ASSERT_NE(key, keys.end());
    const int head = FramesIn(source, cut.start, *key - cut.start);
    const int copied = std::max(1, frames - head - kHeldBack);
    ASSERT_LE(head + copied, frames) << "the section must reach a key frame";
    const QStringList clipMd5 = FrameMd5s(clip);
    const QStringList sourceMd5 = FrameMd5s(source, first, frames);
    ASSERT_EQ(clipMd5.size(), frames);
    ASSERT_EQ(sourceMd5.size(), frames);
    for (int i = head; i < head + copied; ++i)
        EXPECT_EQ(clipMd5[i].toStdString(), sourceMd5[i].toStdString()) << "frame " << i;
    const QList<double> psnr = FramePsnr(clip, source, first, frames);
    ASSERT_EQ(psnr.size(), frames);
    for (int i = 0; i < frames; ++i) EXPECT_GE(psnr[i], 40) << "frame " << i;

    // The pictures after the head are the source's own, on its PPS (the
    // head has sets of its own); the first is an IDR picture that counts
    // frames and picture order from zero.
    const int sourcePps = TraceHeaders(source).packets.value(0).value(0).ppsId;
    const HeaderTrace trace = TraceHeaders(clip);
    const auto onSourcePps = [&](const QList<TracedSlice>& slices) {
        return !slices.isEmpty() && slices.first().ppsId == sourcePps;
    };
    const int copiedPackets =
        int(std::count_if(trace.packets.begin(), trace.packets.end(), onSourcePps));
    EXPECT_GE(copiedPackets, copied);
    const auto idr = std::find_if(trace.packets.begin(), trace.packets.end(), onSourcePps);
    ASSERT_NE(idr, trace.packets.end());
    EXPECT_EQ(idr - trace.packets.begin(), head) << "the copy starts right after the head";
    // Every parameter set in the sample entry (the copy's IDR picture
    // brings in the source's), none in band, and every slice on one of
    // them.
    if (QString(s.extension) != ".mkv") {
        EXPECT_EQ(VideoStreamField(clip, "codec_tag_string"), "avc1");
    }
    EXPECT_TRUE(Ids(trace, "SPS", false).isEmpty());
    EXPECT_TRUE(Ids(trace, "PPS", false).isEmpty());
    const QList<int> entryPps = Ids(trace, "PPS", true);
    for (const QList<TracedSlice>& slices : trace.packets)
        for (const TracedSlice& slice : slices) EXPECT_TRUE(entryPps.contains(slice.ppsId));
    const int at = int(idr - trace.packets.begin());
    for (const TracedSlice& slice : *idr) {
        EXPECT_EQ(slice.nalType, 5);
        // Two IDR pictures in a row tell themselves apart.
        if (at > 0 && trace.packets[at - 1].value(0).nalType == 5) {
            EXPECT_NE(slice.idrPicId, trace.packets[at - 1].value(0).idrPicId);
        }
        EXPECT_EQ(slice.frameNum, 0);
        // A frame's POC is its lower field's: pic_order_cnt_lsb, or the
        // bottom field's below it (POC type 2 has neither and starts at 0).
        const int top = std::max(slice.pocLsb, 0);
        EXPECT_EQ(std::min(top, top + slice.deltaPocBottom), 0);
    }

    // FFmpeg forgives a picture that names a reference the stream lacks
    // or counts frames wrongly, but says so.
    const QString warnings =
        RunMerged("ffmpeg", {"-v", "warning", "-nostats", "-i", clip, "-f", "null", "-"}).output;
    for (const char* word : {"frame num", "mmco", "reference", "error", "concealing"})
        EXPECT_FALSE(warnings.contains(word, Qt::CaseInsensitive)) << word << " in\n"
                                                                   << warnings.toStdString();
}

const OpenGopCase kOpenGopCases[] = {
    {&kPyramidNormal, &kJustAfterKey},
    {&kPyramidNormal, &kOnKey},
    {&kPyramidNormal, &kSpansTwoKeys},
    {&kPyramidNormal, &kTwoFrames},
    {&kPyramidStrict, &kJustAfterKey},
    {&kPyramidStrict, &kOnKey},
    {&kPyramidNone, &kJustAfterKey},
    {&kPyramidNone, &kOnKey},
    {&kCavlc, &kJustAfterKey},
    {&kCavlc, &kOnKey},
    {&kCavlc, &kTwoFrames},
    {&kFourSlices, &kJustAfterKey},
    {&kFourSlices, &kOnKey},
    {&kFourSlices, &kTwoFrames},
    {&kWeightedP, &kJustAfterKey},
    {&kWeightedP, &kSpansTwoKeys},
    {&kHigh10, &kJustAfterKey},
    {&kHigh10, &kOnKey},
    {&kIdrLater, &kJustAfterKey},
    {&kIdrLater, &kSpansTwoKeys},
    {&kInterlaced, &kJustAfterKey},
    {&kInterlaced, &kSpansTwoKeys},
};

INSTANTIATE_TEST_SUITE_P(, ExactCutOpenGopCopy, ::testing::ValuesIn(kOpenGopCases),
                         [](const auto& info) {
                             return std::string(info.param.source->name) + '_' +
                                    info.param.cut->name;
                         });

}  // namespace
