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

// A bar of no length (a source under one second) has no ratio: both markers
// then stand at its left edge, where they can still be read.
void PlaceStartMarker(TMainForm& form) {
    const int max = form.tkbProgress->Max();
    const int mark = form.tkbProgress->SelStart();
    const int left = max == 0 ? BarLeft : Pixel(double(mark) / max * BarWidth + BarLeft);
    form.labStart->move(left, form.labStart->y());
}

void PlaceEndMarker(TMainForm& form) {
    const int max = form.tkbProgress->Max();
    const int mark = form.tkbProgress->SelEnd();
    const int left =
        max == 0 ? BarLeft : Pixel(double(mark) / max * BarWidth + BarLeft - form.labEnd->width());
    form.labEnd->move(left, form.labEnd->y());
}

// Only the end marker ever steps down, and only while the two overlap or
// touch.
void ApplyOverlapRule(TMainForm& form) {
    const QRect start = form.labStart->geometry();
    const QRect end = form.labEnd->geometry();
    const bool apart = start.x() + start.width() < end.x() || end.x() + end.width() < start.x();
    form.labEnd->move(end.x(), start.y() + (apart ? 0 : 10));
}

void ShowLength(TMainForm& form, double length) {
    form.labLength->setText(
        form.tkbProgress->SelStart() < form.tkbProgress->SelEnd()
            ? QStringLiteral("The length of the marked rang is ") + SecondsToTimeCode(length)
            : QStringLiteral("The End Time should be later than the Start Time."));
    form.labLength->show();
}

// The marker follows the field's text; the bar's selection is already set.
void ShowStartMark(TMainForm& form) {
    form.labStart->setText(QStringLiteral("[ ") + form.edtStart->text());
    form.labStart->adjustSize();
    PlaceStartMarker(form);
    ApplyOverlapRule(form);
    form.labStart->show();
    ShowLength(form, form.tkbProgress->SelEnd() - form.tkbProgress->SelStart());
}

void ShowEndMark(TMainForm& form, double length) {
    form.labEnd->setText(form.edtEnd->text() + QStringLiteral(" ]"));
    form.labEnd->adjustSize();
    PlaceEndMarker(form);
    ApplyOverlapRule(form);
    form.labEnd->show();
    ShowLength(form, length);
}

// A typed time beyond the source's end marks the end; there is no lower
// limit.
double LimitToDuration(const TMainForm& form, double seconds) {
    const double duration = form.FilterGraph->Duration() / 1000.0;
    return seconds <= duration ? seconds : duration;
}

// The bar counts whole seconds in an int.
int BarMark(double seconds) {
    return static_cast<int>(RoundHalfEven(qBound(double(std::numeric_limits<int>::min()), seconds,
                                                 double(std::numeric_limits<int>::max()))));
}

// The field is rewritten from its own text, not from the limited value.
void NormaliseField(QLineEdit* field) {
    field->setText(SecondsToTimeCode(TimeCodeToSeconds(field->text())));
}

// A time a time code can show back; anything else stays as typed, as text
// that is no time code at all does.
bool IsCommittableTime(double seconds) {
    return seconds != -1.0 && std::abs(seconds) < 0x1p63;
}

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

void TMainForm::imgSelStartClick() {
    if (!SourceLoaded) return;
    const int position = tkbProgress->Position();
    tkbProgress->SetSelStart(position);
    edtStart->setText(SecondsToTimeCode(position));
    ShowStartMark(*this);
}

void TMainForm::imgSelEndClick() {
    if (!SourceLoaded) return;
    const int position = tkbProgress->Position();
    tkbProgress->SetSelEnd(position);
    edtEnd->setText(SecondsToTimeCode(position));
    ShowEndMark(*this, tkbProgress->SelEnd() - tkbProgress->SelStart());
}

void TMainForm::imgEraseClick() {
    if (SourceLoaded) ClearRange();
}

void TMainForm::ClearRange() {
    tkbProgress->SetSelStart(0);
    tkbProgress->SetSelEnd(0);
    edtStart->setText(SecondsToTimeCode(0));
    edtEnd->setText(SecondsToTimeCode(0));
    labStart->hide();
    labEnd->hide();
}

void TMainForm::SetRangeStart(double seconds) {
    tkbProgress->SetSelStart(BarMark(LimitToDuration(*this, seconds)));
    NormaliseField(edtStart);
    ShowStartMark(*this);
}

// The length keeps the typed fraction, so that the time code drops it
// instead of the bar's rounding moving it.
void TMainForm::SetRangeEnd(double seconds) {
    const double end = LimitToDuration(*this, seconds);
    tkbProgress->SetSelEnd(BarMark(end));
    NormaliseField(edtEnd);
    ShowEndMark(*this, end - tkbProgress->SelStart());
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
