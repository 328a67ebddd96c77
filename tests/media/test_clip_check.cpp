/*
 * Tests ClipCheck's verdict on a made clip against what was asked, and the texts it reports. Clip
 * builds the facts measured from a clip and Request builds the section asked for. ClipProblem
 * compares the two and returns an empty string when the clip passes, or else a sentence that names
 * the clip's index and the cause. ExpectedSeconds, ExpectStreams and CutMayRunOver supply parts of
 * that request, and MadeClipsDetails lists the clips and notes for the final message. A
 * parameterized test then runs each shipped profile through a whole split job with the built
 * encoder and expects a single Completed box.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

#include "app/Main.h"
#include "platform/seams/MessageBox.h"
#include "platform/system/FileHelpers.h"
#include "profiles/OptionAssembly.h"
#include "profiles/OutputSettings.h"
#include "profiles/ProfileFile.h"
#include "split/ClipCheck.h"
#include "split/SplitJob.h"
#include "support/AppFixture.h"
#include "support/BuiltEncoder.h"
#include "support/Media.h"

namespace {

// Facts for a readable clip. A video stream that is present gets a frame of 0.04 s (25 per
// second), and an audio stream gets 1024/44100 s, about 0.023 s. A stream that is absent gets 0.
TMediaFacts Clip(double seconds, bool video = true, bool audio = true) {
    TMediaFacts facts;
    facts.readable = true;
    facts.video = video;
    facts.audio = audio;
    facts.seconds = seconds;
    facts.videoFrame = video ? 0.04 : 0;
    facts.audioFrame = audio ? 1024 / 44100.0 : 0;
    return facts;
}

// Asks for clip 2: a section of length seconds from start, in a source that ends at sourceEnd and
// has 0.04-s frames. The index is the number the messages print.
TClipRequest Request(double start, double length, double sourceEnd) {
    TClipRequest request;
    request.index = 2;
    request.start = start;
    request.length = length;
    request.sourceEnd = sourceEnd;
    request.sourceFrame = 0.04;
    return request;
}

}  // namespace

// Within one frame below the asked length; above it, one frame of each
// stream and the containers' preroll.
TEST(ClipCheck, LengthsAroundTheAskedOne) {
    // Worked bounds for a 40-s request: 39.97 is 0.03 short, within one 0.04-s frame, but 39.95 is
    // 0.05 short and fails. 40.16 passes and 40.2 fails. The clip's length prints to one decimal,
    // so 39.95 shows as 40.0.
    const std::pair<double, const char*> cases[] = {
        {40.0, ""},
        {39.97, ""},
        {39.95,
         "Clip 2 is 40.0 s long, 40.0 s were asked: the source ended early or could not be "
         "read."},
        {21.7,
         "Clip 2 is 21.7 s long, 40.0 s were asked: the source ended early or could not be "
         "read."},
        {40.16, ""},
        {40.2, "Clip 2 is 40.2 s long, 40.0 s were asked: the cut did not keep to the section."},
    };
    // Each case runs against Request(10, 40, 100), which asks for 40 s from 10 s in a 100-s
    // source, so the source never cuts the clip short.
    for (const auto& [seconds, problem] : cases)
        EXPECT_EQ(ClipProblem(Request(10, 40, 100), Clip(seconds), {}).toStdString(), problem)
            << seconds;
}

// A cut the encoder noted as made at key frames may run over, never short.
TEST(ClipCheck, NotedKeyFrameCutMayRunOver) {
    // mayRunOver lifts only the upper bound: a clip of 41.5 s passes, while a short clip is still
    // reported.
    TClipRequest request = Request(10, 40, 100);
    request.mayRunOver = true;
    EXPECT_EQ(ClipProblem(request, Clip(41.5), {}), "");
    EXPECT_EQ(ClipProblem(request, Clip(21.7), {}).toStdString(),
              "Clip 2 is 21.7 s long, 40.0 s were asked: the source ended early or could not be "
              "read.");
}

// A key-frame copy asked for by name writes no note, yet it begins at the
// key frame before the start just the same.
TEST(ClipCheck, KeyFrameCutMayRunOverWhetherAskedOrNoted) {
    const QStringList copy{"-c", "copy"};
    const QStringList keyFrame{"-c", "copy", "-cut", "keyframe"};
    const QStringList exact{"-c", "copy", "-cut", "exact"};
    const QStringList note{"No exact cut: no video. The clip was cut at key frames."};
    // The options alone decide only when they name a key-frame cut. With exact or plain copy, it
    // is the encoder's note that says the cut fell on key frames. A lone -cut without a mode is
    // not a key-frame cut.
    EXPECT_TRUE(CutMayRunOver(keyFrame, {}));
    EXPECT_TRUE(CutMayRunOver(exact, note));
    EXPECT_TRUE(CutMayRunOver(copy, note));
    EXPECT_FALSE(CutMayRunOver(exact, {}));
    EXPECT_FALSE(CutMayRunOver(copy, {}));
    EXPECT_FALSE(CutMayRunOver({"-cut"}, {}));
}

TEST(ClipCheck, SectionPastTheSourceEndAsksForWhatIsThere) {
    // The section from 10 to 50 runs past a source that ends at 30, so only 30 - 10 = 20 s are
    // expected. A start at 35, past the end, expects 0.
    EXPECT_EQ(ExpectedSeconds(Request(10, 40, 30)), 20);
    EXPECT_EQ(ClipProblem(Request(10, 40, 30), Clip(20.02), {}), "");
    EXPECT_EQ(ExpectedSeconds(Request(35, 10, 30)), 0);
}

TEST(ClipCheck, StreamsTheProfileAndTheSourceCallFor) {
    TMediaFacts silentSource = Clip(30, true, false);
    // Each case gives options, source facts and the streams ExpectStreams should mark as wanted.
    // -vn or -an drops a stream, and a source without audio drops audio. A default TMediaFacts is
    // not readable, so both streams stay wanted.
    const struct {
        QStringList options;
        const TMediaFacts source;
        bool video;
        bool audio;
    } cases[] = {
        {{"-c:v", "libx264"}, Clip(30), true, true},
        {{"-vn", "-c:a", "aac"}, Clip(30), false, true},
        {{"-an"}, Clip(30), true, false},
        {{}, silentSource, true, false},
        {{}, TMediaFacts{}, true, true},  // an unreadable source tells nothing
    };
    for (const auto& c : cases) {
        TClipRequest request;
        ExpectStreams(c.options, c.source, &request);
        EXPECT_EQ(request.video, c.video) << c.options.join(' ').toStdString();
        EXPECT_EQ(request.audio, c.audio) << c.options.join(' ').toStdString();
    }
    // Request(0, 10, 30) keeps TClipRequest's stream defaults, and the last check shows these ask
    // for video. With audio switched off, a clip without audio passes.
    TClipRequest request = Request(0, 10, 30);
    request.audio = false;
    EXPECT_EQ(ClipProblem(request, Clip(10, true, false), {}), "");
    EXPECT_EQ(ClipProblem(Request(0, 10, 30), Clip(10, false, true), {}),
              "Clip 2 has no video, though the profile asks for it.");
}

TEST(ClipCheck, FfmpegErrorsJoinTheReason) {
    // Only the first ffmpeg error line is appended after the reason; "later" does not appear.
    EXPECT_EQ(ClipProblem(Request(0, 40, 40), Clip(21.7), {"partial file", "later"}),
              "Clip 2 is 21.7 s long, 40.0 s were asked: the source ended early or could not be "
              "read.\nffmpeg reported: partial file");
}

TEST(ClipCheck, DetailsListClipsThenNotes) {
    // Sizes use 1024-based units and lengths one decimal: 1536 bytes is 1.5 kB, 2000000 bytes is
    // about 1.9 MB, and 9.96 s prints as 10.0 s. Notes follow after a blank line, each prefixed
    // with its clip's name.
    EXPECT_EQ(MadeClipsDetails({}), "No clip was made.");
    EXPECT_EQ(MadeClipsDetails({{"a_Clip1.mp4", 10, 1536, {}},
                                {"a_Clip3.mp4", 9.96, 2000000, {"Re-encoded around the cut"}}})
                  .toStdString(),
              "Clips made:\na_Clip1.mp4, 10.0 s, 1.5 kB\na_Clip3.mp4, 10.0 s, 1.9 MB\n\nNotes:\n"
              "a_Clip3.mp4: Re-encoded around the cut");
}

// Every shipped profile, through the whole job and the real encoder, makes
// clips that pass the check: no false failures.
class ShippedProfileJob : public AppFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShippedProfileJob, ClipsPassTheCheck) {
    installShippedData();
    ASSERT_TRUE(CopyBuiltEncoder(appDir())) << "the encoder is not built";
    QDir().mkpath(appDir() + "out");
    createWindows();
    // Both the combo box and the editor load the profile, and the options are built from that file
    // together with the editor's state.
    MainForm->cmbProfile->setCurrentText(GetParam());
    const QString profile = ProfileFilePath(GetParam());
    opSettingForm->LoadProfile(profile);
    QString options;
    BuildEncoderOptions(profile, opSettingForm->Profile(), options);
    const QString source = MakeClip(6);
    MainForm->edtSource->setText(source);
    MainForm->edtStart->setText("00:00:01");
    MainForm->edtEnd->setText("00:00:05.5");
    // The source is 6 s long. Splitting 1 to 5.5 s into two equal sections gives two clips of 2.25
    // s, so Clip2 must appear in the details.
    MainForm->rdbEqual->setChecked(true);
    MainForm->edtSectionQty->setText("2");
    MainForm->edtOutputDir->setText(appDir() + "out/");
    // The duration goes in as milliseconds, converted from ffprobe's seconds.
    RunSplitJobWithDuration(*MainForm, options, qint32(ProbeDuration(source) * 1000));
    // Exactly one box: the job ends with the completion message, with no failure box before it.
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1);
    const auto& box = MessageBoxSeam::ShownBoxes().first();
    EXPECT_EQ(box.caption.toStdString(), "Completed") << box.text.toStdString();
    EXPECT_TRUE(box.details.contains("_Clip2")) << box.details.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    , ShippedProfileJob,
    ::testing::Values("AVI MPEG-4 + MP3", "Audio only MP3", "MKV H.264 + AAC", "MOV H.264 + AAC",
                      "MP4 H.264 + AAC", "MP4 H.265 + AAC", "MPEG-2 for DVD players",
                      "Settings of the source file.", "WMV wmv2 + wmav2", "WebM VP9 + Opus"),
    [](const auto& info) {
        // googletest names allow only letters, digits and underscores, so every other character
        // becomes an underscore: "MP4 H.264 + AAC" gives MP4_H_264___AAC.
        return QString(info.param).replace(QRegularExpression("[^A-Za-z0-9]"), "_").toStdString();
    });
