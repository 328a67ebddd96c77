/*
 * Splits the encoder's output bytes into lines, keeping an unfinished tail between reads. Progress
 * lines are dropped, and the rest are sorted into notes or messages. A wait status is turned into
 * a failure reason.
 */
#include "split/EncoderOutput.h"

#include <sys/wait.h>

#include <cstring>

void TEncoderOutput::Feed(const QByteArray& chunk) {
    const qsizetype unread = pending_.size();
    pending_ += chunk;
    qsizetype begin = 0;
    // The scan starts where the old tail ended, since that tail holds no line break. A "\r\n" pair
    // yields an empty line, which TakeLine drops.
    for (qsizetype i = unread; i < pending_.size(); ++i) {
        if (pending_[i] != '\r' && pending_[i] != '\n') continue;
        TakeLine(pending_.mid(begin, i - begin));
        begin = i + 1;
    }
    pending_.remove(0, begin);
}

void TEncoderOutput::Finish() {
    TakeLine(pending_);
    pending_.clear();
}

void TEncoderOutput::TakeLine(const QByteArray& line) {
    const QString text = QString::fromLocal8Bit(line).trimmed();
    if (text.isEmpty() || text.contains(QLatin1String("time="))) return;
    if (text.startsWith(QLatin1String("note=")))
        notes_.append(text.mid(5).trimmed());
    else
        messages_.append(text);
}

QString EncoderFailureReason(const TEncoderOutput& output, int status) {
    // A killed encoder is reported by its signal even when it printed messages.
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        return QStringLiteral("The encoder was killed (signal %1, %2).")
            .arg(signal)
            .arg(QString::fromLocal8Bit(strsignal(signal)));
    }
    if (!output.Messages().isEmpty()) return output.Messages().last();
    return QStringLiteral("The encoder ended with code %1 and gave no reason.")
        .arg(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}
