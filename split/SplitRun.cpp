#include "split/SplitRun.h"

#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QSocketNotifier>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/Main.h"
#include "platform/logic/Numbers.h"
#include "platform/seams/MessageBox.h"
#include "platform/system/AppGlobals.h"
#include "platform/system/FileHelpers.h"
#include "split/EncoderOutput.h"
#include "split/Progress.h"

namespace {

constexpr int ReadCapacity = 4095;
// How long one read may hold the window once the application is quitting
// and its event loops no longer run.
constexpr int ReadWaitMs = 100;
// The exit code of the run's own wake-ups.
constexpr int Woken = 1;

}  // namespace

TSplitRun::TSplitRun(TMainForm& form) : form_(form) {
    form_.CurrentJob = this;
}

TSplitRun::~TSplitRun() {
    if (form_.CurrentJob == this) form_.CurrentJob = nullptr;
}

void TSplitRun::RequestCancel() {
    state_ = TJobState::CancelRequested;
    if (waiting_) waiting_->exit(Woken);
}

// Runs the window's event loop until the encoder writes or ends, or a
// cancel is asked. False when it could not: there was nothing to watch,
// or the application is quitting; a read must wait then.
bool TSplitRun::WaitForEncoder() {
    if (state_ == TJobState::CancelRequested) return true;
    QEventLoop loop;
    std::vector<std::unique_ptr<QSocketNotifier>> watches;
    for (const int descriptor : {encoder_.PipeReadEnd(), encoder_.ExitFd()}) {
        if (descriptor < 0) continue;
        QSocketNotifier* watch =
            watches.emplace_back(new QSocketNotifier(descriptor, QSocketNotifier::Read)).get();
        // Disabled at once: the descriptor stays readable until it is read,
        // and a message box opened meanwhile must not spin on it.
        QObject::connect(watch, &QSocketNotifier::activated, &loop, [&loop, watch] {
            watch->setEnabled(false);
            loop.exit(Woken);
        });
    }
    if (watches.empty()) return false;
    waiting_ = &loop;
    const int result = loop.exec();
    waiting_ = nullptr;
    return result == Woken;
}

TSectionEnd TSplitRun::RunSection(const TSectionTask& task, TEncoderOutput& said) {
    section_ = task.index;
    commandLine_ = task.commandLine;
    lastTime_ = 0;
    if (!encoder_.Start(EncoderPath, task.arguments)) {
        ShowPlainMessage("Error. Please re-install " + ProgramName);
        form_.LeaveBusyState();
        return TSectionEnd::Stopped;
    }
    QByteArray buffer(ReadCapacity, '\0');
    for (;;) {
        const bool woken = WaitForEncoder();
        if (state_ == TJobState::CancelRequested) {
            encoder_.Terminate();
            form_.LeaveBusyState();
            return TSectionEnd::Stopped;
        }
        quint32 count = 0;
        const TReadResult result =
            encoder_.Read(buffer.data(), ReadCapacity, &count, woken ? 0 : ReadWaitMs);
        if (result == TReadResult::Ended) break;
        if (result == TReadResult::NothingYet) continue;
        // A chunk's text ends at its first zero byte.
        const QByteArray chunk(buffer.constData(), int(qstrnlen(buffer.constData(), count)));
        said.Feed(chunk);
        double value = 0;
        if (TryParseLocaleFloat(ProgressTimeText(QString::fromLocal8Bit(chunk)), &value) &&
            value > lastTime_ && value < 1e9)
            lastTime_ = value;
        ShowProgress(task.lengthSeconds, task.count);
    }
    form_.pgbCurrent->setValue(0);
    // The label goes with its bar: a finished section never reads 100% on an empty bar.
    form_.labCurProgress->setText(QStringLiteral("0%"));
    lastTime_ = 0;
    const bool exitedCleanly = encoder_.ExitedCleanly();
    const int status = encoder_.ExitStatus();
    encoder_.Terminate();
    said.Finish();
    if (!exitedCleanly) {
        StopWithMessage("The encoder could not make " + ExtractFileName(task.output) + ".\n" +
                            EncoderFailureReason(said, status),
                        "Splitting Failed");
        return TSectionEnd::Stopped;
    }
    return TSectionEnd::Done;
}

void TSplitRun::StopWithMessage(const QString& text, const QString& caption) {
    ShowMessageBox(&form_, text, caption, TMessageKind::Information);
    form_.LeaveBusyState();
}

void TSplitRun::ShowProgress(double sectionLength, int count) {
    const double current = lastTime_ / sectionLength * 100;
    if (!std::isfinite(current)) return;
    form_.pgbCurrent->setValue(int(std::clamp<qint64>(RoundHalfEven(current), 0, 100)));
    const int total = form_.pgbCurrent->value() + (section_ - 1) * 100;
    form_.pgbTotal->setValue(int(std::clamp<qint64>(RoundHalfEven(double(total) / count), 0, 100)));
    form_.labCurProgress->setText(QString::number(form_.pgbCurrent->value()) + '%');
    form_.labTotalProgress->setText(QString::number(form_.pgbTotal->value()) + '%');
}
