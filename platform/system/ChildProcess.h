#pragma once

#include <signal.h>
#include <sys/pidfd.h>
#include <sys/timerfd.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdint>
#include <utility>

#include "platform/system/Descriptor.h"

// A child process of ours until it is reaped, and the one place that waits
// for it. Its end is waited for with poll beside its pipes, on ExitFd(): a
// pidfd, readable the moment the child ends. Where pidfd_open is refused
// (kernels before 5.3, WSL1, strict seccomp profiles) it is a timer that
// turns readable every few milliseconds instead, so that a waiter looks
// again soon and never hangs; a waiter that finds the descriptor readable
// calls TryReap, which also consumes the tick, and goes on waiting while the
// child runs. Header-only so that the encoder helper holds ffmpeg the same way.
class TChildProcess final {
public:
    TChildProcess() = default;
    // Takes a child of this process that has not been reaped.
    explicit TChildProcess(pid_t pid) : pid_(pid) { exitFd_ = OpenExitFd(pid, &ticking_); }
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
          ticking_(other.ticking_),
          reaped_(other.reaped_),
          status_(other.status_) {
        other.pid_ = 0;
    }
    TChildProcess& operator=(TChildProcess&& other) noexcept {
        if (this != &other) {
            const TChildProcess ended(std::move(*this));
            pid_ = std::exchange(other.pid_, 0);
            exitFd_ = std::move(other.exitFd_);
            ticking_ = other.ticking_;
            reaped_ = other.reaped_;
            status_ = other.status_;
        }
        return *this;
    }
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // Readable once the child has ended (and, without a pidfd, now and then
    // while it runs); -1 when none is held.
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
        if (ticking_) {
            uint64_t ticks = 0;
            [[maybe_unused]] const ssize_t ignored = ::read(exitFd_.Get(), &ticks, sizeof ticks);
        }
        const pid_t result = ::waitpid(pid_, &status_, WNOHANG);
        // ECHILD: someone else reaped it; there is nothing left to wait for.
        if (result == pid_ || (result < 0 && errno == ECHILD)) {
            reaped_ = true;
            exitFd_.Close();
        }
        return reaped_;
    }

private:
    static constexpr long kTickNs = 20 * 1000 * 1000;

    static TDescriptor OpenExitFd(pid_t pid, bool* ticking) {
        TDescriptor pidfd(::pidfd_open(pid, 0));
        *ticking = !pidfd.IsOpen();
        if (!*ticking) return pidfd;
        TDescriptor timer(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK));
        const itimerspec every{{0, kTickNs}, {0, kTickNs}};
        if (timer.IsOpen()) ::timerfd_settime(timer.Get(), 0, &every, nullptr);
        return timer;
    }

    pid_t pid_ = 0;
    TDescriptor exitFd_;
    bool ticking_ = false;
    bool reaped_ = false;
    int status_ = 0;
};
