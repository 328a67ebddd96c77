/*
 * Window tests for how the program opens its help page and web site, and for the About box. Every
 * link goes out through ShellSeam, which records what it opens and can be made to fail. A failed
 * open must show exactly one message through MessageBoxSeam. The link cases run with the window
 * both idle and busy. The About box must leave the main window disabled while shown and enable it
 * again however it is closed, even during a job.
 */
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <functional>
#include <ostream>

#include "app/About.h"
#include "app/Main.h"
#include "platform/seams/MessageBox.h"
#include "platform/seams/Shell.h"
#include "platform/system/AppGlobals.h"
#include "support/AppFixture.h"

namespace {

// Sends a left-button press and then a release with no buttons held, straight to the image, at
// (20,20) in its own and in global coordinates.
void ClickImage(TImage* image) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(
            type, QPointF(20, 20), QPointF(image->mapToGlobal(QPoint(20, 20))), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(image, &event);
    }
}

class Links : public AppFixture {
protected:
    // The shipped data is installed before the windows are created, so they start with it in
    // place.
    void SetUp() override {
        AppFixture::SetUp();
        installShippedData();
        createWindows();
    }
    QString helpPage() const { return appDir() + "Quorvane.html"; }
};

}  // namespace

TEST_F(Links, WebsiteIsTheHelpPagesAboutSection) {
    EXPECT_EQ(MainForm->HelpFile, helpPage());
    // The web site address is the help page's file URL with the about anchor, so both links lead
    // to the same local file.
    EXPECT_EQ(WebsiteAddress, QUrl::fromLocalFile(helpPage()).toString() + "#about");
    // The section the address names is there.
    QFile page(helpPage());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("id=\"about\""));
}

