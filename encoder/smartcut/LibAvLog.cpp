/*
 * Sends FFmpeg log output at warning level or more severe to the helper's messages while a
 * LibAvLogToMessages lives: the constructor installs Forward and the destructor restores the
 * default callback and silences logging. Forward joins pieces into whole lines, makes them
 * readable and writes them, stopping after kMostLines lines with one closing notice.
 */
#include "encoder/smartcut/LibAvLog.h"

#include <QByteArray>
#include <cstdarg>
#include <mutex>

#include "encoder/Output.h"
#include "encoder/smartcut/LibAv.h"

namespace {

// A damaged source can make a decoder complain of every picture.
const int kMostLines = 50;

// Guards pending and linesWritten across callers of the callback.
std::mutex lock;
QByteArray pending;  // a line FFmpeg writes in pieces
int linesWritten = 0;

void Forward(void* context, int level, const char* format, va_list arguments) {
    if (level > av_log_get_level()) return;
    char text[1024];
    int printPrefix = 1;
    av_log_format_line2(context, level, format, arguments, text, sizeof text, &printPrefix);
    const std::lock_guard<std::mutex> guard(lock);
    pending += text;
    if (!pending.endsWith('\n')) return;
    const QString line = ReadableFfmpegMessage(QString::fromUtf8(pending));
    pending.clear();
    if (line.isEmpty() || linesWritten > kMostLines) return;
    WriteMessage(++linesWritten > kMostLines ? QStringLiteral("(further FFmpeg messages left out)")
                                             : line);
}

}  // namespace

LibAvLogToMessages::LibAvLogToMessages() {
    av_log_set_level(AV_LOG_WARNING);
    av_log_set_callback(Forward);
}

LibAvLogToMessages::~LibAvLogToMessages() {
    av_log_set_callback(av_log_default_callback);
    av_log_set_level(AV_LOG_QUIET);
}
