#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include "app/Main.h"
#include "platform/media/FilterGraph.h"
#include "platform/media/VideoWindow.h"
#include "support/AppFixture.h"
#include "support/Media.h"

// The preview renders one image pixel per device pixel. The suite runs at
// the scale factor of the test run and once more in runs of their own with
// QT_SCALE_FACTOR=2 (offscreen, and on an X server through OpenGL), where
// a picture rendered at 1x and enlarged would turn a one-pixel
// checkerboard into two-pixel blocks.

namespace {

// A still checkerboard of one-pixel squares, black and white, exactly as
// large as the preview in device pixels, so that nothing is scaled.
QString MakeCheckerboard(const QString& folder, QSize pixels) {
    const QString path = folder + "checkerboard.mkv";
    const QString source =
        QStringLiteral("nullsrc=size=%1x%2:rate=5,geq=lum='255*mod(X+Y,2)':cb=128:cr=128")
            .arg(pixels.width())
            .arg(pixels.height());
    EXPECT_EQ(RunProgram("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", source, "-frames:v",
                                    "10", "-c:v", "ffv1", "-pix_fmt", "yuv444p", path}),
              0);
    return path;
}

bool UniformlyBlack(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 16) return false;
    return true;
}

// Every pixel of the middle part differs strongly from its right and its
// lower neighbour.
int BrokenSquares(const QImage& image) {
    int broken = 0;
    const QRect middle(image.width() / 4, image.height() / 4, image.width() / 2,
                       image.height() / 2);
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x) {
            const int here = qGray(image.pixel(x, y));
            if (qAbs(here - qGray(image.pixel(x + 1, y))) < 128 ||
                qAbs(here - qGray(image.pixel(x, y + 1))) < 128)
                ++broken;
        }
    return broken;
}

}  // namespace

using PreviewScale = AppFixture;

TEST_F(PreviewScale, AOnePixelCheckerboardStaysOne) {
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                             ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                             : 1.0;
    createWindows();
    TVideoWindow* window = MainForm->VideoWindow;
    ASSERT_EQ(window->devicePixelRatioF(), scale);
    const QSize pixels = window->size() * scale;
    MainForm->LoadSource(MakeCheckerboard(appDir(), pixels));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !UniformlyBlack(window->grab().toImage()); }, 5000));
    MainForm->FilterGraph->Pause();
    // Set by the run on an X server, whose Mesa always offers OpenGL.
    if (qEnvironmentVariableIsSet("VANTREL_EXPECT_OPENGL")) {
        EXPECT_TRUE(window->RendersWithOpenGL());
    }
    const QImage shown = window->grab().toImage();
    ASSERT_EQ(shown.size(), pixels);
    EXPECT_EQ(BrokenSquares(shown), 0)
        << (window->RendersWithOpenGL() ? "through OpenGL" : "in software");
}
