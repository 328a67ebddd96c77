#pragma once

#include <QString>

// A "timecode" value ("HH:MM:SS:FF", another separator than ":" before the
// frames when frames are dropped) moved on by the frames that the given
// seconds hold at rateNum/rateDen frames a second, the frame under way
// counting as a whole one; empty when the value cannot be read at that
// rate. Hours wrap at 24, as in a time of day.
QString RebasedTimecode(const QString& timecode, int rateNum, int rateDen, double seconds);
