#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "app/Main.h"
#include "platform/logic/Numbers.h"
#include "platform/media/FilterGraph.h"
#include "platform/media/MediaFacts.h"
#include "platform/media/VideoWindow.h"
#include "platform/system/AppGlobals.h"
#include "platform/system/FileHelpers.h"
#include "platform/widgets/DSTrackBar.h"
#include "prefs/Preferences.h"
#include "source/SourceCheck.h"
#include "source/TimeCode.h"

namespace {

// Empty when the file holds a video the preview can play.
QString UnplayableReason(const QString& path) {
    const TMediaFacts facts = ReadMediaFacts(path);
    if (!facts.readable)
        return QStringLiteral("it cannot be read as a video (%1)").arg(facts.problem);
    if (!facts.video) return QStringLiteral("it holds no video");
    return QString();
}

// The position label is 50 wide; a time with milliseconds widens it to the
// right, towards the panel's edge, as the bar is on its left.
void ShowCurrentTime(TMainForm& form, const QString& text) {
    constexpr int Width = 50;
    QLabel* label = form.labCurrent;
    label->setText(text);
    const int needed = label->fontMetrics().horizontalAdvance(text) + 2;
    label->resize(qBound(Width, needed, qMax(Width, form.panLeft->width() - label->x())),
                  label->height());
}

// Nothing of the old source may stay: its picture, range and length would
// let Start blame the times instead of the file.
void ForgetSource(TMainForm& form) {
    form.edtSource->clear();
    form.FilterGraph->ClearGraph();
    form.labMiddle->setText(SecondsToTimeCode(0));
    form.labRight->setText(SecondsToTimeCode(0));
    ShowCurrentTime(form, SecondsToTimeCode(0));
    form.tkbProgress->SetPosition(0);
    form.ClearRange();
    form.labLength->hide();
}

}  // namespace

void TMainForm::LoadSource(const QString& path) {
    if (const QString reason = UnplayableReason(path); !reason.isEmpty()) {
        ForgetSource(*this);
        ReportUnopenableSource(*this, path, reason);
        return;
    }
    edtSource->setText(path);
    // The stored switch counts, not the dialog's check box.
    if (!StoredAptotic()) edtOutputDir->setText(WithTrailingBackslash(ExtractFilePath(path)));
    SourceLoaded = true;
    if (!FilterGraph->Active()) FilterGraph->SetActive(true);
    FilterGraph->ClearGraph();
    FilterGraph->RenderFile(path);
    FilterGraph->Play();
    const qint32 d = FilterGraph->Duration();
    labMiddle->setText(SecondsToTimeCode(d / 2000.0));
    labRight->setText(SecondsToTimeCode(d / 1000.0));
    ClearRange();
    labLength->hide();
    VideoWindow->show();
}

void TMainForm::tbtnOpenClick() {
    if (OpenDialog1.Execute(this)) LoadSource(OpenDialog1.FileName);
}

void TMainForm::imgPlayClick() {
    if (SourceLoaded) FilterGraph->Play();
}

void TMainForm::imgPauseClick() {
    if (!SourceLoaded) return;
    FilterGraph->Pause();
    // The frame that stays is the one a mark would take.
    ShowCurrentTime(*this, SecondsToExactTimeCode(FilterGraph->MarkPosition() / 1000.0));
}

void TMainForm::imgStopClick() {
    if (SourceLoaded) FilterGraph->Stop();
}

// While the picture stands still it is the one a mark takes, so its time
// is shown to the millisecond.
void TMainForm::tkbProgressTimer() {
    ShowCurrentTime(*this, FilterGraph->State() == TFilterGraph::TState::Playing
                               ? SecondsToTimeCode(tkbProgress->Position())
                               : SecondsToExactTimeCode(FilterGraph->Position() / 1000.0));
}

void TMainForm::tmrPreviewTimer() {
    const qint32 d = FilterGraph->Duration();
    ShowCurrentTime(*this, SecondsToTimeCode(d / 1000.0));
    tkbProgress->SetPosition(static_cast<int>(RoundHalfEven(d / 1000.0)));
}
