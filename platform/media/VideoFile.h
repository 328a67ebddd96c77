#pragma once

#include <QString>

struct AVFormatContext;
struct AVStream;

// A file opened with libavformat for reading the packets of its first
// video stream. Not open when the file cannot be read or has no video.
class TVideoFile final {
public:
    explicit TVideoFile(const QString& path);
    ~TVideoFile();
    TVideoFile(const TVideoFile&) = delete;
    TVideoFile& operator=(const TVideoFile&) = delete;

    bool IsOpen() const { return index_ >= 0; }  // an error code otherwise
    AVFormatContext* Context() const { return context_; }
    int StreamIndex() const { return index_; }
    AVStream* Stream() const;

private:
    AVFormatContext* context_ = nullptr;
    int index_ = -1;
};
