#pragma once

#include <QString>
#include <QStringList>

// Test media made with ffmpeg while the tests run, kept for the whole run
// in one folder so that equal requests share a file.
//
// A test pattern of the given length with a tone, 320x240 at 25 fps,
// written with the given extension (".mp4", ".avi", ...).
QString MakeClip(double seconds, const QString& extension = QStringLiteral(".mp4"));

// Runs a program to its end; returns its exit code and, if asked, its
// standard output.
int RunProgram(const QString& program, const QStringList& arguments, QString* output = nullptr);

// ffprobe's duration of a media file in seconds; -1 when unreadable.
double ProbeDuration(const QString& file);

// Empty when the file has a duration and ffmpeg decodes all of it without a
// word of error, so that a player can play it from start to end; otherwise
// what went wrong.
QString PlaybackProblem(const QString& file);
