/*
 * Draws the program's pictures from SVG resources under :/artwork/. Each source is read as text
 * and has colour strings swapped by plain text replacement when the dark look is in effect. It is
 * then rendered onto a transparent pixmap sized in window pixels at the application's device pixel
 * ratio. The public functions combine these steps into image lists for the small buttons, the
 * Start and Cancel circles and the tool bar, and into single pictures. Because Themed asks
 * DarkLook, each picture follows the palette in force at the moment it is drawn.
 */
#include "app/Artwork.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <utility>

#include "app/Look.h"

namespace {

using TRecolour = QList<std::pair<const char*, const char*>>;

// The colours the SVG sources are drawn in for the light look, and what
// they become in the dark one.
TRecolour Themed() {
    // In the light look the sources are used exactly as drawn, so no replacement is made.
    if (!DarkLook()) return {};
    return {{"#2B3442", "#E3E8EF"},                                                  // ink
            {"#FFFFFF", "#3A4352"}, {"#E9EDF3", "#2E3643"}, {"#C3CBD7", "#4B5668"},  // plate up
            {"#D3DBE7", "#222833"}, {"#E4E9F1", "#2A313D"}, {"#9AA7BA", "#5A6679"},  // plate down
            {"#6B7688", "#9AA5B6"}};  // logo's small print
}

// A resource that cannot be opened yields empty bytes, which the renderer cannot parse, so nothing
// is painted and that part of the canvas stays transparent.
QByteArray Source(const QString& name, const TRecolour& recolour) {
    QFile file(QStringLiteral(":/artwork/") + name + QStringLiteral(".svg"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray text = file.readAll();
    // Pairs run in list order over the whole text and match only the exact spelling, case
    // included, so a later pair also sees the output of an earlier one.
    for (const auto& [from, to] : recolour) text.replace(from, to);
    return text;
}

void Paint(QPainter& painter, const QString& name, const QRectF& where,
           const TRecolour& recolour = {}) {
    QSvgRenderer renderer(Source(name, recolour));
    renderer.render(&painter, where);
}

qreal PixelRatio() {
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

// A transparent picture of size window pixels, sharp on the screen.
QPixmap Canvas(QSize size) {
    const qreal ratio = PixelRatio();
    // The backing pixmap is size times ratio. For example, 63 by 35 at ratio 2 is 126 by 70 device
    // pixels, and setting the ratio lets painters and layouts still see 63 by 35.
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before anything is
    // painted.
    picture.fill(Qt::transparent);
    return picture;
}

QPixmap Picture(const QString& name, QSize size, const TRecolour& recolour = {}) {
    QPixmap picture = Canvas(size);
    QPainter painter(&picture);
    Paint(painter, name, QRectF(QPointF(0, 0), size), recolour);
    return picture;
}

QPixmap SmallButton(const QString& glyph, bool down) {
    const TRecolour themed = Themed();
    QPixmap picture = Canvas(QSize(63, 35));
    QPainter painter(&picture);
    Paint(painter, down ? QStringLiteral("plate-down") : QStringLiteral("plate-up"),
          QRectF(0, 0, 63, 35), themed);
    // The 20 by 20 glyph is centred on the 63-wide plate ((63 - 20) / 2 = 21.5) and drops one
    // pixel with the pressed plate.
    Paint(painter, QStringLiteral("glyph-") + glyph, QRectF(21.5, down ? 8 : 7, 20, 20), themed);
    return picture;
}

struct TCircleColours {
    const char* top;
    const char* bottom;
    const char* halo;
};

QPixmap Circle(const QString& glyph, TCircleColours colours, int state) {
    TRecolour face{
        {"#5B95F8", colours.top}, {"#1F54C1", colours.bottom}, {"#8FB4FA", colours.halo}};
    // Hover (state 1) turns on a stroke the circle source keeps at zero opacity.
    if (state == 1) face.append(std::pair{"stroke-opacity=\"0\"", "stroke-opacity=\"1\""});
    // Pressed (state 2) draws the circle and glyph one pixel lower.
    const qreal sink = state == 2 ? 1 : 0;
    QPixmap picture = Canvas(QSize(110, 110));
    QPainter painter(&picture);
    Paint(painter, QStringLiteral("circle"), QRectF(0, sink, 110, 110), face);
    // On the coloured circle the glyph's ink is turned white whatever the look.
    Paint(painter, QStringLiteral("glyph-") + glyph, QRectF(31, 31 + sink, 48, 48),
          {{"#2B3442", "#FFFFFF"}});
    return picture;
}

// A disabled picture: its shapes in a pale grey.
QPixmap Greyed(const QPixmap& picture) {
    // Non-premultiplied ARGB32 lets each pixel be read and written as a plain QRgb.
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Every shade lands between 110 and 173, and alpha drops to 45 per cent. For example,
            // opaque white (gray 255, alpha 255) becomes grey 173 with alpha 114.
            const int grey = 110 + qGray(line[x]) / 4;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 45 / 100);
        }
    }
    QPixmap greyed = QPixmap::fromImage(image);
    greyed.setDevicePixelRatio(picture.devicePixelRatio());
    return greyed;
}

}  // namespace

