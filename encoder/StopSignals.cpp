#include "encoder/StopSignals.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/Descriptor.h"

namespace {

TDescriptor g_signalRead;
TDescriptor g_signalWrite;
const int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnStopSignal(int signal) {
    const int saved = errno;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t ignored = ::write(g_signalWrite.Get(), &byte, 1);
    errno = saved;
}

}  // namespace

void PrepareStopSignals() {
    const pid_t parent = ::getppid();
    ::signal(SIGPIPE, SIG_IGN);  // a closed pipe is seen by poll and by write
    if (!MakePipe(&g_signalRead, &g_signalWrite, O_NONBLOCK)) return;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (int s : kStopSignals) {
        ::sigaction(s, &action, nullptr);
        sigaddset(&stopSignals, s);
    }
    sigprocmask(SIG_UNBLOCK, &stopSignals, nullptr);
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
            if (signals[i] != SIGHUP)
                reason = TStopReason::Cancelled;
            else if (reason == TStopReason::None)
                reason = TStopReason::ProgramGone;
        }
    }
    return reason;
}
