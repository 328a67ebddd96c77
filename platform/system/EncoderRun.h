#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "platform/system/ChildProcess.h"
#include "platform/system/Descriptor.h"

enum class TReadResult { Data, NothingYet, Ended };

// One run of the encoder: the process and the one pipe that carries its
// standard output and standard error to us. Whatever happens to the run,
// its descriptors close with it and its process is never left behind: one
// that is still running when the run is let go is asked to stop and reaped
// in the background.
class TEncoderRun final {
public:
    TEncoderRun() = default;
    ~TEncoderRun() { Terminate(); }
    TEncoderRun(const TEncoderRun&) = delete;
    TEncoderRun& operator=(const TEncoderRun&) = delete;

    // Starts program with arguments, its output into the pipe; standard
    // input, environment and current folder are the program's own. False
    // when the pipe or the process could not be made. A run still held is
    // terminated first.
    bool Start(const QString& program, const QStringList& arguments);

    // Waits at most timeoutMs for output or for the encoder's end, then
    // reads what is there, up to capacity bytes. Ended once the encoder has
    // ended and its output is read; ExitStatus() is then its wait status.
    TReadResult Read(char* buffer, int capacity, quint32* bytesRead, int timeoutMs);

    // Readable once the encoder has ended, also where pidfd_open is refused;
    // it may turn readable before that, so a waiter calls TryReap() and
    // waits on while the encoder runs. -1 when no encoder is held.
    int ExitFd() const { return child_.ExitFd(); }
    // Reaps the encoder if it has ended; true once it is reaped.
    bool TryReap() { return child_.TryReap(); }

    int ExitStatus() const { return child_.Status(); }
    // True when the encoder exited by itself with code 0.
    bool ExitedCleanly() const;

    // Asks a running encoder to stop (it finishes its file and exits) and
    // lets go of it at once; it is reaped when it has gone and killed if it
    // is still there after a few seconds. Closes the pipe. Never blocks.
    void Terminate();

    // Views for those who name them: -1 or 0 when there is none.
    int PipeReadEnd() const { return readEnd_.Get(); }
    pid_t ProcessId() const { return child_.Running() ? child_.Pid() : 0; }

private:
    TDescriptor readEnd_;
    TDescriptor writeEnd_;
    TChildProcess child_;
};
