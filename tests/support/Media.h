#pragma once

#include <QString>
#include <QStringList>

// Test media made with ffmpeg, shared by all tests in the build tree's
// test-media/ folder. The run's first test (TestMedia.Make, the media
// fixture) makes every registered file; a test run on its own makes what is
// missing. A file lies in a folder named after a hash of how it is made, so
// a changed recipe makes a new file instead of reusing a stale one.

// The shared file name made by ffmpeg with these arguments (inputs and
// encoding; the output path is added last) unless it exists; returns its
// path. Safe when two tests ask for the same file at once.
QString SharedMedia(const QString& name, const QStringList& ffmpegArguments);

// Registers, at static initialisation, a maker of shared media for the
// media fixture to call.
struct SharedMediaMaker {
    explicit SharedMediaMaker(void (*make)());
};

// The media fixture: calls every registered maker; returns the exit status.
int MakeAllSharedMedia();

// A test pattern of the given length with a tone, 320x240 at 25 fps,
// written with the given extension (".mp4", ".avi", ...).
QString MakeClip(double seconds, const QString& extension = QStringLiteral(".mp4"));

// Runs a program to its end; returns its exit code and, if asked, its
// standard output.
int RunProgram(const QString& program, const QStringList& arguments, QString* output = nullptr);

// ffprobe's duration of a media file in seconds; -1 when unreadable.
double ProbeDuration(const QString& file);

// The frames ffprobe decodes from a file's first video stream.
int DecodedFrames(const QString& file);

// Empty when the file has a duration and ffmpeg decodes all of it without a
// word of error, so that a player can play it from start to end; otherwise
// what went wrong.
QString PlaybackProblem(const QString& file);
