#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>
#include <limits>

#include "app/Main.h"
#include "platform/logic/Numbers.h"
#include "platform/media/FilterGraph.h"
#include "platform/widgets/DSTrackBar.h"
#include "source/TimeCode.h"

namespace {

// The bar in the left panel's pixels.
constexpr int BarLeft = 11;
constexpr int BarWidth = 326;

// Rounded halves to even, and kept within what a widget's place can hold
// whatever mark was typed.
int Pixel(double value) {
    return static_cast<int>(RoundHalfEven(qBound(-1e6, value, 1e6)));
}

// The bar counts whole seconds in an int.
int BarMark(double seconds) {
    return static_cast<int>(RoundHalfEven(qBound(double(std::numeric_limits<int>::min()), seconds,
                                                 double(std::numeric_limits<int>::max()))));
}

// A bar of no length (a source under one second) has no ratio: both markers
// then stand at its left edge, where they can still be read.
int MarkPixel(const TMainForm& form, double seconds) {
    const int max = form.tkbProgress->Max();
    return max == 0 ? BarLeft : Pixel(seconds / max * BarWidth + BarLeft);
}

// A marker with milliseconds is wider than the room beside the bar's end:
// it then stands against the panel's edge, whole.
int WithinPanel(const TMainForm& form, const QLabel* marker, int left) {
    return qBound(0, left, qMax(0, form.panLeft->width() - marker->width()));
}

void PlaceStartMarker(TMainForm& form) {
    form.labStart->move(WithinPanel(form, form.labStart, MarkPixel(form, form.RangeStart)),
                        form.labStart->y());
}

void PlaceEndMarker(TMainForm& form) {
    const int left = form.tkbProgress->Max() == 0
                         ? BarLeft
                         : MarkPixel(form, form.RangeEnd) - form.labEnd->width();
    form.labEnd->move(WithinPanel(form, form.labEnd, left), form.labEnd->y());
}

// Only the end marker ever steps down, and only while the two overlap or
// touch.
void ApplyOverlapRule(TMainForm& form) {
    const QRect start = form.labStart->geometry();
    const QRect end = form.labEnd->geometry();
    const bool apart = start.x() + start.width() < end.x() || end.x() + end.width() < start.x();
    form.labEnd->move(end.x(), start.y() + (apart ? 0 : 10));
}

void ShowLength(TMainForm& form) {
    form.labLength->setText(
        form.RangeStart < form.RangeEnd
            ? QStringLiteral("The length of the marked rang is ") +
                  SecondsToExactTimeCode(form.RangeEnd - form.RangeStart)
            : QStringLiteral("The End Time should be later than the Start Time."));
    form.labLength->show();
}

// The marker follows the field's text; the range is already set.
void ShowStartMark(TMainForm& form) {
    form.tkbProgress->SetSelStart(BarMark(form.RangeStart));
    form.labStart->setText(QStringLiteral("[ ") + form.edtStart->text());
    form.labStart->adjustSize();
    PlaceStartMarker(form);
    ApplyOverlapRule(form);
    form.labStart->show();
    ShowLength(form);
}

void ShowEndMark(TMainForm& form) {
    form.tkbProgress->SetSelEnd(BarMark(form.RangeEnd));
    form.labEnd->setText(form.edtEnd->text() + QStringLiteral(" ]"));
    form.labEnd->adjustSize();
    PlaceEndMarker(form);
    ApplyOverlapRule(form);
    form.labEnd->show();
    ShowLength(form);
}

// What is cut is what the field shows: the typed time to the millisecond,
// limited to the source's end (no lower limit). The field keeps the typed
// time, not the limited one.
double TypedMark(const TMainForm& form, QLineEdit* field, double seconds) {
    field->setText(SecondsToExactTimeCode(seconds));
    const double shown = double(WholeMilliseconds(seconds)) / 1000.0;
    const double duration = form.FilterGraph->Duration() / 1000.0;
    return shown <= duration ? shown : duration;
}

// The frame on the screen when paused, the playing position otherwise.
double MarkedPosition(const TMainForm& form) {
    return form.FilterGraph->MarkPosition() / 1000.0;
}

// A time a time code can show back to the millisecond; anything else stays
// as typed, as text that is no time code at all does.
bool IsCommittableTime(double seconds) {
    return seconds != -1.0 && std::abs(seconds) < 0x1p43;
}

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

void TMainForm::imgSelStartClick() {
    if (!SourceLoaded) return;
    RangeStart = MarkedPosition(*this);
    edtStart->setText(SecondsToExactTimeCode(RangeStart));
    ShowStartMark(*this);
}

void TMainForm::imgSelEndClick() {
    if (!SourceLoaded) return;
    RangeEnd = MarkedPosition(*this);
    edtEnd->setText(SecondsToExactTimeCode(RangeEnd));
    ShowEndMark(*this);
}

void TMainForm::imgEraseClick() {
    if (SourceLoaded) ClearRange();
}

void TMainForm::ClearRange() {
    RangeStart = RangeEnd = 0;
    tkbProgress->SetSelStart(0);
    tkbProgress->SetSelEnd(0);
    edtStart->setText(SecondsToTimeCode(0));
    edtEnd->setText(SecondsToTimeCode(0));
    labStart->hide();
    labEnd->hide();
}

void TMainForm::SetRangeStart(double seconds) {
    RangeStart = TypedMark(*this, edtStart, seconds);
    ShowStartMark(*this);
}

void TMainForm::SetRangeEnd(double seconds) {
    RangeEnd = TypedMark(*this, edtEnd, seconds);
    ShowEndMark(*this);
}

void TMainForm::edtStartExit() {
    if (!SourceLoaded) return;
    const double seconds = TimeCodeToSeconds(edtStart->text());
    if (IsCommittableTime(seconds)) SetRangeStart(seconds);
}

void TMainForm::edtEndExit() {
    if (!SourceLoaded) return;
    const double seconds = TimeCodeToSeconds(edtEnd->text());
    if (IsCommittableTime(seconds)) SetRangeEnd(seconds);
}

void TMainForm::edtStartKeyPress(int key) {
    if (IsEnter(key)) edtStartExit();
}

void TMainForm::edtEndKeyPress(int key) {
    if (IsEnter(key)) edtEndExit();
}

void TMainForm::edtSectionQtyClick() {
    rdbEqual->setChecked(true);
}
