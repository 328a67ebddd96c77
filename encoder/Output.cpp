#include "encoder/Output.h"

#include <unistd.h>

#include <QRegularExpression>

#include "platform/logic/Numbers.h"

namespace {

// One write per line, so that a line is never split or mixed with another.
void WriteAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // the reader has gone; nothing to tell
        data += written;
        left -= written;
    }
}

}  // namespace

void WriteProgress(double seconds) {
    QString value = QString::number(seconds, 'f', 2);
    value.replace('.', LocaleDecimalSeparator());
    WriteAll(STDOUT_FILENO, ("time=" + value + " \n").toUtf8());
}

void WriteMessage(const QString& line) {
    QString text = line;
    text.replace(QStringLiteral("time="), QStringLiteral("time ="), Qt::CaseInsensitive);
    WriteAll(STDERR_FILENO, (text + '\n').toUtf8());
}

void WriteNote(const QString& text) {
    WriteMessage("note=" + text);
}

bool ProgressParser::feedLine(const QByteArray& line, double* seconds) {
    if (line.startsWith("out_time_us=")) {
        bool ok = false;
        const qint64 us = line.mid(12).trimmed().toLongLong(&ok);
        // N/A before the first frame, and below zero while audio primes.
        if (ok) seconds_ = us > 0 ? us / 1e6 : 0;
        return false;
    }
    if (!line.startsWith("progress=")) return false;
    *seconds = seconds_;
    return true;
}

QString ReadableFfmpegMessage(const QString& line) {
    static const QRegularExpression context(QStringLiteral(R"(^(\[[^\]]* @ 0x[0-9a-f]+\] )+)"));
    static const QRegularExpression protocol(QStringLiteral(R"((^|[\s'"])file:)"));
    QString text = line;
    text.remove(context);
    text.replace(protocol, QStringLiteral("\\1"));
    return text.trimmed();
}