TImageList SmallButtonImages(const QString& first, const QString& second, const QString& third) {
    TImageList list{QSize(63, 35), {}};
    // All up images come before all down images, so each down image sits three places after its up
    // image, as the small button table expects.
    for (bool down : {false, true})
        for (const QString& glyph : {first, second, third})
            list.Images.append(SmallButton(glyph, down));
    return list;
}

TImageList CircleImages() {
    const TCircleColours start[] = {{"#5B95F8", "#1F54C1", "#8FB4FA"},
                                    {"#76A8FA", "#2F6FEB", "#8FB4FA"},
                                    {"#1A47A6", "#2A62D8", "#8FB4FA"}};
    const TCircleColours cancel[] = {{"#F07478", "#C7373C", "#F6A6A8"},
                                     {"#F48C8F", "#E5484D", "#F6A6A8"},
                                     {"#A92E33", "#D23F44", "#F6A6A8"}};
    TImageList list{QSize(110, 110), {}};
    // The split circle's normal, hover and pressed images take 0..2, and the cancel circle's take
    // 3..5.
    for (int state = 0; state < 3; ++state)
        list.Images.append(Circle(QStringLiteral("split"), start[state], state));
    for (int state = 0; state < 3; ++state)
        list.Images.append(Circle(QStringLiteral("cancel"), cancel[state], state));
    return list;
}

TImageList ToolbarImages(bool greyed) {
    // Indices 2 and 3 belong to no button of the tool bar.
    const char* const glyphs[] = {"open", "settings", "split", "film", "about", "help", "website"};
    TImageList list{QSize(48, 48), {}};
    // Each glyph is drawn at 36 by 36 with a 6-pixel margin inside the 48 by 48 cell.
    for (const char* glyph : glyphs) {
        QPixmap picture = Canvas(QSize(48, 48));
        QPainter painter(&picture);
        Paint(painter, QStringLiteral("glyph-") + QLatin1String(glyph), QRectF(6, 6, 36, 36),
              Themed());
        // The painter is ended so the picture is complete before it is copied or greyed.
        painter.end();
        list.Images.append(greyed ? Greyed(picture) : picture);
    }
    return list;
}

QPixmap ScreenPicture() {
    return Picture(QStringLiteral("screen"), QSize(390, 290));
}

QPixmap BannerPicture() {
    return Picture(QStringLiteral("banner"), QSize(320, 80));
}

QPixmap DecorationPicture() {
    return Picture(QStringLiteral("decoration"), QSize(263, 99));
}

QPixmap LogoPicture() {
    // Among the single pictures, only the logo follows the dark look.
    return Picture(QStringLiteral("logo"), QSize(137, 63), Themed());
}
