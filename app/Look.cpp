#include "app/Look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QPalette>
#include <QStyleFactory>

namespace {

// The artwork's palette: one accent blue, one ink, light and dark grounds.
// Every text colour reads at 4.5:1 or better on the ground it is drawn on.
constexpr QRgb Accent = 0x2F6FEB;
constexpr QRgb AccentOnDark = 0x5B95F8;
// The accent is too light for text on the light window.
constexpr QRgb LinkOnLight = 0x2563D9;
// White on the light accent of the dark look reads at under 3:1.
constexpr QRgb InkOnAccentOnDark = 0x0B1320;

bool DesktopPrefersDark(const QPalette& desktop) {
    if (qEnvironmentVariable("GTK_THEME").endsWith(QLatin1String(":dark"))) return true;
    return desktop.color(QPalette::Window).lightness() < 128;
}

// Small on purpose: the fixed layouts leave no room for padding.
const char* const StyleSheet = R"(
QToolButton { border: 1px solid transparent; border-radius: 6px; }
QToolButton:hover { background: palette(alternate-base); border-color: palette(mid); }
QToolButton:pressed { background: palette(midlight); }
)";

}  // namespace

QPalette LookPalette(bool dark) {
    struct TGround {
        QRgb window, base, alternate, button, text, placeholder, disabledText, link;
    };
    // Disabled text is exempt from the contrast rules and looks it.
    const TGround ground = dark ? TGround{0x1E232B, 0x151A21, 0x1B2029, 0x2A313C,
                                          0xE3E8EF, 0x9AA3B2, 0x6B7584, 0x7FA8F9}
                                : TGround{0xF3F5F8, 0xFFFFFF, 0xF7F8FA, 0xF7F8FA,
                                          0x1F2630, 0x667085, 0x9AA3B2, LinkOnLight};
    QPalette palette(QColor::fromRgb(ground.button), QColor::fromRgb(ground.window));
    palette.setColor(QPalette::Base, QColor::fromRgb(ground.base));
    palette.setColor(QPalette::AlternateBase, QColor::fromRgb(ground.alternate));
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
        palette.setColor(role, QColor::fromRgb(ground.text));
    palette.setColor(QPalette::ToolTipBase, QColor::fromRgb(ground.base));
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgb(ground.placeholder));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor::fromRgb(ground.disabledText));
    palette.setColor(QPalette::Highlight, QColor::fromRgb(dark ? AccentOnDark : Accent));
    palette.setColor(QPalette::HighlightedText,
                     dark ? QColor::fromRgb(InkOnAccentOnDark) : QColor(Qt::white));
    palette.setColor(QPalette::Link, QColor::fromRgb(ground.link));
    palette.setColor(QPalette::LinkVisited, QColor::fromRgb(ground.link));
    return palette;
}

QFont LayoutFont() {
    const QStringList families = QFontDatabase::families();
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    for (const char* family : {"Liberation Sans", "Arial", "Nimbus Sans"}) {
        if (families.contains(QLatin1String(family))) {
            font.setFamily(QLatin1String(family));
            font.setPixelSize(11);
            return font;
        }
    }
    // A wider face: one pixel smaller keeps the captions inside their boxes.
    font.setPixelSize(10);
    return font;
}

bool DarkLook() {
    return QApplication::palette().color(QPalette::Window).lightness() < 128;
}

void ApplyLook(QApplication& application) {
    const bool dark = DesktopPrefersDark(QApplication::palette());
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    application.setPalette(LookPalette(dark));
    application.setFont(LayoutFont());
    application.setStyleSheet(QString::fromLatin1(StyleSheet));
    application.setWindowIcon(QIcon(QStringLiteral(":/icons/vantrel-splitter.svg")));
}
