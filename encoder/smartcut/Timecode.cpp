#include "encoder/smartcut/Timecode.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdint>

namespace {

// Drop-frame timecode skips the first frame numbers of every minute but
// each tenth, fps / 30 * 2 of them, so that it keeps up with 30000/1001.
int64_t DroppedBefore(int64_t minutes, int drop) {
    return drop * (minutes - minutes / 10);
}

// The frame number in timecode counting of the frameIndex'th real frame.
int64_t CountedFrame(int64_t frameIndex, int fps, int drop) {
    if (drop == 0) return frameIndex;
    const int64_t perTenMinutes = int64_t(fps) * 600 - 9 * drop;
    const int64_t perMinute = int64_t(fps) * 60 - drop;
    const int64_t tens = frameIndex / perTenMinutes;
    const int64_t rest = frameIndex % perTenMinutes;
    return frameIndex + 9 * drop * tens + drop * std::max<int64_t>(0, (rest - drop) / perMinute);
}

}  // namespace

QString RebasedTimecode(const QString& timecode, int rateNum, int rateDen, double seconds) {
    if (rateNum <= 0 || rateDen <= 0 || !std::isfinite(seconds) || seconds < 0) return {};
    static const QRegularExpression kPattern(
        QStringLiteral("^(\\d{1,2}):(\\d\\d):(\\d\\d)([:;.,])(\\d{2,3})$"));
    const QRegularExpressionMatch match = kPattern.match(timecode.trimmed());
    if (!match.hasMatch()) return {};
    const int fps = int((int64_t(rateNum) + rateDen / 2) / rateDen);
    const bool dropped = match.captured(4) != ':';
    if (fps <= 0 || (dropped && fps % 30 != 0)) return {};
    const int drop = dropped ? fps / 30 * 2 : 0;
    const int64_t hours = match.captured(1).toInt(), minutes = match.captured(2).toInt(),
                  secs = match.captured(3).toInt(), frames = match.captured(5).toInt();
    if (minutes > 59 || secs > 59 || frames >= fps) return {};
    const int64_t allMinutes = hours * 60 + minutes;
    const int64_t start = (allMinutes * 60 + secs) * fps + frames - DroppedBefore(allMinutes, drop);
    // The clip's first frame: the first one at or after the start.
    const double passed = std::ceil(seconds * rateNum / rateDen - 1e-3);
    if (passed > double(INT32_MAX)) return {};
    const int64_t counted = CountedFrame(start + int64_t(passed), fps, drop);
    const int64_t perHour = int64_t(fps) * 3600;
    return QStringLiteral("%1:%2:%3%4%5")
        .arg(counted / perHour % 24, 2, 10, QChar('0'))
        .arg(counted / (int64_t(fps) * 60) % 60, 2, 10, QChar('0'))
        .arg(counted / fps % 60, 2, 10, QChar('0'))
        .arg(dropped ? ';' : ':')
        .arg(counted % fps, 2, 10, QChar('0'));
}
