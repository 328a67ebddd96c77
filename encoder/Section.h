#pragma once

#include <QString>
#include <QStringList>

// One section as the program asks for it:
// -y -i SOURCE -ss START -t LENGTH [ffmpeg output options...] OUTPUT
struct Section final {
    bool overwrite = false;
    QString source;
    double start = 0;
    double length = 0;
    QStringList options;
    QString output;
    // The clip's own timecode, where the source's could be moved to it.
    QString timecode;
};

// False with a readable reason when the arguments do not form a section.
bool ParseSection(const QStringList& arguments, Section* section, QString* reason);

// ffmpeg's own arguments for the section, progress going to file descriptor
// progressFd.
QStringList FfmpegArguments(const Section& section, int progressFd);

// ffmpeg reads no exponent and no locale.
QString FfmpegSeconds(double value);

// So that a name with a leading dash or a ":" is still read as a file.
QString AsFile(const QString& path);

// False when the options copy the video (or audio) stream or leave it out:
// such a stream takes no filter.
bool TakesFilter(const QStringList& options, bool video);
