#include "split/Progress.h"

QString ProgressTimeText(const QString& chunk) {
    // Positions count from 1; with no "time" the text begins at the 5th.
    const int p = chunk.indexOf(QLatin1String("time")) + 1;
    const QString t = chunk.mid(p + 4);
    const int b = t.indexOf(QLatin1Char(' ')) + 1;
    return b == 0 ? QString() : t.left(b - 1);
}
