/*
 * Redraws the image buttons as the mouse acts on them. Small buttons find their image list and
 * their up and down indices through the SmallButtons table of member pointers, and swap pictures
 * on press and release. The Start and Cancel circles keep their state in Tag and draw iglStart
 * image base plus state, with base 0 for Start and 3 for Cancel. A move over the surrounding
 * widgets returns both circles to normal.
 */
#include "app/ImageButtons.h"

#include "app/Main.h"

namespace {

// The list and the up and down images of each small button.
struct TSmallButton {
    // Member pointers let one constant table name the form's images and lists without a form
    // instance.
    TImage* TMainForm::*image;
    TImageList TMainForm::*list;
    int up;
    int down;
};

constexpr TSmallButton SmallButtons[] = {
    {&TMainForm::imgPlay, &TMainForm::iglButtons, 0, 3},
    {&TMainForm::imgPause, &TMainForm::iglButtons, 1, 4},
    {&TMainForm::imgStop, &TMainForm::iglButtons, 2, 5},
    {&TMainForm::imgSelStart, &TMainForm::iglbuttons2, 0, 3},
    {&TMainForm::imgSelEnd, &TMainForm::iglbuttons2, 1, 4},
    {&TMainForm::imgErase, &TMainForm::iglbuttons2, 2, 5},
};

// An image that is not in the table is left as it is.
void DrawSmallButton(TMainForm& form, TImage* sender, bool down) {
    for (const TSmallButton& button : SmallButtons)
        if (form.*button.image == sender)
            (form.*button.list).Draw(down ? button.down : button.up, sender);
}

// A circular button's state is its Tag: 0 normal, 1 hover, 2 pressed; its
// picture is image firstImage + state of iglStart.
enum : qint32 { Normal = 0, Hover = 1, Pressed = 2 };

void SetCircleState(TMainForm& form, TImage* button, int firstImage, qint32 state) {
    button->Tag = state;
    form.iglStart.Draw(firstImage + state, button);
}

void CircleMouseMove(TMainForm& form, TImage* button, int firstImage, QPoint position) {
    // Only the disc counts, not the image's corners. Hover is set once on entry, and leaving the
    // disc resets any state, pressed included.
    if (InsideStartCircle(position, button->size())) {
        if (button->Tag == Normal) SetCircleState(form, button, firstImage, Hover);
    } else if (button->Tag != Normal) {
        SetCircleState(form, button, firstImage, Normal);
    }
}

void CircleToNormal(TMainForm& form, TImage* button, int firstImage) {
    if (button->Tag != Normal) SetCircleState(form, button, firstImage, Normal);
}

constexpr int StartImages = 0;
constexpr int CancelImages = 3;

}  // namespace

bool InsideStartCircle(QPoint position, QSize imageSize) {
    // The drawn circle's radius is about 48.5 px; its square, rounded down.
    constexpr int HotRadiusSquared = 2352;
    // For a 110 by 110 image the centre is (55, 55). The point (90, 55) gives 1225 and is inside;
    // (95, 85) gives 1600 + 900 = 2500 and is outside.
    const int dx = position.x() - imageSize.width() / 2;
    const int dy = position.y() - imageSize.height() / 2;
    return dx * dx + dy * dy <= HotRadiusSquared;
}

void TMainForm::imgSmallButtonMouseDown(TImage* sender) {
    DrawSmallButton(*this, sender, true);
}

void TMainForm::imgSmallButtonMouseUp(TImage* sender) {
    DrawSmallButton(*this, sender, false);
}

void TMainForm::imgStartMouseMove(QPoint position) {
    CircleMouseMove(*this, imgStart, StartImages, position);
}

void TMainForm::imgStartMouseDown() {
    SetCircleState(*this, imgStart, StartImages, Pressed);
}

void TMainForm::imgStartMouseUp() {
    // Release shows hover rather than normal; a later move off the disc sets normal.
    SetCircleState(*this, imgStart, StartImages, Hover);
}

void TMainForm::imgCancelMouseMove(QPoint position) {
    CircleMouseMove(*this, imgCancel, CancelImages, position);
}

void TMainForm::imgCancelMouseDown() {
    SetCircleState(*this, imgCancel, CancelImages, Pressed);
}

void TMainForm::imgCancelMouseUp() {
    SetCircleState(*this, imgCancel, CancelImages, Hover);
}

// Called for moves over the surrounding widgets; each circle is redrawn only if it is not already
// normal.
void TMainForm::imgRightBottomMouseMove() {
    CircleToNormal(*this, imgStart, StartImages);
    CircleToNormal(*this, imgCancel, CancelImages);
}
