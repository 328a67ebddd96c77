/*
 * Switches the main form between idle and splitting. Entering stops the preview, starts both
 * timers, disables the preview controls, Open and Settings, and shows a zeroed progress panel;
 * leaving undoes this. While busy, tmrProcessTimer shows the elapsed and remaining time, and
 * cancel requests go to CurrentJob.
 */
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

#include "app/Main.h"
#include "platform/logic/Numbers.h"
#include "platform/media/FilterGraph.h"
#include "platform/seams/MessageBox.h"
#include "platform/widgets/DSTrackBar.h"
#include "source/TimeCode.h"
#include "split/SplitRun.h"

namespace {

void EnablePreviewControls(TMainForm& form, bool enabled) {
    form.tkbProgress->setEnabled(enabled);
    for (QWidget* image : {form.imgPlay, form.imgPause, form.imgStop, form.imgSelStart,
                           form.imgSelEnd, form.imgErase})
        image->setEnabled(enabled);
}

}  // namespace

void TMainForm::EnterBusyState() {
    FilterGraph->Stop();
    // Reset here because tmrProcessTimer adds one per tick and bases its estimate on the count.
    ElapsedSeconds = 0;
    tmrPreview->start();
    tmrProcess->start();
    EnablePreviewControls(*this, false);
    imgStart->hide();
    imgCancel->show();
    tbtnOpen->setEnabled(false);
    tbtnSettings->setEnabled(false);
    pgbCurrent->setValue(0);
    pgbTotal->setValue(0);
    labCurProgress->setText(QStringLiteral("0%"));
    labTotalProgress->setText(QStringLiteral("0%"));
    labElapsed->clear();
    labRemaining->clear();
    panProgress->show();
}

void TMainForm::LeaveBusyState() {
    tmrPreview->stop();
    tmrProcess->stop();
    EnablePreviewControls(*this, true);
    imgStart->show();
    imgCancel->hide();
    tbtnOpen->setEnabled(true);
    tbtnSettings->setEnabled(true);
    panProgress->hide();
}

TJobState TMainForm::JobState() const {
    return CurrentJob ? CurrentJob->State() : TJobState::Idle;
}

void TMainForm::tmrProcessTimer() {
    ++ElapsedSeconds;
    const int total = pgbTotal->value();
    // The estimate assumes steady progress: after 30 s at 25%, 30 / 0.25 - 30 = 90 s remain. At 0%
    // the division is skipped, and 0 is shown.
    const qint64 remaining =
        total == 0 ? 0 : RoundHalfEven(ElapsedSeconds / (total / 100.0) - ElapsedSeconds);
    labElapsed->setText(SecondsToTimeCode(ElapsedSeconds));
    labRemaining->setText(SecondsToTimeCode(double(remaining)));
}

void TMainForm::imgCancelClick() {
    // The question is asked even without a job; a Yes cancels only when CurrentJob is set.
    if (ShowMessageBox(this, QStringLiteral("Do you want to cancel the splitting?"),
                       QStringLiteral("Query"), TMessageKind::Question) == TMessageAnswer::Yes &&
        CurrentJob)
        CurrentJob->RequestCancel();
}

void TMainForm::FormCloseQuery(bool& canClose) {
    // Closing goes ahead unasked unless a job is running; after a Yes, canClose stays true, so the
    // window closes once the cancel has been requested.
    if (JobState() != TJobState::Running) return;
    if (ShowMessageBox(this, QStringLiteral("Do you want to cancel the splitting and exit?"),
                       QStringLiteral("Exit Query"), TMessageKind::Question) == TMessageAnswer::Yes)
        CurrentJob->RequestCancel();
    else
        canClose = false;
}
