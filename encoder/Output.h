#pragma once

#include <QByteArray>
#include <QString>

// Everything the encoder says goes through here: the program reads the
// first "time" of each chunk as progress, so only progress lines may hold it.

// Writes "time=SECONDS \n" at once, two decimals, the user's separator.
void WriteProgress(double seconds);
// A message line to standard error, defused of "time=".
void WriteMessage(const QString& line);
// A "note=" message: something the user should know about a clip made.
void WriteNote(const QString& text);

// Collects ffmpeg's -progress output; returns true when a block has ended,
// with the seconds of output written so far.
class ProgressParser final {
public:
    bool feedLine(const QByteArray& line, double* seconds);

private:
    double seconds_ = 0;
};

// An ffmpeg error line as a user reads it: no "[context @ 0x...]" prefixes,
// no "file:" protocol in front of paths.
QString ReadableFfmpegMessage(const QString& line);
