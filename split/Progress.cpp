#include "split/Progress.h"

#include <QRegularExpression>

QString ProgressTimeText(const QString& chunk) {
    // Positions count from 1; with no "time" the text begins at the 5th.
    const int p = chunk.indexOf(QLatin1String("time")) + 1;
    const QString t = chunk.mid(p + 4);
    const int b = t.indexOf(QLatin1Char(' ')) + 1;
    return b == 0 ? QString() : t.left(b - 1);
}

void TLastLine::Feed(const QString& chunk) {
    static const QRegularExpression breaks(QStringLiteral("[\r\n]"));
    const QStringList pieces = (pending_ + chunk).split(breaks);
    for (int i = 0; i + 1 < pieces.size(); ++i)
        if (!pieces[i].trimmed().isEmpty()) last_ = pieces[i].trimmed();
    pending_ = pieces.last();
}

QString TLastLine::Text() const {
    return pending_.trimmed().isEmpty() ? last_ : pending_.trimmed();
}
