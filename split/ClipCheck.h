#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/media/MediaFacts.h"

// What one section's clip must be.
struct TClipRequest {
    int index = 1;         // the section's number
    double start = 0;      // where the section starts in the source, seconds
    double length = 0;     // the section's length as asked
    double sourceEnd = 0;  // where the source ends
    bool video = true;     // streams the clip must hold
    bool audio = true;
    double sourceFrame = 0;  // the longest frame of the source, 0 when unknown
    // The encoder noted why the cut is not exact (key frames), so the clip
    // may run over; it must still not fall short.
    bool mayRunOver = false;
};

// The streams a clip must hold: video unless the options leave it out
// ("-vn") or a readable source has none; audio likewise ("-an").
void ExpectStreams(const QStringList& options, const TMediaFacts& source, TClipRequest* request);

// Whether the clip may run over: a key-frame copy, asked for by name or
// noted by the encoder, begins at the key frame before the start.
bool CutMayRunOver(const QStringList& options, const QStringList& notes);

// The length the clip must have: the section, or up to the source's end
// when the section runs past it.
double ExpectedSeconds(const TClipRequest& request);

// Why the clip is not the one asked for, in plain words; empty when it is.
// A clip passes when it can be read, holds the streams asked for, and its
// length is the expected one within one frame (a little more is allowed
// above it for codec padding and container preroll). ffmpeg's error lines
// from the run fail an otherwise sound clip too.
QString ClipProblem(const TClipRequest& request, const TMediaFacts& clip,
                    const QStringList& ffmpegErrors);

// A clip that was made, for the completion message.
struct TClipMade {
    QString name;
    double seconds = 0;
    qint64 bytes = 0;
    QStringList notes;
};

// The completion message's details: every clip made and any notes.
QString MadeClipsDetails(const QList<TClipMade>& clips);
