#pragma once

// While it lives, FFmpeg's warnings and errors become the helper's message
// lines, so that a failed cut can be diagnosed; a flood is cut short.
class LibAvLogToMessages final {
public:
    LibAvLogToMessages();
    ~LibAvLogToMessages();
    LibAvLogToMessages(const LibAvLogToMessages&) = delete;
    LibAvLogToMessages& operator=(const LibAvLogToMessages&) = delete;
};
