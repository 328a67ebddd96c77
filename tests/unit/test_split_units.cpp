/*
 * Unit tests for turning a time range into encoder runs and reading the encoder's replies. They
 * cover the number formats for section starts and lengths, splitting a range into equal sections,
 * and building the encoder's command line and argument list. They also cover sorting the encoder's
 * output into progress, messages and notes, and picking a failure reason. The section tests walk
 * each plan from its start and check that the sections tile the range with no gap or overlap.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "source/TimeCode.h"
#include "split/EncoderArguments.h"
#include "split/EncoderCommand.h"
#include "split/EncoderOutput.h"
#include "split/Progress.h"
#include "split/Sections.h"

TEST(SplitUnits, SectionStartHasOneToThreeDecimalsHalvesAwayFromZero) {
    // Trailing zeros go past the first decimal: 7.25 keeps two decimals, 13.3333333 keeps three,
    // 0.0625 rounds up to 0.063.
    const std::pair<double, const char*> cases[] = {
        {12, "12.0"},           {10, "10.0"},      {12.5, "12.5"}, {13.3333333, "13.333"},
        {16.6666667, "16.667"}, {0.0625, "0.063"}, {7.25, "7.25"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatSectionStart(value), text) << value;
}

TEST(SplitUnits, SectionLengthInGeneralFormat) {
    EXPECT_EQ(FormatSectionLength(7.5), "7.5");
    EXPECT_EQ(FormatSectionLength(10), "10");
    // 10/3 shows 15 significant digits, 3.33333333333333, with no trailing zeros; 10 shows no
    // decimal point.
    EXPECT_EQ(FormatSectionLength(10.0 / 3), "3.33333333333333");
}

TEST(SplitUnits, EqualSectionsTileTheRangeExactly) {
    // 10 to 20 in three: the rounded starts 10.0, 13.333 and 16.667 give lengths 3.333, 3.334 and
    // 3.333. The middle section takes up the rounding, and the three sum to exactly 10.
    const QVector<TSection> sections = PlanSections(10, 20, 3);
    ASSERT_EQ(sections.size(), 3);
    const char* starts[] = {"10.0", "13.333", "16.667"};
    const char* lengths[] = {"3.333", "3.334", "3.333"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sections[i].Start, starts[i]);
        EXPECT_EQ(sections[i].Length, lengths[i]);
    }
    for (int count : {1, 3, 7, 9}) {
        double end = 10;
        // Each start must equal the previous start plus its LengthSeconds, and the last section
        // must end at 41.
        for (const TSection& section : PlanSections(10, 41, count)) {
            EXPECT_NEAR(section.Start.toDouble(), end, 1e-9) << count;
            end = section.Start.toDouble() + section.LengthSeconds;
        }
        EXPECT_NEAR(end, 41, 1e-9) << count;
    }
    // A count of zero gives no sections.
    EXPECT_TRUE(PlanSections(10, 20, 0).isEmpty());
}

// Marks taken from frames of a 29.97 fps source, as the fields show them.
TEST(SplitUnits, MillisecondMarksReachTheCommandLineAndTileExactly) {
    const double start = TimeCodeToSeconds("00:00:02.235");
    const double end = TimeCodeToSeconds("00:00:03.737");
    const QVector<TSection> single = PlanSections(start, end, 1);
    ASSERT_EQ(single.size(), 1);
    EXPECT_EQ(single[0].Start, "2.235");
    EXPECT_EQ(single[0].Length, "1.502");
    // 1.502 s in three: 2.235 + 0.50067 rounds to 2.736, and 2.235 + 1.00133 rounds to 3.236. The
    // last section still ends at 3.737.
    const QVector<TSection> equal = PlanSections(start, end, 3);
    ASSERT_EQ(equal.size(), 3);
    const char* starts[] = {"2.235", "2.736", "3.236"};
    double reached = start;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(equal[i].Start, starts[i]);
        EXPECT_NEAR(equal[i].Start.toDouble(), reached, 1e-9) << i;
        reached = equal[i].Start.toDouble() + equal[i].LengthSeconds;
    }
    EXPECT_NEAR(reached, end, 1e-9);
}

TEST(SplitUnits, SingleSectionKeepsTheRange) {
    const QVector<TSection> sections = PlanSections(12, 19.5, 1);
    ASSERT_EQ(sections.size(), 1);
    // With no extra options the line holds only the seek, the length and the quoted paths, and it
    // begins with a space.
    EXPECT_EQ(EncoderCommandLine("/clips/trip.mov", sections[0].Start, sections[0].Length, "",
                                 "/out/trip_Clip1.mp4"),
              " -y -i \"/clips/trip.mov\" -ss 12.0 -t 7.5 \"/out/trip_Clip1.mp4\"");
}

TEST(SplitUnits, ProgressTextFollowsTheFirstTime) {
    // The text after the first time= up to the next space; with no space after it, nothing is
    // returned.
    const std::pair<const char*, const char*> cases[] = {{"frame=3 time=12.5 bitrate=1", "12.5"},
                                                         {"time=1.0 a time=9.0 b", "1.0"},
                                                         {"time=4.5", ""},
                                                         {"abcdefgh ijk", "efgh"},
                                                         {"", ""}};
    for (const auto& [chunk, text] : cases) EXPECT_EQ(ProgressTimeText(chunk), text) << chunk;
}

TEST(SplitUnits, EncoderOutputSortsLinesAcrossChunks) {
    TEncoderOutput output;
    // Lines end at a carriage return or a newline. The line holding time= is progress and is
    // dropped, and a line split across chunks is joined.
    output.Feed("frame=1\rframe=2 time=1.00 \nError op");
    output.Feed("ening output\n\n  \nnote=Cut on a ");
    output.Feed("key frame\ntime=2.62 \ntail without break");
    // The trailing text has no line break yet, so it only appears after Finish.
    EXPECT_EQ(output.Messages(), (QStringList{"frame=1", "Error opening output"}));
    output.Finish();
    EXPECT_EQ(output.Messages(),
              (QStringList{"frame=1", "Error opening output", "tail without break"}));
    // Lines starting with note= go to Notes without the prefix, blank lines are skipped, and note
    // lines are not messages.
    EXPECT_EQ(output.Notes(), QStringList{"Cut on a key frame"});
}

// A character whose bytes come in two chunks, or a line break in a chunk of
// its own, leaves the line whole.
TEST(SplitUnits, EncoderOutputJoinsBytesBeforeDecoding) {
    const QByteArray text = QStringLiteral("Datei \u00e4\u20ac\U0001F600 fehlt").toUtf8();
    // Every cut point, including those inside a multi-byte character, must give the same single
    // line. The carriage return and newline fed apart add no line.
    for (int cut = 0; cut <= text.size(); ++cut) {
        TEncoderOutput output;
        output.Feed(text.left(cut));
        output.Feed(text.mid(cut));
        output.Feed("\r");
        output.Feed("\ntime=1.0 ");
        output.Finish();
        EXPECT_EQ(output.Messages(),
                  QStringList{QStringLiteral("Datei \u00e4\u20ac\U0001F600 fehlt")})
            << "cut at byte " << cut;
    }
}

// The reason is never a progress line, and a killed encoder is said to be.
TEST(SplitUnits, FailureReasonIsTheLastLineThatIsNotProgress) {
    TEncoderOutput output;
    output.Feed("Error opening output file\ntime=2.62 \n");
    output.Finish();
    // 3 << 8 packs exit code 3 as a wait status does, while SIGKILL alone stands for a process
    // ended by that signal.
    EXPECT_EQ(EncoderFailureReason(output, 3 << 8), "Error opening output file");
    EXPECT_EQ(EncoderFailureReason(output, SIGKILL), "The encoder was killed (signal 9, Killed).");
    TEncoderOutput silent;
    silent.Feed("time=2.62 ");
    silent.Finish();
    // With only progress lines, the reason falls back to the exit code.
    EXPECT_EQ(EncoderFailureReason(silent, 3 << 8),
              "The encoder ended with code 3 and gave no reason.");
}

TEST(SplitUnits, ArgumentsKeepSourceAndOutputWhole) {
    const QString source = "/clips/a \"quoted\" name -i.mov";
    const QString output = "/out/x\" -y \"/etc/y_Clip1.mp4";
    // Extra options are split on spaces only, with quotes kept in the words, so title="a b"
    // becomes two arguments. The source and output each stay one argument whatever they hold.
    const QStringList arguments =
        EncoderArguments(source, "12.0", "7.5", " -metadata title=\"a b\"  -vf \"x\" -an ", output);
    EXPECT_EQ(arguments, (QStringList{"-y", "-i", source, "-ss", "12.0", "-t", "7.5", "-metadata",
                                      "title=\"a", "b\"", "-vf", "\"x\"", "-an", output}));
}
