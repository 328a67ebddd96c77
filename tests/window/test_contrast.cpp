/*
 * Measures rendered contrast against a needed ratio for the settings editor's grid, the main
 * window's time labels and the position bar, each in the light and the dark palette. Each case
 * grabs a widget or part of one as RGB32 pixels and scores it with InkContrast, or with
 * SelectionContrast, which compares grabs taken before and after a selection. The fixture installs
 * LookPalette before building the windows, opens the editor on the example profile, and puts the
 * application palette back in TearDown. Closing tests pin ContrastRatio, SoftestWithContrast and
 * InkOn to known values.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "app/Look.h"
#include "app/Main.h"
#include "platform/widgets/Contrast.h"
#include "platform/widgets/DSTrackBar.h"
#include "platform/widgets/ValueListEditor.h"
#include "support/ProfileFixture.h"

// Contrast is measured on the rendered pixels: a part's ground is the
// colour most of its pixels have, and its ink the pixel that stands out
// from that ground the most (the core of a glyph stroke, a channel edge).

namespace {

// Counts each exact colour and keeps the first one with the highest count. On a tie, the strict >
// keeps whichever colour QHash yields first, an order it does not fix. An empty image gives 0,
// read as opaque black.
QColor Ground(const QImage& image) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    QRgb ground = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) std::tie(ground, most) = std::make_pair(it.key(), it.value());
    return QColor::fromRgb(ground);
}

// Starting at 1.0, the ratio of a colour with itself, means an image with no ink scores 1. Only
// the strongest pixel counts, not an average, so anti-aliased edges do not pull the result down.
double InkContrast(const QImage& image) {
    const QColor ground = Ground(image);
    double strongest = 1.0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            strongest = qMax(strongest, ContrastRatio(image.pixelColor(x, y), ground));
    return strongest;
}

// A null part grabs the whole widget; RGB32 makes every pixel opaque, so Ground counts equal
// colours as one key.
QImage Grab(QWidget* widget, const QRect& part = QRect()) {
    return widget->grab(part.isNull() ? widget->rect() : part)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// visualRect is in viewport coordinates, so the grab is taken from the viewport rather than from
// the grid with its headers and frame.
QImage Cell(TValueListEditor* grid, int row, int column) {
    return grid->viewport()
        ->grab(grid->visualRect(grid->model()->index(row, column)))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The bar away from its thumb and ticks, where only the channel lies on
// the window.
QImage Channel(TDSTrackBar* bar) {
    return Grab(bar, QRect(bar->width() / 2, 0, bar->width() / 4, bar->height()));
}

// The pixels the selection changed against what they showed before, and
// against the window around the bar.
double SelectionContrast(TDSTrackBar* bar, bool againstWindow) {
    bar->SetSelStart(0);
    bar->SetSelEnd(0);
    const QImage before = Channel(bar);
    bar->SetSelStart(bar->Max() / 2);
    bar->SetSelEnd(bar->Max() * 3 / 4 + 1);
    const QImage after = Channel(bar);
    const QColor window = bar->palette().color(QPalette::Window);
    double weakest = 21.0;
    int changed = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            if (after.pixel(x, y) == before.pixel(x, y)) continue;
            ++changed;
            const QColor under = againstWindow ? window : before.pixelColor(x, y);
            weakest = qMin(weakest, ContrastRatio(after.pixelColor(x, y), under));
        }
    return changed > 0 ? weakest : 0.0;
}

// measure runs in the test body, after SetUp, so it may set the cursor and focus before grabbing.
struct ContrastCase {
    std::string name;
    double needed;
    std::function<double()> measure;
};

void PrintTo(const ContrastCase& c, std::ostream* os) {
    *os << c.name;
}

enum class TLook { Light, Dark };

class Contrast : public ProfileFixture,
                 public ::testing::WithParamInterface<std::tuple<ContrastCase, TLook>> {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // Saved before the swap so TearDown can restore it; otherwise later tests in the process
        // would inherit this look.
        saved_ = QApplication::palette();
        QApplication::setPalette(LookPalette(std::get<1>(GetParam()) == TLook::Dark));
        writeProfile("example", kExampleProfile);
        createWindows();
        MainForm->show();
        MainForm->BitBtn1->click();  // the editor, with the example loaded
        opSettingForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(opSettingForm));
        // Every case starts with this selection on the bar; SelectionContrast replaces it with its
        // own.
        MainForm->tkbProgress->SetMax(100);
        MainForm->tkbProgress->SetSelStart(20);
        MainForm->tkbProgress->SetSelEnd(40);
    }
    void TearDown() override {
        ProfileFixture::TearDown();
        QApplication::setPalette(saved_);
    }

private:
    QPalette saved_;
};

TValueListEditor* Video() {
    return opSettingForm->vleVideo;  // Video Codec (fixed), Video Size, Bit Rate
}

// The marker labels show once a source is loaded; their text and place are
// what counts here.
QImage Marker(QLabel* marker) {
    // adjustSize fits the label to the text set here, so the grab holds just the text and its
    // ground.
    marker->setText(QStringLiteral("[ 00:00:20"));
    marker->adjustSize();
    marker->show();
    return Grab(marker);
}

}  // namespace

TEST_P(Contrast, MeetsTheNeededRatio) {
    const ContrastCase& c = std::get<0>(GetParam());
    EXPECT_GE(c.measure(), c.needed);
}

// Combine crosses 15 cases with 2 looks for 30 tests, each named as case plus look, e.g.
// PositionBarThumbDark.
INSTANTIATE_TEST_SUITE_P(
    Parts, Contrast,
    ::testing::Combine(
        ::testing::Values(
            ContrastCase{"EditorHeader", kTextContrast,
                         [] {
                             QLabel* header = opSettingForm->panVideo;
                             // Right of the collapse button.
                             return InkContrast(Grab(header, header->rect().adjusted(20, 0, 0, 0)));
                         }},
            ContrastCase{"FixedValueAwayFromTheCursor", kTextContrast,
                         [] {
                             // With the cursor on row 2, row 0's fixed value is drawn as an
                             // ordinary cell.
                             Video()->setCurrentCell(2, 1);
                             return InkContrast(Cell(Video(), 0, 1));
                         }},
            ContrastCase{"FixedValueAtTheCursor", kTextContrast,
                         [] {
                             Video()->setCurrentCell(0, 1);
                             Video()->setFocus();
                             return InkContrast(Cell(Video(), 0, 1));
                         }},
            ContrastCase{"ValueAtTheCursor", kTextContrast,
                         [] {
                             Video()->setCurrentCell(2, 1);
                             // An open editor would cover the cell, and its pixels would be the
                             // editor's; hiding it leaves the grid's own painting.
                             if (QWidget* editor = Video()->indexWidget(Video()->currentIndex()))
                                 editor->hide();
                             return InkContrast(Cell(Video(), 2, 1));
                         }},
            ContrastCase{"SelectedKeyInTheFocusedGrid", kTextContrast,
                         [] {
                             Video()->setCurrentCell(2, 1);
                             Video()->setFocus();
                             EXPECT_TRUE(Video()->HoldsFocus());
                             return InkContrast(Cell(Video(), 2, 0));
                         }},
            ContrastCase{"SelectedKeyElsewhere", kTextContrast,
                         [] {
                             Video()->setCurrentCell(2, 1);
                             // Focus goes to another widget of the form, so the key is drawn as
                             // selected in an unfocused grid.
                             opSettingForm->cmbProfile->setFocus();
                             return InkContrast(Cell(Video(), 2, 0));
                         }},
            ContrastCase{"Key", kTextContrast,
                         [] {
                             Video()->setCurrentCell(2, 1);
                             return InkContrast(Cell(Video(), 0, 0));
                         }},
            ContrastCase{"TimeLabel", kTextContrast,
                         [] { return InkContrast(Grab(MainForm->labCurrent)); }},
            ContrastCase{"StartMarker", kTextContrast,
                         [] { return InkContrast(Marker(MainForm->labStart)); }},
            ContrastCase{"EndMarker", kTextContrast,
                         [] { return InkContrast(Marker(MainForm->labEnd)); }},
            ContrastCase{"RangeLength", kTextContrast,
                         [] {
                             MainForm->labLength->show();
                             return InkContrast(Grab(MainForm->labLength));
                         }},
            ContrastCase{"PositionBarChannel", kControlContrast,
                         [] { return InkContrast(Channel(MainForm->tkbProgress)); }},
            ContrastCase{"PositionBarSelectionOnTheChannel", kControlContrast,
                         [] { return SelectionContrast(MainForm->tkbProgress, false); }},
            ContrastCase{"PositionBarSelectionOnTheWindow", kControlContrast,
                         [] { return SelectionContrast(MainForm->tkbProgress, true); }},
            ContrastCase{"PositionBarThumb", kControlContrast,
                         [] {
                             TDSTrackBar* bar = MainForm->tkbProgress;
                             // The test takes the thumb to lie in the strip from the left edge
                             // that is ThumbLength plus 4 pixels wide.
                             return InkContrast(Grab(bar, QRect(0, 0, bar->ThumbLength() + 4,
                                                                bar->height())));
                         }}),
        ::testing::Values(TLook::Light, TLook::Dark)),
    [](const ::testing::TestParamInfo<std::tuple<ContrastCase, TLook>>& info) {
        return std::get<0>(info.param).name +
               (std::get<1>(info.param) == TLook::Dark ? "Dark" : "Light");
    });

TEST(ContrastRatio, FollowsTheWcagFormula) {
    // 21 for black on white is the top of the scale and 1 for any colour on itself is the bottom;
    // the greys pin points in between, with 0x767676 landing just above 4.5.
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
    // Silver on white, the read-only values of old.
    EXPECT_NEAR(ContrastRatio(QColor(0xC0, 0xC0, 0xC0), Qt::white), 1.81, 0.01);
    EXPECT_NEAR(ContrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
}

TEST(ContrastRatio, TheSoftestColourStillReads) {
    const QColor ink(0x1F, 0x26, 0x30);
    // The softened ink must reach 4.5 on white but stay under 5.0, so it is not much darker than
    // it needs to be.
    const QColor soft = SoftestWithContrast(ink, Qt::white, 4.5);
    EXPECT_GE(ContrastRatio(soft, Qt::white), 4.5);
    EXPECT_LT(ContrastRatio(soft, Qt::white), 5.0);
    EXPECT_EQ(SoftestWithContrast(QColor(0xC0, 0xC0, 0xC0), Qt::white, 4.5),
              QColor(0xC0, 0xC0, 0xC0));
    // InkOn picks white ink for the dark ground and black ink for the light one.
    EXPECT_EQ(InkOn(QColor(0x15, 0x18, 0x1E)), QColor(Qt::white));
    EXPECT_EQ(InkOn(QColor(0xF3, 0xF5, 0xF8)), QColor(Qt::black));
}
