/*
 * Checks which picture each image button of the main window shows as synthetic mouse events reach
 * it, and the Tag state that the circular Start and Cancel buttons keep beside the picture. Events
 * go straight to one widget through QApplication::sendEvent, so a move over a neighbouring widget
 * reaches only that widget, and the window is never shown. PictureCases builds a table of actions
 * with the expected list, index and tag for one parameterised test. Further tests cover starting
 * images, right clicks, tooltips, the Start circle's hit test, tool buttons during a job, and the
 * image lists.
 */
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "app/ImageButtons.h"
#include "app/Main.h"
#include "platform/seams/FileDialogs.h"
#include "platform/seams/MessageBox.h"
#include "support/AppFixture.h"

namespace {

// Only a press lists its button as held, as in Qt, where a release no longer holds the released
// button. The global point is mapped from the local one, and sendEvent delivers at once, so the
// state is set when Send returns.
void Send(QWidget* target, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons();
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Moves never report a held button, even after a Press, so a button that stays pressed while moved
// keeps that state by itself.
void Move(QWidget* target, QPoint at) {
    Send(target, QEvent::MouseMove, Qt::NoButton, at);
}
void Press(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    Send(target, QEvent::MouseButtonPress, button, at);
}
void Release(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    Send(target, QEvent::MouseButtonRelease, button, at);
}

// The picture a button shows is exactly one image of one list.
bool Shows(const TImage* button, const TImageList& list, int index) {
    // Pixels are compared, so a pixmap that is a distinct copy of the list's image still matches.
    return button->Picture.toImage() == list.Images[index].toImage();
}

// act runs on the built form; button and list are member pointers resolved on MainForm, and index
// is the image expected in list.
struct PictureCase {
    std::string name;
    std::function<void(TMainForm&)> act;
    TImage* TMainForm::*button;
    TImageList TMainForm::*list;
    int index;
    qint32 tag;  // the circular buttons' state; 0 for the small ones
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

// The table is built when the instantiation runs, before any window exists, so each act takes the
// form as an argument instead of capturing it.
std::vector<PictureCase> PictureCases() {
    std::vector<PictureCase> cases = {
        {"RightPressOnPlayShowsItsDownImage",
         [](TMainForm& f) {
             // A right press still shows Play's down image, index 3, which is three past its up
             // image 0.
             Press(f.imgPlay, {30, 17}, Qt::RightButton);
         },
         &TMainForm::imgPlay, &TMainForm::iglButtons, 3, 0},
        {"RightReleaseOnPlayShowsItsUpImage",
         [](TMainForm& f) {
             Press(f.imgPlay, {30, 17}, Qt::RightButton);
             Release(f.imgPlay, {30, 17}, Qt::RightButton);
         },
         &TMainForm::imgPlay, &TMainForm::iglButtons, 0, 0},
        {"StartHoverAtItsCentre",
         [](TMainForm& f) {
             // Start uses iglStart index 0 for normal, 1 for hover and 2 for pressed, and its Tag
             // holds the same 0, 1 and 2.
             Move(f.imgStart, {55, 55});
         },
         &TMainForm::imgStart, &TMainForm::iglStart, 1, 1},
        {"StartNormalAgainAtACorner",
         [](TMainForm& f) {
             Move(f.imgStart, {55, 55});
             Move(f.imgStart, {5, 5});
         },
         &TMainForm::imgStart, &TMainForm::iglStart, 0, 0},
        {"StartPoint55x7IsInside",
         [](TMainForm& f) {
             // This point and the next case's differ by one pixel on the centre column, yet one
             // counts as inside and the other does not.
             Move(f.imgStart, {55, 7});
         },
         &TMainForm::imgStart, &TMainForm::iglStart, 1, 1},
        {"StartPoint55x6IsOutside",
         [](TMainForm& f) {
             Move(f.imgStart, {55, 6});
         },
         &TMainForm::imgStart, &TMainForm::iglStart, 0, 0},
        {"StartPressOnACornerShowsPressed",
         [](TMainForm& f) {
             Press(f.imgStart, {2, 2});
         },
         &TMainForm::imgStart, &TMainForm::iglStart, 2, 2},
        {"StartReleaseAnywhereShowsHover",
         [](TMainForm& f) {
             Press(f.imgStart, {2, 2});
             Release(f.imgStart, {2, 2});
         },
         &TMainForm::imgStart, &TMainForm::iglStart, 1, 1},
        {"StartRightPressShowsPressed",
         [](TMainForm& f) {
             Press(f.imgStart, {55, 55}, Qt::RightButton);
         },
         &TMainForm::imgStart, &TMainForm::iglStart, 2, 2},
        {"StartPressedStaysPressedWhileMovingInside",
         [](TMainForm& f) {
             Press(f.imgStart, {55, 55});
             Move(f.imgStart, {60, 60});
         },
         &TMainForm::imgStart, &TMainForm::iglStart, 2, 2},
        {"MovingOntoTheOutputGroupResetsStart",
         [](TMainForm& f) {
             // The second move goes to the output group, in its own coordinates, and no leave
             // event reaches Start, yet Start returns to normal.
             Move(f.imgStart, {55, 55});
             Move(f.gpbOutput, {340, 5});
         },
         &TMainForm::imgStart, &TMainForm::iglStart, 0, 0},
        {"MovingOntoTheLeftPanelResetsStart",
         [](TMainForm& f) {
             // A move over the left panel clears even a held press.
             Press(f.imgStart, {55, 55});
             Move(f.panLeft, {395, 5});
         },
         &TMainForm::imgStart, &TMainForm::iglStart, 0, 0},
        {"MovingOverTheDecorationResetsStart",
         [](TMainForm& f) {
             Move(f.imgStart, {55, 55});
             Move(f.imgRightBottom, {200, 90});
         },
         &TMainForm::imgStart, &TMainForm::iglStart, 0, 0},
        {"CancelHoverDuringAJob",
         [](TMainForm& f) {
             // Cancel shares iglStart from index 3, with 3 for normal and 4 for hover, and Tag 1
             // for hover as on Start.
             f.EnterBusyState();
             Move(f.imgCancel, {55, 55});
         },
         &TMainForm::imgCancel, &TMainForm::iglStart, 4, 1},
        {"MovingOverTheProgressPanelResetsCancel",
         [](TMainForm& f) {
             f.EnterBusyState();
             Move(f.imgCancel, {55, 55});
             Move(f.panProgress, {5, 200});
         },
         &TMainForm::imgCancel, &TMainForm::iglStart, 3, 0},
        {"CancelPressedThenReleased",
         [](TMainForm& f) {
             f.EnterBusyState();
             // Released at 200,200, far from the press, Cancel ends in hover, as Start does after
             // a release.
             Press(f.imgCancel, {1, 108});
             Release(f.imgCancel, {200, 200});
         },
         &TMainForm::imgCancel, &TMainForm::iglStart, 4, 1},
        {"StartKeepsItsHoverThroughAJob",
         [](TMainForm& f) {
             Move(f.imgStart, {55, 55});
             f.EnterBusyState();
             f.LeaveBusyState();
         },
         &TMainForm::imgStart, &TMainForm::iglStart, 1, 1},
    };
    // Every small button: the down image on a press, the up image after.
    struct Small {
        const char* name;
        TImage* TMainForm::*button;
        TImageList TMainForm::*list;
        int up;
    };
    // up is each button's up index in its list; the loop adds 3 for the down image, so Stop's 2
    // becomes 5.
    const Small smalls[] = {{"Play", &TMainForm::imgPlay, &TMainForm::iglButtons, 0},
                            {"Pause", &TMainForm::imgPause, &TMainForm::iglButtons, 1},
                            {"Stop", &TMainForm::imgStop, &TMainForm::iglButtons, 2},
                            {"SelStart", &TMainForm::imgSelStart, &TMainForm::iglbuttons2, 0},
                            {"SelEnd", &TMainForm::imgSelEnd, &TMainForm::iglbuttons2, 1},
                            {"Erase", &TMainForm::imgErase, &TMainForm::iglbuttons2, 2}};
    for (const Small& s : smalls) {
        // The lambdas copy the member pointer, since s ends with its loop pass, long before the
        // tests run.
        cases.push_back({std::string(s.name) + "PressedShowsDown",
                         [b = s.button](TMainForm& f) {
                             Press(f.*b, {30, 17});
                         },
                         s.button, s.list, s.up + 3, 0});
        cases.push_back({std::string(s.name) + "ReleasedShowsUp",
                         [b = s.button](TMainForm& f) {
                             Press(f.*b, {30, 17});
                             // The release lands at 90,90, outside a 63 by 35 image, and the up
                             // image still returns.
                             Release(f.*b, {90, 90});
                         },
                         s.button, s.list, s.up, 0});
    }
    return cases;
}

class ImageButtonPictures : public AppFixture, public ::testing::WithParamInterface<PictureCase> {};

}  // namespace

TEST_P(ImageButtonPictures, ShowsTheImageOfItsState) {
    createWindows();
    const PictureCase& c = GetParam();
    c.act(*MainForm);
    const TImage* button = MainForm->*c.button;
    EXPECT_TRUE(Shows(button, MainForm->*c.list, c.index));
    EXPECT_EQ(button->Tag, c.tag);
}

INSTANTIATE_TEST_SUITE_P(Edges, ImageButtonPictures, ::testing::ValuesIn(PictureCases()),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                             return info.param.name;
                         });

using ImageButtons = AppFixture;

TEST_F(ImageButtons, StartWithTheirUpOrNormalImages) {
    createWindows();
    auto& f = *MainForm;
    EXPECT_TRUE(Shows(f.imgPlay, f.iglButtons, 0));
    EXPECT_TRUE(Shows(f.imgPause, f.iglButtons, 1));
    EXPECT_TRUE(Shows(f.imgStop, f.iglButtons, 2));
    EXPECT_TRUE(Shows(f.imgSelStart, f.iglbuttons2, 0));
    EXPECT_TRUE(Shows(f.imgSelEnd, f.iglbuttons2, 1));
    EXPECT_TRUE(Shows(f.imgErase, f.iglbuttons2, 2));
    EXPECT_TRUE(Shows(f.imgStart, f.iglStart, 0));
    // Cancel starts on its normal image, index 3, and both circular buttons start at Tag 0.
    EXPECT_TRUE(Shows(f.imgCancel, f.iglStart, 3));
    EXPECT_EQ(f.imgStart->Tag, 0);
    EXPECT_EQ(f.imgCancel->Tag, 0);
}

TEST_F(ImageButtons, RightClickOnPlayIsNoClick) {
    createWindows();
    QSignalSpy clicks(MainForm->imgPlay, &TImage::Click);
    Press(MainForm->imgPlay, {30, 17}, Qt::RightButton);
    Release(MainForm->imgPlay, {30, 17}, Qt::RightButton);
    EXPECT_EQ(clicks.count(), 0);
    Press(MainForm->imgPlay, {30, 17});
    Release(MainForm->imgPlay, {30, 17});
    // Only the left press and release count, giving exactly one click.
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(ImageButtons, TooltipsShowTheHintUpToTheBar) {
    createWindows();
    auto& f = *MainForm;
    EXPECT_EQ(f.imgPlay->toolTip(), "Play");
    EXPECT_EQ(f.imgPause->toolTip(), "Pause");
    EXPECT_EQ(f.imgStop->toolTip(), "Stop");
    EXPECT_EQ(f.imgSelStart->toolTip(), "Set the Start Time");
    EXPECT_EQ(f.imgSelEnd->toolTip(), "Set the End Time");
    EXPECT_EQ(f.imgErase->toolTip(), "Remove the selection");
    EXPECT_EQ(f.imgLogo->toolTip(), "Visit our Company Website");
    // The logo shows a pointing hand; the toolbar's tool buttons carry no tooltip, and the
    // streamed text names any that does.
    EXPECT_EQ(f.imgLogo->cursor().shape(), Qt::PointingHandCursor);
    for (QToolButton* button :
         {f.tbtnOpen, f.tbtnSettings, f.tbtnPurchase, f.tbtnAbout, f.tbtnHelp})
        EXPECT_TRUE(button->toolTip().isEmpty()) << button->text().toStdString();
}

// A click on a corner of the Start square starts nothing; one inside the
// circle starts the job, whose first check then speaks.
TEST_F(ImageButtons, OnlyAClickInsideTheStartCircleStartsAJob) {
    createWindows();
    Press(MainForm->imgStart, {2, 2});
    Release(MainForm->imgStart, {2, 2});
    EXPECT_TRUE(MessageBoxSeam::ShownBoxes().isEmpty());
    // 55,7, the inside point of the hover cases, counts for a click as well.
    Press(MainForm->imgStart, {55, 7});
    Release(MainForm->imgStart, {55, 7});
    ASSERT_EQ(MessageBoxSeam::ShownBoxes().size(), 1);
    EXPECT_EQ(MessageBoxSeam::ShownBoxes().first().caption, "Invalid File");
}

TEST_F(ImageButtons, DisabledToolButtonsShowTheirGreyImagesDuringAJob) {
    createWindows();
    auto& f = *MainForm;
    // Each tool button's Normal icon must be its imlToolbar image, and its Disabled icon the
    // imlToolbar2 image at the same index; indexes 2 and 3 are not used here.
    const std::pair<QToolButton*, int> buttons[] = {{f.tbtnOpen, 0},
                                                    {f.tbtnSettings, 1},
                                                    {f.tbtnPurchase, 6},
                                                    {f.tbtnAbout, 4},
                                                    {f.tbtnHelp, 5}};
    for (const auto& [button, index] : buttons) {
        EXPECT_EQ(button->icon().pixmap(QSize(48, 48), QIcon::Normal).toImage(),
                  f.imlToolbar.Images[index].toImage());
        EXPECT_EQ(button->icon().pixmap(QSize(48, 48), QIcon::Disabled).toImage(),
                  f.imlToolbar2.Images[index].toImage());
    }
    f.EnterBusyState();
    EXPECT_FALSE(f.tbtnOpen->isEnabled());
    EXPECT_FALSE(f.tbtnSettings->isEnabled());
    // Clicks on disabled buttons are not delivered, so no file dialog is recorded.
    f.tbtnOpen->click();
    f.tbtnSettings->click();
    EXPECT_TRUE(FileDialogSeam::ShownDialogs().isEmpty());
    // Only Open and Settings are disabled: the window, the other three tool buttons and the logo
    // stay usable during a job.
    EXPECT_TRUE(f.isEnabled());
    for (QToolButton* button : {f.tbtnPurchase, f.tbtnAbout, f.tbtnHelp})
        EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
    EXPECT_TRUE(f.imgLogo->isEnabled());
}

TEST_F(ImageButtons, ListsHoldTheirCountOfImagesOfTheirSize) {
    createWindows();
    auto& f = *MainForm;
    const std::tuple<const char*, const TImageList*, QSize, int> lists[] = {
        {"iglButtons", &f.iglButtons, QSize(63, 35), 6},
        {"iglbuttons2", &f.iglbuttons2, QSize(63, 35), 6},
        {"iglStart", &f.iglStart, QSize(110, 110), 6},
        {"imlToolbar", &f.imlToolbar, QSize(48, 48), 7},
        {"imlToolbar2", &f.imlToolbar2, QSize(48, 48), 7}};
    for (const auto& [name, list, size, count] : lists) {
        // SCOPED_TRACE adds the list's name to any failure in this pass; the ASSERT on the count
        // ends the test before it could index past a short list.
        SCOPED_TRACE(name);
        EXPECT_EQ(list->ImageSize, size);
        ASSERT_EQ(list->Images.size(), count);
        for (int i = 0; i < count; ++i) {
            const QPixmap& image = list->Images[i];
            // Size is compared in device-independent pixels, so a 2x pixmap of 126 by 70 still
            // counts as 63 by 35.
            EXPECT_EQ(image.deviceIndependentSize().toSize(), size) << i;
            // Drawn for the screen's pixels, so sharp when scaled.
            EXPECT_EQ(image.devicePixelRatio(), qApp->devicePixelRatio()) << i;
            // Each image is compared with every earlier one, so a list of 7 makes 21 comparisons
            // and no two images may be equal.
            for (int j = 0; j < i; ++j)
                EXPECT_NE(image.toImage(), list->Images[j].toImage()) << i << j;
        }
    }
}

// The corners of a circular image are see-through; its centre is not.
TEST_F(ImageButtons, CircleCornersAreTransparent) {
    createWindows();
    for (const QPixmap& picture : MainForm->iglStart.Images) {
        const QImage image = picture.toImage();
        // The points are one pixel in from the two top corners, 1,1 and 108,1 for a 110 image,
        // plus the centre at 55,55.
        EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
        EXPECT_EQ(qAlpha(image.pixel(image.width() - 2, 1)), 0);
        EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
    }
}

TEST(StartCircle, HitsOnlyInsideTheDrawnCircle) {
    // On a 110 square, 103,55 lies as far right of 55,55 as 55,7 lies above it, and both count as
    // inside.
    const std::pair<QPoint, bool> cases[] = {
        {{55, 55}, true}, {{55, 7}, true}, {{55, 6}, false}, {{5, 5}, false}, {{103, 55}, true}};
    for (const auto& [point, inside] : cases)
        EXPECT_EQ(InsideStartCircle(point, QSize(110, 110)), inside)
            << point.x() << "," << point.y();
}
