/*
 * Checks RebasedTimecode, which moves a start timecode forward by a number of seconds at a given
 * frame rate. It is compared with libavutil's own arithmetic: for each rate the test steps through
 * frame counts and expects the string av_timecode_make_string gives from the same start. Further
 * tests cover a partly elapsed frame, the wrap past 24 hours, and inputs that must give an empty
 * string.
 */
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/timecode.h>
}

#include <ostream>

#include "encoder/smartcut/Timecode.h"

// The helper moves timecodes without FFmpeg's libraries; libavutil's own
// arithmetic is the reference.

namespace {

struct RateCase {
    const char* name;
    AVRational rate;
    const char* start;
};

// A semicolon before the frame field marks drop-frame counting to av_timecode_init_from_string.
// The last case uses a colon, so the same rate counts without drops.
const RateCase kRates[] = {
    {"Pal", {25, 1}, "01:00:00:00"},
    {"Film", {24000, 1001}, "10:59:30:12"},
    {"NtscDropFrame", {30000, 1001}, "00:58:59;29"},
    {"DoubleNtscDropFrame", {60000, 1001}, "00:09:59;58"},
    {"NtscNonDrop", {30000, 1001}, "00:00:00:00"},
};

void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.name;
}

class TimecodeRebaseAtRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(TimecodeRebaseAtRate, CountsFramesAsLibavutilDoes) {
    const RateCase& c = GetParam();
    AVTimecode reference;
    ASSERT_EQ(av_timecode_init_from_string(&reference, c.rate, c.start, nullptr), 0);
    // Hours wrap at 24 in the reference too, as RebasedTimecode does.
    reference.flags |= AV_TIMECODE_FLAG_24HOURSMAX;
    // Across minute and ten-minute boundaries, where drop-frame skips.
    for (int frames = 0; frames < 40000; frames += 37) {
        char expected[AV_TIMECODE_STR_SIZE] = {};
        av_timecode_make_string(&reference, expected, frames);
        const double seconds = frames * av_q2d(av_inv_q(c.rate));
        ASSERT_EQ(RebasedTimecode(c.start, c.rate.num, c.rate.den, seconds).toStdString(),
                  std::string(expected))
            << frames << " frames";
    }
}

INSTANTIATE_TEST_SUITE_P(, TimecodeRebaseAtRate, ::testing::ValuesIn(kRates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimecodeRebase, AFrameUnderWayCountsAsAWholeOne) {
    // 3.4 s is exactly 85 frames at 25 fps, or 3 s and 10 frames. 3.41 s is 85.25 frames, and the
    // part under way counts as frame 86, so 3 s and 11 frames.
    EXPECT_EQ(RebasedTimecode("01:00:00:00", 25, 1, 3.4), "01:00:03:10");
    EXPECT_EQ(RebasedTimecode("01:00:00:00", 25, 1, 3.41), "01:00:03:11");
}

TEST(TimecodeRebase, HoursWrapAtADay) {
    // One frame at 25 fps is 0.04 s, so the last frame of the day rolls over to midnight.
    EXPECT_EQ(RebasedTimecode("23:59:59:24", 25, 1, 0.04), "00:00:00:00");
}

// What cannot be read at the rate is left out rather than kept wrong.
TEST(TimecodeRebase, RefusesWhatItCannotRead) {
    // Too few fields, frame 25 at 25 fps, 61 minutes, a drop-frame mark at 25 fps, a zero rate,
    // negative seconds and seconds too large each give an empty string.
    EXPECT_EQ(RebasedTimecode("1:00", 25, 1, 1), "");
    EXPECT_EQ(RebasedTimecode("01:00:00:25", 25, 1, 1), "");
    EXPECT_EQ(RebasedTimecode("01:61:00:00", 25, 1, 1), "");
    EXPECT_EQ(RebasedTimecode("01:00:00;00", 25, 1, 1), "");
    EXPECT_EQ(RebasedTimecode("01:00:00:00", 0, 1, 1), "");
    EXPECT_EQ(RebasedTimecode("01:00:00:00", 25, 1, -1), "");
    EXPECT_EQ(RebasedTimecode("01:00:00:00", 25, 1, 9e12), "");
}

}  // namespace