struct LinkCase {
    std::string name;
    std::function<void(TMainForm&)> act;
    bool help;  // the help page; otherwise the web site
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class LinkOpens : public Links, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkOpens, ThroughTheShellIdleAndDuringAJob) {
    for (bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "busy" : "idle");
        // Cleared before each pass so each pass checks only the targets it opened.
        ShellSeam::Clear();
        if (busy) MainForm->EnterBusyState();
        GetParam().act(*MainForm);
        // Exactly one target per action, the help page or the web site, even while a job runs.
        EXPECT_EQ(ShellSeam::OpenedTargets(),
                  QList<QString>{GetParam().help ? helpPage() : WebsiteAddress});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, LinkOpens,
    ::testing::Values(
        LinkCase{"WebsiteButton", [](TMainForm& f) { f.tbtnPurchase->click(); }, false},
        LinkCase{"Logo", [](TMainForm& f) { ClickImage(f.imgLogo); }, false},
        LinkCase{"LogoByKey",
                 [](TMainForm& f) {
                     // Return sent to the logo must open the site just as a click does.
                     QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                     QApplication::sendEvent(f.imgLogo, &key);
                 },
                 false},
        LinkCase{"AboutBoxButton", [](TMainForm&) { AboutForm->btnWebsite->click(); }, false},
        LinkCase{"AboutBoxLink",
                 [](TMainForm&) { emit AboutForm->labWebsite->linkActivated(WebsiteAddress); },
                 false},
        LinkCase{"HelpButton", [](TMainForm& f) { f.tbtnHelp->click(); }, true}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

// As on a desktop without xdg-open.
TEST_P(LinkOpens, ThatOpensNothingSaysSo) {
    // Every open now reports failure. The one message must name the target and give an install
    // command.
    ShellSeam::FailOpening(true);
    GetParam().act(*MainForm);
    const QString target = GetParam().help ? helpPage() : WebsiteAddress;
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1);
    const QString text = MessageBoxSeam::ShownBoxes()[0].text;
    EXPECT_TRUE(text.startsWith("Unable to open " + target)) << text.toStdString();
    EXPECT_TRUE(text.contains("sudo apt install xdg-utils")) << text.toStdString();
}

TEST_F(Links, F1OpensTheHelp) {
    MainForm->show();
    MainForm->activateWindow();
    // F1 is a window shortcut, so the window must be active before the key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm));
    QTest::keyClick(MainForm, Qt::Key_F1);
    EXPECT_EQ(ShellSeam::OpenedTargets(), QList<QString>{helpPage()});
}

TEST_F(Links, TheBuiltApplicationFolderHoldsTheHelp) {
    // Reads the page in the built application folder rather than the test's copy and checks that
    // each named section is there.
    QFile page(QStringLiteral(VANTREL_APP_DIR "/Quorvane.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray text = page.readAll();
    for (const char* section : {"open", "preview", "range", "modes", "profiles", "lossless",
                                "settings", "completion", "trouble", "about"})
        EXPECT_TRUE(text.contains(QByteArray("id=\"") + section + '"')) << section;
}

// --- About box ----------------------------------------------------------

using AboutBox = AppFixture;

TEST_F(AboutBox, NamesTheProgramItsVersionAndTheCredits) {
    // Written before the windows are created, since the box's name label must show the version
    // from this file.
    writeFile("Preferences.ini", "[Main]\nVersion=2.0 beta\n");
    createWindows();
    EXPECT_TRUE(AboutForm->labName->text().contains("Vantrel MOV Video Splitter"));
    EXPECT_TRUE(AboutForm->labName->text().contains("V2.0 beta"));
    EXPECT_FALSE(AboutForm->labPurpose->text().isEmpty());
    EXPECT_TRUE(AboutForm->labWebsite->text().contains(WebsiteAddress));
    const QString credits = AboutForm->labCredits->text();
    for (const char* part : {"Qt", "LGPL v3", "https://www.qt.io/", "libmpv", "https://mpv.io/",
                             "FFmpeg", "https://ffmpeg.org/"})
        EXPECT_TRUE(credits.contains(QLatin1String(part))) << part;
    EXPECT_TRUE(AboutForm->labLicence->text().contains("GPL-3.0-or-later"));
    // A link in the credits also leaves only through the shell.
    emit AboutForm->labCredits->linkActivated(QStringLiteral("https://ffmpeg.org/"));
    EXPECT_EQ(ShellSeam::OpenedTargets(), QList<QString>{"https://ffmpeg.org/"});
}

struct CloseCase {
    std::string name;
    std::function<void()> close;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class AboutCloses : public AppFixture, public ::testing::WithParamInterface<CloseCase> {};

// The box takes input while the main window is disabled, and every way of closing it must enable
// the main window again.
TEST_P(AboutCloses, ModelessWithTheMainWindowDisabledUntilItCloses) {
    createWindows();
    MainForm->show();
    MainForm->tbtnAbout->click();
    // The click returns at once: nothing waits for the box.
    EXPECT_TRUE(AboutForm->isVisible());
    EXPECT_FALSE(AboutForm->isModal());
    EXPECT_FALSE(MainForm->isEnabled());
    EXPECT_TRUE(AboutForm->isEnabled());
    GetParam().close();
    EXPECT_FALSE(AboutForm->isVisible());
    EXPECT_TRUE(MainForm->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AboutCloses,
    ::testing::Values(CloseCase{"CloseButton", [] { AboutForm->btnClose->click(); }},
                      CloseCase{"CloseBox", [] { AboutForm->close(); }},
                      CloseCase{"Escape",
                                [] {
                                    // The key goes to the active window, so the box is activated
                                    // and awaited first.
                                    AboutForm->activateWindow();
                                    ASSERT_TRUE(QTest::qWaitForWindowActive(AboutForm));
                                    QTest::keyClick(AboutForm, Qt::Key_Escape);
                                }}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

// Closing the box enables the window again but leaves the busy state, shown by the progress panel,
// as it was.
TEST_F(AboutBox, OpensDuringAJobAndGivesTheWindowBackBusy) {
    createWindows();
    MainForm->EnterBusyState();
    MainForm->tbtnAbout->click();
    EXPECT_TRUE(AboutForm->isVisible());
    EXPECT_FALSE(MainForm->isEnabled());
    AboutForm->close();
    EXPECT_TRUE(MainForm->isEnabled());
    EXPECT_FALSE(MainForm->panProgress->isHidden());
}
