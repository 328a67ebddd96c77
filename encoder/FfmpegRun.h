#pragma once

#include <QString>
#include <QStringList>

struct FfmpegResult final {
    bool started = false;
    QString startError;      // why it could not be started
    bool cancelled = false;  // a termination signal reached the encoder
    int exitCode = -1;       // -1 when ffmpeg died of a signal
    int signal = 0;
    QString firstError;  // ffmpeg's first error line, if any
};

// Installs the handlers for SIGTERM, SIGINT and SIGHUP; call before RunFfmpeg.
void PrepareSignals();

// Runs ffmpeg with standard input closed, its -progress output on its own
// pipe (as file descriptor progressFd), turning each progress block into a
// progress line and passing its error lines on. A termination signal
// stops ffmpeg gracefully; after 2 s it is killed.
FfmpegResult RunFfmpeg(const QString& program, const QStringList& arguments, int progressFd);
