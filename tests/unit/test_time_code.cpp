/*
 * Tests the conversions between seconds and time code text. SecondsToTimeCode truncates to whole
 * seconds, and TimeCodeToSeconds reads three colon-separated fields and gives -1 for anything it
 * rejects. SecondsToExactTimeCode adds milliseconds when the value is not whole. The fraction
 * separator follows the current locale, which ScopedLocale switches for a scope. RoundHalfEven and
 * TruncateToInt64 are checked for rounding and for clamping values beyond 64 bits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "platform/logic/Numbers.h"
#include "source/TimeCode.h"
#include "support/ScopedLocale.h"

TEST(TimeCode, SecondsToTimeCodeTruncatesAndPads) {
    // A negative value signs each non-zero field rather than the whole text: -65 gives 00:-01:-05.
    // Hours have no cap at 24.
    const std::pair<double, const char*> cases[] = {
        {0, "00:00:00"},       {59.6, "00:00:59"},   {59.999, "00:00:59"}, {5.5, "00:00:05"},
        {61, "00:01:01"},      {3599.9, "00:59:59"}, {3600, "01:00:00"},   {86400, "24:00:00"},
        {360000, "100:00:00"}, {-5.5, "00:00:-05"},  {-65, "00:-01:-05"},  {-3600, "-01:00:00"},
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(SecondsToTimeCode(seconds), expected) << seconds;
}

TEST(TimeCode, TimeCodeToSecondsAcceptsLooseFields) {
    // Fields may carry a sign, and $ or 0x reads hex: $10 is 16 hours and 0x1 one minute, so 16 ×
    // 3600 + 60 = 57660. The seconds field takes an exponent, and space before or after the whole
    // text is allowed.
    const std::pair<const char*, double> cases[] = {
        {"00:00:00", 0},      {"1:2:3", 3723},       {"00:90:00", 5400}, {"00:00:75", 75},
        {"-1:00:00", -3600},  {"00:-5:00", -300},    {" 1:2:3", 3723},   {"+1:+2:+3", 3723},
        {"$10:0x1:0", 57660}, {"100:00:00", 360000}, {"0:0:1e2", 100},   {"0:0:3 ", 3},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(TimeCodeToSeconds(text), expected) << text;
}

TEST(TimeCode, TimeCodeToSecondsRejectsWithMinusOne) {
    // Refused: other than three fields, space inside the text, empty or non-numeric fields, and a
    // fraction with no leading digit. Also refused are negative seconds, a fraction in hours, an
    // exponent without digits and hours too large.
    const char* cases[] = {"",         "12:30",     "01:02:03:04", "1 :2:3",           "1: 2 :3",
                           "a:00:00",  "00:00:",    "::",          "00:00:x",          "00:00:.5",
                           "00:00:-1", "1.5:00:00", "00:00:1e",    "99999999999:00:00"};
    for (const char* text : cases) EXPECT_EQ(TimeCodeToSeconds(text), -1.0) << text;
}

TEST(TimeCode, FractionUsesTheLocaleSeparator) {
    // In the C locale only the dot is accepted; under German only the comma is.
    EXPECT_EQ(TimeCodeToSeconds("00:00:05.5"), 5.5);
    EXPECT_EQ(TimeCodeToSeconds("00:00:05,5"), -1.0);
    const ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(TimeCodeToSeconds("00:00:05,5"), 5.5);
    EXPECT_EQ(TimeCodeToSeconds("00:00:05.5"), -1.0);
}

TEST(TimeCode, RoundTripDropsTheFraction) {
    // Time codes carry no fraction, so a round trip gives back the truncated value.
    for (double seconds : {0.0, 5.5, 59.999, 3723.0, 360000.4})
        EXPECT_EQ(TimeCodeToSeconds(SecondsToTimeCode(seconds)), std::trunc(seconds)) << seconds;
}

// Beyond 64 bits the result clamps to the nearest end; nothing is undefined.
TEST(TimeCode, OutOfRangeSecondsClamp) {
    const double inf = std::numeric_limits<double>::infinity();
    // 2562047788015215 h 13 min 4 s is 9223372036854774784 seconds, the largest double below 2^63.
    // Both infinities clamp to it and NaN shows as zero.
    const std::pair<double, const char*> cases[] = {
        {1e300, "2562047788015215:13:04"},   {9.3e18, "2562047788015215:13:04"},
        {inf, "2562047788015215:13:04"},     {-1e300, "-2562047788015215:-13:-04"},
        {-inf, "-2562047788015215:-13:-04"}, {std::nan(""), "00:00:00"},
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(SecondsToTimeCode(seconds), expected) << seconds;
    // The time code a fuzzer found: 32-bit wrap in the whole minutes, then a
    // huge fraction.
    const double huge = TimeCodeToSeconds("$7FFFFFFF:0x10:1e300");
    // The huge seconds field swamps the other fields, so the sum is exactly 1e300, which then
    // clamps like any other huge value.
    EXPECT_EQ(huge, 1e300);
    EXPECT_EQ(SecondsToTimeCode(huge), "2562047788015215:13:04");
}

TEST(Numbers, RoundHalfEvenClampsBeyond64Bits) {
    // The largest double below 2^63; RoundHalfEven gives this or its negative instead of
    // overflowing.
    const qint64 top = 9223372036854774784;
    EXPECT_EQ(RoundHalfEven(1e300), top);
    EXPECT_EQ(RoundHalfEven(-1e300), -top);
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::infinity()), top);
    EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
    // The fraction is dropped toward zero, also for negatives.
    EXPECT_EQ(TruncateToInt64(-5.5), -5);
    EXPECT_EQ(TruncateToInt64(59.999), 59);
}

TEST(Numbers, RoundHalfEven) {
    // Ties go to the even neighbour: 12.5 gives 12, 37.5 gives 38 and -2.5 gives -2. Other values
    // round to the nearest integer.
    const std::pair<double, qint64> cases[] = {{12.5, 12}, {37.5, 38},  {0.5, 0},   {1.5, 2},
                                               {-2.5, -2}, {2.4999, 2}, {89.5, 90}, {-0.6, -1}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(RoundHalfEven(value), expected) << value;
}

// --- Marks to the millisecond -----------------------------------------

struct ExactCase {
    const char* name;
    double seconds;
    const char* shown;  // with "." as the separator
};

void PrintTo(const ExactCase& c, std::ostream* os) {
    *os << c.name;
}

class ExactTimeCode : public ::testing::TestWithParam<ExactCase> {};

TEST_P(ExactTimeCode, ShowsMillisecondsOnlyWhenNotWhole) {
    EXPECT_EQ(SecondsToExactTimeCode(GetParam().seconds), GetParam().shown);
}

TEST_P(ExactTimeCode, ReadsBackWhatItShowsInEitherLocale) {
    for (const QLocale& locale : {QLocale(QLocale::C), QLocale(QLocale::German, QLocale::Germany)}) {
        const ScopedLocale scoped(locale);
        const QString shown = SecondsToExactTimeCode(GetParam().seconds);
        // What is shown must read back to the same text and the same whole milliseconds, under
        // both the C and German locales.
        EXPECT_EQ(SecondsToExactTimeCode(TimeCodeToSeconds(shown)), shown) << shown.toStdString();
        EXPECT_EQ(WholeMilliseconds(TimeCodeToSeconds(shown)),
                  WholeMilliseconds(GetParam().seconds))
            << shown.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    TimeCode, ExactTimeCode,
    ::testing::Values(ExactCase{"Zero", 0, "00:00:00"},
                      ExactCase{"WholeSecondKeepsTheShortForm", 61, "00:01:01"},
                      ExactCase{"HalfSecond", 5.5, "00:00:05.500"},
                      ExactCase{"TruncatesBelowTheMillisecond", 59.9996, "00:00:59.999"},
                      ExactCase{"FrameOf2997", 1001.0 / 30000 * 31, "00:00:01.034"},
                      ExactCase{"SumNoiseIsNoLostMillisecond", 10.7 - 3, "00:00:07.700"},
                      ExactCase{"LeadingZerosInTheFraction", 3600.007, "01:00:00.007"},
                      ExactCase{"NegativeUnderOneSecond", -0.25, "00:00:-00.250"},
                      ExactCase{"NegativeWithMinutes", -65.5, "00:-01:-05.500"}),
    [](const ::testing::TestParamInfo<ExactCase>& info) { return std::string(info.param.name); });

TEST(TimeCode, ExactTimeCodeUsesTheLocaleSeparator) {
    const ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(SecondsToExactTimeCode(5.5), "00:00:05,500");
    EXPECT_EQ(TimeCodeToSeconds("00:00:05,500"), 5.5);
}
