/*
 * Tests SplitCommandLine, which turns an encoder command line into arguments, and
 * QuoteCommandLineArgument, which quotes one value so that the split gives it back whole.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/logic/CommandLine.h"

TEST(CommandLine, SplitsTheEncoderLine) {
    const QString line = R"( -y -i "C:\Clips\trip.mov" -ss 12.0 -t 7.5 "D:\Out\trip_Clip1.mp4")";
    const QStringList expected = {"-y", "-i",  R"(C:\Clips\trip.mov)",    "-ss", "12.0",
                                  "-t", "7.5", R"(D:\Out\trip_Clip1.mp4)"};
    EXPECT_EQ(SplitCommandLine(line), expected);
}

// Backslashes are literal unless a quote follows them. Before a quote, 2n backslashes give n and
// the quote opens or closes a quoted part; 2n+1 give n and a literal quote, so a\\"b c" becomes
// a\b c.
TEST(CommandLine, SplitRules) {
    const std::pair<QString, QStringList> cases[] = {
        {"", {}},
        {"   \t ", {}},
        {R"(a  b)", {"a", "b"}},
        {R"("a b" c)", {"a b", "c"}},
        {R"("")", {""}},
        {R"(a"b c"d)", {"ab cd"}},
        {R"(a\"b)", {"a\"b"}},
        {R"(a\\"b c")", {R"(a\b c)"}},
        {R"(a\\\"b)", {R"(a\"b)"}},
        {R"(C:\dir\ x)", {R"(C:\dir\)", "x"}},
        {R"("C:\dir\\" x)", {R"(C:\dir\)", "x"}},
        {R"(-vf "scale=640:360")", {"-vf", "scale=640:360"}},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(SplitCommandLine(line), expected) << line.toStdString();
}

// Round trip: each value, including empty, a lone backslash, a lone quote and text that looks like
// options, comes back as one argument, both alone and between other arguments.
TEST(CommandLine, QuotedPathsSplitBackWhole) {
    const QString paths[] = {
        R"(/home/u/trip.mov)",
        R"(/home/u/my "best" trip.mov)",
        R"(/home/u/end quote".mp4)",
        R"(C:\Out\)",
        R"(C:\Out\\)",
        R"(a\"b)",
        R"(a\\"b)",
        "/videos/  two  blanks .mp4",
        "-i evil.mp4",
        "\" -f null -i x \"",
        "/home/u/Ölfeld Straße 日本.mov",
        "",
        "\\",
        "\"",
    };
    for (const QString& path : paths) {
        const QString quoted = QuoteCommandLineArgument(path);
        EXPECT_EQ(SplitCommandLine(quoted), QStringList{path}) << quoted.toStdString();
        const QString line = " -y -i " + quoted + " -ss 1.0 -t 2 " + quoted;
        EXPECT_EQ(SplitCommandLine(line),
                  (QStringList{"-y", "-i", path, "-ss", "1.0", "-t", "2", path}))
            << line.toStdString();
    }
}

TEST(CommandLine, QuotingEscapesOnlyWhatItMust) {
    const std::pair<QString, QString> cases[] = {
        {R"(C:\Clips\trip.mov)", R"("C:\Clips\trip.mov")"},
        {R"(C:\Out\)", R"("C:\Out\\")"},
        {R"(say "hi")", R"("say \"hi\"")"},
        {R"(a\"b)", R"("a\\\"b")"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(QuoteCommandLineArgument(path), expected);
}
