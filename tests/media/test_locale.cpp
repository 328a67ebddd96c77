#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

#include "app/Main.h"
#include "platform/logic/Numbers.h"
#include "split/EncoderCommand.h"
#include "support/FakeEncoder.h"
#include "support/ScopedLocale.h"

// The program speaks the user's locale to the encoder on purpose: a German
// user's command line and progress carry a decimal comma.
namespace {

QLocale German() {
    return QLocale(QLocale::German, QLocale::Germany);
}

}  // namespace

TEST(Locale, NumbersForTheEncoderUseTheLocaleSeparator) {
    const ScopedLocale german(German());
    EXPECT_EQ(LocaleDecimalSeparator(), QChar(','));
    EXPECT_EQ(FormatSectionStart(12.5), "12,5");
    EXPECT_EQ(FormatSectionStart(13.3333333), "13,333");
    EXPECT_EQ(FormatSectionLength(7.5), "7,5");
    double value = 0;
    EXPECT_TRUE(TryParseLocaleFloat("2,5", &value));
    EXPECT_DOUBLE_EQ(value, 2.5);
}

TEST(Locale, TestsRunWithAPointSeparator) {
    EXPECT_EQ(LocaleDecimalSeparator(), QChar('.'));
    EXPECT_EQ(FormatSectionStart(12.5), "12.5");
}

using LocaleJob = FakeEncoderFixture;

TEST_F(LocaleJob, CommaInTheCommandLineAndInTheProgressIsReadBack) {
    const ScopedLocale german(German());
    installEncoder("printf 'frame=3 time=2,5 bitrate=x'; sleep 0.3\n");
    QList<int> currents;
    QObject::connect(MainForm->pgbCurrent, &QProgressBar::valueChanged,
                     [&](int value) { currents.append(value); });
    runJob();
    const QStringList lines = loggedCommandLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("-ss 10,0 -t 10 ")) << lines[0].toStdString();
    // The 10 s section is a quarter done at 2,5 s.
    EXPECT_EQ(currents.value(0), 25);
}
