#pragma once

#include <QString>
#include <QVector>

// One encoder run: where it starts and how long it runs, as written on the
// command line.
struct TSection {
    QString Start;
    QString Length;
    double LengthSeconds;
};

// The sections of a range: one for the whole range, or count equal sections
// that tile it exactly, each running from its written start to the written
// start of the next (the last to the end of the range).
QVector<TSection> PlanSections(double start, double end, int count);
