/*
 * Turns the stop signals into bytes on a non-blocking pipe: the handler sets a flag and writes the
 * signal's number, StopSignalFd() hands the read end to poll, and TakeStopSignals() drains it into
 * one reason. PrepareStopSignals() must run before the others, since the pipe and the handlers are
 * made there.
 */
#include "encoder/StopSignals.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/Descriptor.h"

namespace {

TDescriptor g_signalRead;
TDescriptor g_signalWrite;
volatile sig_atomic_t g_stopRequested = 0;
const int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Runs inside the signal, so it only sets the flag and writes one byte. errno is put back because
// the write may change it under the interrupted code. If the pipe is full, the byte is lost but
// the flag is still set.
void OnStopSignal(int signal) {
    const int saved = errno;
    g_stopRequested = 1;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t ignored = ::write(g_signalWrite.Get(), &byte, 1);
    errno = saved;
}

sigset_t StopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kStopSignals) sigaddset(&set, s);
    return set;
}

}  // namespace

void PrepareStopSignals() {
    const pid_t parent = ::getppid();
    ::signal(SIGPIPE, SIG_IGN);  // a closed pipe is seen by poll and by write
    // Without a pipe, no handler is installed, and the stop signals keep whatever disposition they
    // had.
    if (!MakePipe(&g_signalRead, &g_signalWrite, O_NONBLOCK)) return;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int s : kStopSignals) ::sigaction(s, &action, nullptr);
    // Unblocked only once the handler is in place, so signals held pending across the exec reach
    // it now.
    ReleaseStopSignals();
    ::prctl(PR_SET_PDEATHSIG, SIGHUP);
    // The parent may have died before the kernel was asked to tell us.
    if (::getppid() != parent) ::raise(SIGHUP);
}

int StopSignalFd() {
    return g_signalRead.Get();
}

TStopReason TakeStopSignals() {
    TStopReason reason = TStopReason::None;
    char signals[16];
    for (ssize_t count; (count = ::read(g_signalRead.Get(), signals, sizeof signals)) > 0;) {
        for (ssize_t i = 0; i < count; ++i) {
            // SIGHUP then SIGTERM gives Cancelled; SIGTERM then SIGHUP stays Cancelled, since a
            // SIGHUP only ever raises None.
            if (signals[i] != SIGHUP)
                reason = TStopReason::Cancelled;
            else if (reason == TStopReason::None)
                reason = TStopReason::ProgramGone;
        }
    }
    return reason;
}

bool StopRequested() {
    return g_stopRequested != 0;
}

void HoldStopSignals() {
    const sigset_t set = StopSignalSet();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

void ReleaseStopSignals() {
    const sigset_t set = StopSignalSet();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void RestoreSignalsForChild() {
    for (int s : kStopSignals) ::signal(s, SIG_DFL);
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}
