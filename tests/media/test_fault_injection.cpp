// Faults from outside the program, injected for real: damaged sources,
// sections the source cannot fill, hostile values in INI files. Each must
// end in a clear message, never in a hang or a false success.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

#include "app/Main.h"
#include "platform/seams/MessageBox.h"
#include "platform/widgets/ValueListEditor.h"
#include "prefs/Preferences.h"
#include "prefs/Settings.h"
#include "profiles/OptionAssembly.h"
#include "profiles/OutputSettings.h"
#include "split/SplitJob.h"
#include "support/Media.h"
#include "support/PreferencesFixture.h"
#include "support/ProfileFixture.h"
#include "support/RealEncoder.h"

namespace {

// A profile listing rows 0 to listed - 1 under a Para of para; every row is a
// sound fixed row sending "-x v".
QByteArray ProfileWithRows(const QByteArray& para, int listed) {
    QByteArray text = "[Main]\nType=mp4\nPara=" + para + "\n";
    // Rows are listed in Main as "0=R0", "1=R1" and so on, each naming its own section.
    for (int i = 0; i < listed; ++i)
        text += QByteArray::number(i) + "=R" + QByteArray::number(i) + "\n";
    // ReadOnly=1 and List=0 make every row a fixed one sending cmd and Value, so each row taken
    // adds " -x v" to the options.
    for (int i = 0; i < listed; ++i)
        text += "[R" + QByteArray::number(i) +
                "]\nSort=1\nReadOnly=1\nList=0\nCaption=c\nValue=v\ncmd=-x\n";
    return text;
}

// name labels the case, para is Para's raw text, listed the rows written, and rowsTaken the rows
// the editor must end with.
struct THostileProfile {
    const char* name;
    QByteArray para;
    int listed;
    // Either 0, when Para is refused and the rows are skipped, or all listed rows: ParaAtTheBound
    // takes 1000.
    int rowsTaken;
};

void PrintTo(const THostileProfile& profile, std::ostream* os) {
    *os << profile.name;
}

class HostileProfile : public ProfileFixture,
                       public ::testing::WithParamInterface<THostileProfile> {};

}  // namespace

