#pragma once

#include <functional>

// Makes every regular file the process writes stop growing at a given size
// for as long as it lives, as a full disk does: write(2) fails with EFBIG
// (SIGXFSZ is ignored meanwhile). Buffered writes still succeed; the flush
// fails, as the issue with a full disk shows.
class ScopedFileSizeLimit final {
public:
    explicit ScopedFileSizeLimit(long bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    unsigned long long previousLimit_;
    void (*previousHandler_)(int);
};

// Runs action without the capabilities that let root read any file or
// folder, so that one without read bits is unreadable as it is for every
// other user; they are back when it returns. Capabilities belong to the
// thread, so the action runs on the calling one (windows may be made).
void WithoutReadOverride(const std::function<void()>& action);
