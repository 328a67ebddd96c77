/*
 * Checks the program's look through the shared application fixture: the main, setting and
 * countdown windows draw in the font LayoutFont returns, that font resolves to one of the listed
 * families at 11 pixels, the program has a drawable icon, and ApplyLook switches to a dark palette
 * when GTK_THEME asks for a dark theme. Tests that read the window globals call createWindows
 * first.
 */
#include <QApplication>
#include <QFontInfo>
#include <QIcon>
#include <QPalette>

#include "app/Artwork.h"
#include "app/Look.h"
#include "app/Main.h"
#include "prefs/Settings.h"
#include "split/Countdown.h"
#include "support/AppFixture.h"

using Look = AppFixture;

TEST_F(Look, EveryWindowDrawsInTheLayoutFont) {
    createWindows();
    const QFont layout = LayoutFont();
    for (QWidget* window : {static_cast<QWidget*>(MainForm), static_cast<QWidget*>(SettingForm),
                            static_cast<QWidget*>(CountDownForm)}) {
        // QFontInfo compares the face actually resolved, so a requested family that silently falls
        // back to another face still fails.
        EXPECT_EQ(QFontInfo(window->font()).family(), QFontInfo(layout).family());
        EXPECT_EQ(QFontInfo(window->font()).pixelSize(), QFontInfo(layout).pixelSize());
    }
}

// The set-up script installs a face with Arial's widths; the fixed layouts
// are measured for it.
TEST_F(Look, TheLayoutFontHasArialWidths) {
    const QFontInfo font(LayoutFont());
    EXPECT_TRUE(font.family() == "Liberation Sans" || font.family() == "Arial" ||
                font.family() == "Nimbus Sans")
        << font.family().toStdString();
    EXPECT_EQ(font.pixelSize(), 11);
}

TEST_F(Look, TheProgramIconIsTheWindowIcon) {
    createWindows();
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    // Drawing a 64x64 pixmap checks that the icon yields an image, not just that it holds data.
    EXPECT_FALSE(MainForm->windowIcon().pixmap(64, 64).isNull());
}

// A dark desktop gets the dark look, and the pictures drawn in ink follow it.
TEST_F(Look, ADarkDesktopGetsTheDarkLook) {
    const QPalette light = QApplication::palette();
    const TImageList lightTools = ToolbarImages(false);
    ASSERT_FALSE(DarkLook());
    qputenv("GTK_THEME", "Adwaita:dark");
    ApplyLook(*qApp);
    qunsetenv("GTK_THEME");
    // DarkLook stays true after the variable is gone and turns false once the light palette is put
    // back, so it follows the applied palette.
    EXPECT_TRUE(DarkLook());
    // Lightness runs 0 to 255; above 160 means light text, as on a dark background.
    EXPECT_GT(QApplication::palette().color(QPalette::WindowText).lightness(), 160);
    const TImageList darkTools = ToolbarImages(false);
    QApplication::setPalette(light);
    ASSERT_FALSE(DarkLook());
    for (int i = 0; i < lightTools.Images.size(); ++i)
        EXPECT_NE(lightTools.Images[i].toImage(), darkTools.Images[i].toImage()) << i;
}
