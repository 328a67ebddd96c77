#pragma once

#include <QString>

// The text after the chunk's first "time" and the one character after it,
// up to the next blank; empty when no blank follows.
QString ProgressTimeText(const QString& chunk);

// The last non-empty line of an encoder's output, fed chunk by chunk.
class TLastLine final {
public:
    void Feed(const QString& chunk);
    QString Text() const;

private:
    QString pending_;
    QString last_;
};
