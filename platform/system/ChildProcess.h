#pragma once

#include <signal.h>
#include <sys/pidfd.h>
#include <sys/wait.h>

#include <cerrno>
#include <utility>

#include "platform/system/Descriptor.h"

// A child process of ours until it is reaped. It is held by a pidfd as well
// as its id: the pidfd turns readable the moment the child ends, so its end
// is waited for with poll beside its pipes. Header-only so that the encoder
// helper holds ffmpeg the same way. Needs Linux 5.3 or later.
class TChildProcess final {
public:
    TChildProcess() = default;
    // Takes a child of this process that has not been reaped.
    explicit TChildProcess(pid_t pid) : pid_(pid), exitFd_(::pidfd_open(pid, 0)) {}
    // One still running is killed and reaped: nothing outlives its owner.
    ~TChildProcess() {
        if (!Running()) return;
        Signal(SIGKILL);
        while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
        }
    }
    TChildProcess(TChildProcess&& other) noexcept
        : pid_(other.pid_),
          exitFd_(std::move(other.exitFd_)),
          reaped_(other.reaped_),
          status_(other.status_) {
        other.pid_ = 0;
    }
    TChildProcess& operator=(TChildProcess&& other) noexcept {
        if (this != &other) {
            const TChildProcess ended(std::move(*this));
            pid_ = std::exchange(other.pid_, 0);
            exitFd_ = std::move(other.exitFd_);
            reaped_ = other.reaped_;
            status_ = other.status_;
        }
        return *this;
    }
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // Readable once the child has ended; -1 when none is held.
    int ExitFd() const { return exitFd_.Get(); }
    bool Running() const { return pid_ > 0 && !reaped_; }
    // Its wait status, once reaped.
    int Status() const { return status_; }

    // Nothing once the child is reaped: its id may belong to another by then.
    void Signal(int signal) const {
        if (Running()) ::kill(pid_, signal);
    }

    // For a child that leads a process group of its own: the whole group.
    void SignalGroup(int signal) const {
        if (Running()) ::kill(-pid_, signal);
    }

    // Reaps the child if it has ended; true once it is reaped.
    bool TryReap() {
        if (!Running()) return reaped_;
        const pid_t result = ::waitpid(pid_, &status_, WNOHANG);
        // ECHILD: someone else reaped it; there is nothing left to wait for.
        if (result == pid_ || (result < 0 && errno == ECHILD)) {
            reaped_ = true;
            exitFd_.Close();
        }
        return reaped_;
    }

private:
    pid_t pid_ = 0;
    TDescriptor exitFd_;
    bool reaped_ = false;
    int status_ = 0;
};
