#include "split/EncoderOutput.h"

#include <sys/wait.h>

#include <QRegularExpression>
#include <cstring>

void TEncoderOutput::Feed(const QString& chunk) {
    static const QRegularExpression breaks(QStringLiteral("[\r\n]"));
    const QStringList pieces = (pending_ + chunk).split(breaks);
    for (int i = 0; i + 1 < pieces.size(); ++i) TakeLine(pieces[i]);
    pending_ = pieces.last();
}

void TEncoderOutput::Finish() {
    TakeLine(pending_);
    pending_.clear();
}

void TEncoderOutput::TakeLine(const QString& line) {
    const QString text = line.trimmed();
    if (text.isEmpty() || text.contains(QLatin1String("time="))) return;
    if (text.startsWith(QLatin1String("note=")))
        notes_.append(text.mid(5).trimmed());
    else
        messages_.append(text);
}

QString EncoderFailureReason(const TEncoderOutput& output, int status) {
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
