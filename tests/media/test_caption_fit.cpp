/*
 * Checks that each caption in the app's windows fits the box it is drawn in, once the windows hold
 * the longest texts they show at run time. Misfit measures one control with its font metrics and
 * its style's pixel metrics. It returns a readable reason, or an empty string when the text fits
 * or the control is of a kind it does not measure. Each WindowCase supplies a getter for one
 * window and an optional step that fills its controls. The parameterized test installs data,
 * creates the windows, runs that step, settles the layout, then passes every descendant widget
 * through Misfit; a separate test checks that the two time fields leave room for the widest time
 * texts.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QToolButton>
#include <functional>
#include <ostream>
#include <string>

#include "app/About.h"
#include "app/Main.h"
#include "platform/media/FilterGraph.h"
#include "prefs/Settings.h"
#include "profiles/CustomSize.h"
#include "profiles/OutputSettings.h"
#include "split/Countdown.h"
#include "support/AppFixture.h"
#include "support/Media.h"

namespace {

// Room a push button needs around its caption: the frame and a little air.
constexpr int ButtonFrame = 8;

// Why a control's caption does not fit its box, or nothing.
QString Misfit(QWidget* control) {
    // A failure names the control by objectName, or by its class name when it has none, so an
    // unnamed widget still shows up in the report.
    const QString name = control->objectName().isEmpty()
                             ? QString::fromLatin1(control->metaObject()->className())
                             : control->objectName();
    const QFontMetrics metrics = control->fontMetrics();
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // Wrapped and rich text are painted over several lines or with markup, so a one-line
        // advance of the raw text would not match what is drawn; an empty label has nothing to
        // measure.
        if (label->text().isEmpty() || label->wordWrap() || Qt::mightBeRichText(label->text()))
            return {};
        // contentsRect leaves out the frame and margins, so the caption is held to the area it is
        // painted in; both the width of the single line and the font height must fit.
        const QRect box = label->contentsRect();
        const int width = metrics.horizontalAdvance(label->text());
        if (width > box.width() || metrics.height() > box.height())
            return QStringLiteral("label \"%1\": %2x%3 in %4x%5")
                .arg(label->text())
                .arg(width)
                .arg(metrics.height())
                .arg(box.width())
                .arg(box.height());
        return {};
    }
    // A widget that is neither a label nor a button passes, and so does a button without a
    // caption.
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (!button || button->text().isEmpty()) return {};
    int needed = 0;
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
        // The mark, the gap after it, then the caption as drawn (a trailing
        // space takes no room).
        const bool radio = qobject_cast<QRadioButton*>(button);
        const QStyle* style = button->style();
        // Radio buttons and check boxes use different indicator and spacing metrics, so the style
        // is asked for the pair that matches the kind of button.
        needed = style->pixelMetric(
                     radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth,
                     nullptr, button) +
                 style->pixelMetric(
                     radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing,
                     nullptr, button) +
                 metrics.horizontalAdvance(button->text().trimmed());
    } else if (qobject_cast<QPushButton*>(button)) {
        QString caption = button->text();
        // The '&' marks a mnemonic and is not painted, so it is taken out before measuring:
        // "&Start" is measured as "Start".
        caption.remove('&');
        needed = metrics.horizontalAdvance(caption) + ButtonFrame;
        // An icon sits beside the caption, so its width plus 4 pixels of gap are added: a 16-pixel
        // icon adds 20.
        if (!button->icon().isNull()) needed += button->iconSize().width() + 4;
    } else if (qobject_cast<QToolButton*>(button)) {
        // A tool button's caption is measured as it stands, with the same frame allowance as a
        // push button.
        needed = metrics.horizontalAdvance(button->text()) + ButtonFrame;
    } else {
        // Other kinds of button are not measured.
        return {};
    }
    // For buttons only the width is checked: a push button whose caption is 60 pixels wide needs
    // 68, and fails in a button 66 pixels wide.
    if (needed > button->width())
        return QStringLiteral("%1 \"%2\": needs %3, has %4")
            .arg(name, button->text())
            .arg(needed)
            .arg(button->width());
    return {};
}

// One parameter of CaptionFit. The name titles the test. window is only called after
// createWindows, so it returns the form that this test created.
struct WindowCase {
    std::string name;
    std::function<QWidget*()> window;
    // Puts the longest texts the window shows at run time into its controls.
    std::function<void()> longestTexts;
};

// Lets googletest print a case by its name in test output, instead of as raw bytes.
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class CaptionFit : public AppFixture, public ::testing::WithParamInterface<WindowCase> {};
using CaptionFitTimeFields = AppFixture;

}  // namespace

TEST_P(CaptionFit, EveryCaptionFitsItsBox) {
    installShippedData();
    createWindows();
    // A case without longest texts leaves the std::function empty, so it is only called when set.
    if (GetParam().longestTexts) GetParam().longestTexts();
    QWidget* window = GetParam().window();
    // The new texts change size hints. Activating the layout resizes the controls now, so the
    // boxes that are measured match the texts just set.
    if (window->layout()) window->layout()->activate();
    // findChildren searches recursively, so controls inside nested panels are measured too. Each
    // misfit is its own failure, so one run reports all of them.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const QString misfit = Misfit(control);
        EXPECT_TRUE(misfit.isEmpty()) << misfit.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CaptionFit,
    ::testing::Values(WindowCase{"Main", [] { return MainForm; },
                                 [] {
                                     // Each label gets its widest form: 100% for the progress
                                     // labels and a time with two digits in every field.
                                     MainForm->labCurProgress->setText("100%");
                                     MainForm->labTotalProgress->setText("100%");
                                     MainForm->labElapsed->setText("99:59:59");
                                     MainForm->labRemaining->setText("99:59:59");
                                 }},
                      // Paused on a time with milliseconds, with both marks set: the
                      // widest time codes (digits are equally wide).
                      WindowCase{"MainPausedWithMillisecondMarks", [] { return MainForm; },
                                 [] {
                                     // A 3-second clip is loaded and paused, then the position and
                                     // both range marks are set to values with millisecond parts.
                                     MainForm->LoadSource(MakeClip(3));
                                     MainForm->imgPauseClick();
                                     MainForm->FilterGraph->SetPosition(2999);
                                     MainForm->tkbProgressTimer();
                                     MainForm->SetRangeStart(0.001);
                                     MainForm->SetRangeEnd(2.999);
                                 }},
                      WindowCase{"Settings", [] { return SettingForm; }, {}},
                      WindowCase{"CountdownTurnOff", [] { return CountDownForm; },
                                 [] {
                                     // The countdown window shows one of two pairs of texts, and
                                     // each pair gets its own case so both are measured at full
                                     // length.
                                     CountDownForm->btnDoNow->setText("Turn off Now");
                                     CountDownForm->labMessage->setText(
                                         "The computer will be turned off within 10 seconds.");
                                 }},
                      WindowCase{"CountdownExit", [] { return CountDownForm; },
                                 [] {
                                     CountDownForm->btnDoNow->setText("Exit Now");
                                     CountDownForm->labMessage->setText(
                                         "The program will exit within 10 seconds.");
                                 }},
                      WindowCase{"About", [] { return AboutForm; }, {}},
                      WindowCase{"ProfileEditor", [] { return opSettingForm; }, {}},
                      WindowCase{"Size", [] { return SizeForm; }, {}}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

// A time field shows a mark with milliseconds whole, without scrolling.
TEST_F(CaptionFitTimeFields, ShowAMarkWithMillisecondsWhole) {
    createWindows();
    for (QLineEdit* field : {MainForm->edtStart, MainForm->edtEnd}) {
        // The option carries the field's state and frame width, so subElementRect returns the
        // contents area for this field under its style.
        QStyleOptionFrame option;
        option.initFrom(field);
        option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
        const QRect contents =
            field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
        // Text margins set on the field shrink the room further, on top of the 4 pixels of air.
        const QMargins margins = field->textMargins();
        // QLineEdit keeps 2 pixels of air on either side of its text.
        const int room = contents.width() - margins.left() - margins.right() - 4;
        // Both the widest positive time and a negative one, which has one more character, must fit
        // in full.
        for (const char* text : {"99:59:59.999", "00:00:-05.500"})
            EXPECT_LE(field->fontMetrics().horizontalAdvance(text), room) << text;
    }
}
