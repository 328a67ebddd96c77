#pragma once

#include <QString>
#include <QVector>

// The key frames of a file's first video stream, in milliseconds from the
// file's start as the player counts them, ascending: where a copy of the
// stream can begin. Read from the container's index; a container without
// one (MPEG-TS) is read packet by packet. Empty when there is no video.
QVector<qint32> ReadKeyFrameTimes(const QString& path);
