#pragma once

#include <QString>

// What libavformat finds in a media file: enough to tell whether a clip is
// the one that was asked for.
struct TMediaFacts {
    bool readable = false;
    QString problem;     // why it could not be read
    bool video = false;  // moving pictures; cover art does not count
    bool audio = false;
    double seconds = 0;     // the container's duration, 0 when it has none
    double videoFrame = 0;  // seconds of one frame of the first video stream
    double audioFrame = 0;  // seconds of one frame of the first audio stream
};

TMediaFacts ReadMediaFacts(const QString& path);
