#pragma once

#include <QString>
#include <QVector>

class QWidget;

// Videos whose frames tell themselves apart: every frame is one flat grey,
// and neighbours differ by far more than encoding blurs, so a decoded or
// shown picture names its source frame among its neighbours. 1080p is for
// benchmarks; the tests use 320x240.
enum class TFrameRate { Ntsc2997, Variable };
QString MakeLevelVideo(TFrameRate rate, int height = 240);

// The grey of every frame of a file's first video stream, in decoding
// order of presentation, as RGB (what the preview draws).
QVector<double> FrameLevels(const QString& file);

// The presentation times of a file's video frames in seconds, from the
// file's start.
QVector<double> FrameTimes(const QString& file);

// Of the frames index - 1, index and index + 1 of levels, the one nearest
// to level; -1 when index is outside.
int NearestNeighbour(const QVector<double>& levels, int index, double level);

// The grey in the middle of a preview once its picture has stopped
// changing.
double ShownLevel(QWidget* preview);
