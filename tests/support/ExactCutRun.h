#pragma once

#include <QString>
#include <QStringList>

// The exact cut run through the built helper on generated sources, and the
// checks every such cut must pass.

// A folder for the run's clips, ending in "/"; removed when the run ends.
QString ScratchFolder();

struct ProgramRun final {
    int exitCode = -1;
    QString output;  // standard output and error together, as the program reads them
};

ProgramRun RunMerged(const QString& program, const QStringList& arguments);

// A generated 320x240, 25 fps source with the given video options and no
// audio, shared by the run.
QString GenerateVideo(const QString& name, const QStringList& video, double seconds = 6);

// The helper's exact cut of [start, start + length) of source into clip.
ProgramRun RunExactCut(const QString& source, double start, double length, const QString& clip);

// The source's frames in [start, start + length), by their packets' times.
int FramesIn(const QString& source, double start, double length);

// The source's frames before time: the index of the frame at time.
int FramesBefore(const QString& source, double time);

// The presentation times of the packets flagged as key frames.
QList<double> KeyFrameTimes(const QString& file);

// A field of the first video stream's entry as ffprobe shows it
// ("codec_name", "codec_tag_string", ...).
QString VideoStreamField(const QString& file, const QString& field);

// ffmpeg's md5 of every decoded video frame, in display order; with first
// and count, only those frames.
QStringList FrameMd5s(const QString& file, int first = -1, int count = 0);

// Luma PSNR of each frame of the clip against the source's frames from
// first on.
QList<double> FramePsnr(const QString& clip, const QString& source, int first, int count);

// What a cut must give: every frame of the section, each close to the
// source's; or a failure with a reason and no clip.
void ExpectCorrectClipOrReason(const ProgramRun& run, const QString& clip, const QString& source,
                               double start, double length);
