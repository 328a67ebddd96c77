#pragma once

#include <QString>
#include <QStringList>

#include "platform/system/EncoderRun.h"
#include "split/JobState.h"

class QEventLoop;
class TEncoderOutput;
class TMainForm;

enum class TSectionEnd { Done, Stopped };

// One section as the encoder is to make it.
struct TSectionTask {
    int index = 1;  // 1 to count
    int count = 1;
    double lengthSeconds = 0;
    QString commandLine;
    QStringList arguments;
    QString output;
};

// The split job under way: its state, the encoder of its current section
// and that section's progress. The window's controls stay the window's.
// It lives for one run of the job and the window knows it meanwhile, so
// that the Cancel image and the close question reach it. It waits for the
// encoder in the window's event loop: the window answers and repaints
// while the encoder is silent.
class TSplitRun final {
public:
    explicit TSplitRun(TMainForm& form);
    ~TSplitRun();
    TSplitRun(const TSplitRun&) = delete;
    TSplitRun& operator=(const TSplitRun&) = delete;

    TJobState State() const { return state_; }
    // Idle until then; the busy state is the window's.
    void Begin() { state_ = TJobState::Running; }
    // The job acts on it before it reads the encoder again.
    void RequestCancel();

    // Runs the section's encoder from its start to its end, showing its
    // progress. Stopped when the job is over: cancelled, or failed with
    // its message shown; the window is idle again then.
    TSectionEnd RunSection(const TSectionTask& task, TEncoderOutput& said);
    // Shows the reason the job stops and leaves the busy state.
    void StopWithMessage(const QString& text, const QString& caption);

    const TEncoderRun& Encoder() const { return encoder_; }
    int Section() const { return section_; }
    // The current section's command line, as the user may read it.
    const QString& CommandLine() const { return commandLine_; }

private:
    bool WaitForEncoder();
    void ShowProgress(double sectionLength, int count);

    TMainForm& form_;
    TJobState state_ = TJobState::Idle;
    TEncoderRun encoder_;
    int section_ = 0;
    // The greatest progress time taken in the current section.
    double lastTime_ = 0;
    QString commandLine_;
    QEventLoop* waiting_ = nullptr;
};
