#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "encoder/StopSignals.h"

struct FfmpegResult final {
    bool started = false;
    QString startError;                       // why it could not be started
    TStopReason stopped = TStopReason::None;  // why it was asked to stop, if it was
    int exitCode = -1;                        // -1 when ffmpeg died of a signal
    int signal = 0;
    QString firstError;  // ffmpeg's first error line, if any
};

// Runs ffmpeg in a process group of its own with standard input closed, its
// -progress output on its own pipe (as file descriptor progressFd), turning
// each progress block into a progress line and passing its error lines on.
// Returns the moment ffmpeg has ended. A stop signal or the loss of the
// program stops ffmpeg gracefully, so that its file stays playable; it is
// killed if it has not ended 5 s after a cancel, or 1.5 s after the
// program's end. Needs PrepareStopSignals() first.
FfmpegResult RunFfmpeg(const QString& program, const QStringList& arguments, int progressFd);

// The same for ffprobe: the lines it writes to file descriptor reportFd go
// to onLine. A check made after a stop, such as that of a stopped clip,
// does not heed stops.
enum class TStops { Heed, Ignore };
FfmpegResult RunFfprobe(const QString& program, const QStringList& arguments, int reportFd,
                        const std::function<void(const QByteArray&)>& onLine, TStops stops);