// Para beyond the bound once took hours; now the profile's rows are skipped
// and the program goes on.
TEST_P(HostileProfile, RowCountBeyondTheBoundSkipsTheRows) {
    const THostileProfile& c = GetParam();
    const QString path = loadProfile(ProfileWithRows(c.para, c.listed));
    // A refused Para leaves the video list editor empty, even with rows written under it.
    EXPECT_EQ(opSettingForm->vleVideo->RowCount(), c.rowsTaken);
    QString options;
    // The options built from the loaded profile; with no row taken the expected text is the empty
    // string.
    BuildEncoderOptions(path, opSettingForm->Profile(), options);
    EXPECT_EQ(options, QString(" -x v").repeated(c.rowsTaken));
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileProfile,
                         ::testing::Values(THostileProfile{"ParaNearInt32Max", "0x7FFFFFFF", 3, 0},
                                           THostileProfile{"ParaDollarHex", "$7FFFFFFF", 3, 0},
                                           THostileProfile{"ParaOverTheBound", "1001", 1001, 0},
                                           THostileProfile{"ParaAtTheBound", "1000", 1000, 1000},
                                           THostileProfile{"ParaNegative", "-5", 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

using HostilePreferences = PreferencesFixture;

// A folder name holding line breaks once wrote keys of its own.
TEST_F(HostilePreferences, LineBreaksInTheOutputFolderWriteNoLines) {
    // Both sections start unchecked, so an injected "=1" would show as a checked box after
    // loading.
    writePreferences("[Main]\nAuto Turn Off=0\n[Default]\nAuto Turn Off=0\n");
    createWindows();
    // The text holds line breaks and a section header; written as it is, it would add keys of its
    // own under Main.
    SettingForm->edtOutputDir->setText("/tmp/x\n[Main]\nAuto Turn Off=1\r\nAuto Exit=1");
    SavePreferences();
    // The injected keys would only take effect at the start of a line.
    EXPECT_FALSE(preferences().contains("\nAuto Turn Off=1")) << preferences().toStdString();
    EXPECT_FALSE(preferences().contains("\nAuto Exit=1")) << preferences().toStdString();
    // Cleared so the text checked below comes from loading, not from the edit box.
    SettingForm->edtOutputDir->clear();
    LoadPreferences("Main");
    EXPECT_FALSE(SettingForm->chkTurnoff->isChecked());
    EXPECT_FALSE(SettingForm->chkExit->isChecked());
    // Each \n and each \r becomes a space, so \r\n leaves two spaces before "Auto Exit".
    EXPECT_EQ(SettingForm->edtOutputDir->text(), "/tmp/x [Main] Auto Turn Off=1  Auto Exit=1");
}

namespace {

// A source made for one case, with the range to split and what must follow.
struct TMediaFault {
    // source makes the file in the app folder; start and end are time codes; count is the number
    // of clips; caption is the one box expected; check inspects its text and details.
    const char* name;
    std::function<QString(const QString& appDir)> source;
    const char* start;
    const char* end;
    int count;
    const char* caption;
    std::function<void(const QString& text, const QString& details)> check;
};

void PrintTo(const TMediaFault& fault, std::ostream* os) {
    *os << fault.name;
}

QString WholeSource() {
    // faststart puts the index before the data, so a cut-off copy still opens as 40 s long.
    return SharedMedia("faststart_40.mp4",
                       {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=40", "-f",
                        "lavfi", "-i", "sine=sample_rate=44100:duration=40", "-shortest",
                        "-pix_fmt", "yuv420p", "-movflags", "+faststart"});
}

// The whole source is made once and shared by the cases.
const SharedMediaMaker kWholeSource([] { WholeSource(); });

// 40 s with its index at the front, cut off after 55 % of its bytes: it
// opens as 40 s long, and reading runs dry about halfway.
QString TruncatedSource(const QString& appDir) {
    QFile in(WholeSource());
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QFile out(appDir + "truncated.mp4");
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    // Integer arithmetic: size * 55 / 100 rounds down to a whole byte.
    out.write(in.read(in.size() * 55 / 100));
    return out.fileName();
}

// The app folder is not needed; the same 20 s clip serves every case.
QString Twenty(const QString&) {
    return MakeClip(20);
}

class MediaFault : public RealEncoderFixture, public ::testing::WithParamInterface<TMediaFault> {};

}  // namespace

TEST_P(MediaFault, EndsInAClearMessage) {
    const TMediaFault& fault = GetParam();
    split(fault.source(appDir()), fault.start, fault.end, fault.count);
    // Exactly one box: the job neither hung silently nor reported twice.
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1);
    const auto& box = MessageBoxSeam::ShownBoxes().first();
    EXPECT_EQ(box.caption, fault.caption) << box.text.toStdString();
    fault.check(box.text, box.details);
    // After failure or success the job is back at Idle and can start again.
    EXPECT_EQ(MainForm->JobState(), TJobState::Idle);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MediaFault,
    ::testing::Values(
        TMediaFault{"TruncatedSource", TruncatedSource, "00:00:00", "00:00:40", 1,
                    "Splitting Failed",
                    [](const QString& text, const QString&) {
                        // The clip's length depends on where reading ran dry, so only the
                        // message's start and end are fixed.
                        EXPECT_TRUE(
                            text.startsWith("truncated_Clip1.mp4 is not a complete clip.\n"
                                            "Clip 1 is "))
                            << text.toStdString();
                        EXPECT_TRUE(
                            text.contains(" s long, 40.0 s were asked: the source ended "
                                          "early or could not be read."))
                            << text.toStdString();
                    }},
        TMediaFault{"SectionStartsAfterTheEnd", Twenty, "00:00:00", "00:01:00", 3,
                    "Splitting Failed",
                    [](const QString& text, const QString&) {
                        // 60 s in 3 clips gives 20 s each; clip 2 starts at 20.0 s, where the 20 s
                        // source ends.
                        EXPECT_EQ(text.toStdString(),
                                  "clip_20_Clip2.mp4 is not a complete clip.\nClip 2 is empty: its "
                                  "section starts at 20.0 s, and the source ends at 20.0 s.");
                    }},
        TMediaFault{"EndOfAVanishingFraction", Twenty, "00:00:00", "00:00:1e-20", 1,
                    "Splitting Failed",
                    [](const QString& text, const QString&) {
                        // An end of 1e-20 s gives a section shorter than one frame.
                        EXPECT_EQ(text.toStdString(),
                                  "clip_20_Clip1.mp4 is not a complete clip.\nClip 1 is empty: its "
                                  "section is shorter than one frame.");
                    }},
        TMediaFault{"SectionRunsPastTheEnd", Twenty, "00:00:10", "00:00:40", 1, "Completed",
                    [](const QString& text, const QString& details) {
                        EXPECT_EQ(text, "Splitting is completed successfully.");
                        // Running past the end is no fault: 10 s to 40 s of a 20 s source makes
                        // one 10 s clip.
                        EXPECT_TRUE(details.startsWith("Clips made:\nclip_20_Clip1.mp4, 10.0 s, "))
                            << details.toStdString();
                    }}),
    [](const auto& info) { return std::string(info.param.name); });
