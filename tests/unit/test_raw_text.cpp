/*
 * Checks that DecodeKeepingBytes and EncodeKeepingBytes give back any byte string unchanged. Each
 * parameterised case decodes bytes to a QString, encodes it again and expects the original bytes.
 * Valid UTF-8 must decode exactly as QString::fromUtf8 would. No case may produce the replacement
 * character, so invalid sequences must be carried through rather than replaced. A last test checks
 * that a character held as two UTF-16 units is encoded as one character.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <ostream>
#include <string>

#include "platform/logic/RawText.h"

namespace {

struct RawCase {
    std::string name;
    QByteArray bytes;
    // When false, only the round trip and the absence of replacement characters are checked.
    bool utf8;  // valid UTF-8, read as such
};

void PrintTo(const RawCase& c, std::ostream* os) {
    *os << c.name;
}

class RawText : public ::testing::TestWithParam<RawCase> {};

}  // namespace

TEST_P(RawText, SurvivesADecodeAndAnEncode) {
    const RawCase& c = GetParam();
    const QString text = DecodeKeepingBytes(c.bytes);
    EXPECT_EQ(EncodeKeepingBytes(text), c.bytes);
    if (c.utf8) {
        EXPECT_EQ(text, QString::fromUtf8(c.bytes));
    }
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RawText,
    ::testing::Values(RawCase{"Ascii", "/srv/clips/", true},
                      RawCase{"Utf8TwoAndThreeBytes", "/srv/Vid\xc3\xa9os/\xe2\x82\xac", true},
                      RawCase{"Utf8FourBytes", "/srv/\xf0\x9f\x98\x80/", true},
                      RawCase{"Latin1Letter", "/srv/Vid\xe9os/", false},
                      RawCase{"StrayContinuation", "a\x80z", false},
                      RawCase{"OverlongSlash", "a\xc0\xafz", false},
                      RawCase{"EncodedSurrogate", "a\xed\xa0\x80z", false},
                      RawCase{"BeyondUnicode", "a\xf4\x90\x80\x80z", false},
                      RawCase{"CutAtTheEnd", "a\xe2\x82", false},
                      RawCase{"EveryHighByte",
                              [] {
                                  QByteArray all;
                                  // All 128 high bytes in a row, so no lone high byte is lost or
                                  // merged with its neighbour.
                                  for (int b = 0x80; b <= 0xFF; ++b) all += char(b);
                                  return all;
                              }(),
                              false}),
    [](const ::testing::TestParamInfo<RawCase>& info) { return info.param.name; });

TEST(RawTextEncoding, ASurrogatePairIsACharacterNotTwoBytes) {
    const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
    ASSERT_EQ(emoji.size(), 2);
    EXPECT_EQ(EncodeKeepingBytes(emoji), QByteArray("\xf0\x9f\x98\x80"));
}
