#pragma once

#include <QString>

// The text after the chunk's first "time" and the one character after it,
// up to the next blank; empty when no blank follows.
QString ProgressTimeText(const QString& chunk);
