#pragma once

#include <fcntl.h>
#include <unistd.h>

// One file descriptor, closed when its owner goes. Header-only so that the
// encoder helper holds its descriptors the same way.
class TDescriptor final {
public:
    TDescriptor() = default;
    explicit TDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~TDescriptor() { Close(); }
    TDescriptor(TDescriptor&& other) noexcept : descriptor_(other.Release()) {}
    TDescriptor& operator=(TDescriptor&& other) noexcept {
        if (this != &other) {
            Close();
            descriptor_ = other.Release();
        }
        return *this;
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;

    // -1 when none is held.
    int Get() const { return descriptor_; }
    bool IsOpen() const { return descriptor_ >= 0; }
    void Close() {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = -1;
    }
    int Release() {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return descriptor;
    }

private:
    int descriptor_ = -1;
};

// Both ends of a new pipe, closed on exec; false when none could be made.
inline bool MakePipe(TDescriptor* readEnd, TDescriptor* writeEnd, int extraFlags = 0) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | extraFlags) != 0) return false;
    *readEnd = TDescriptor(ends[0]);
    *writeEnd = TDescriptor(ends[1]);
    return true;
}

// For a child between fork and exec: makes from the descriptor number to,
// kept across the exec. dup2 onto its own number would leave close-on-exec
// set. Async-signal-safe; false on failure.
inline bool DuplicateOnto(int from, int to) {
    if (from != to) return ::dup2(from, to) == to;
    return ::fcntl(to, F_SETFD, 0) == 0;
}
