#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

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

// ffprobe's JSON report on one file ("-v quiet", "-of json" and the file
// are added to the arguments): none when ffprobe is not on the PATH, an
// empty object when it cannot read the file. A check made after a stop,
// such as that of a stopped clip, does not heed stops.
enum class TStops { Heed, Ignore };
std::optional<QJsonObject> ProbeFile(const QStringList& arguments, const QString& path,
                                     TStops stops);
