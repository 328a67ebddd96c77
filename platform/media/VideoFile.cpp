/*
 * Opens a file, probes its streams and picks libavformat's best video stream. A failure at any
 * step leaves index_ at -1 or at a negative error code, so IsOpen is false.
 */
#include "platform/media/VideoFile.h"

#include <QFile>

extern "C" {
#include <libavformat/avformat.h>
}

TVideoFile::TVideoFile(const QString& path) {
    if (avformat_open_input(&context_, QFile::encodeName(path).constData(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(context_, nullptr) < 0)
        return;
    index_ = av_find_best_stream(context_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
}

TVideoFile::~TVideoFile() {
    avformat_close_input(&context_);
}

AVStream* TVideoFile::Stream() const {
    return IsOpen() ? context_->streams[index_] : nullptr;
}
