/*
 * Installs one handler for SIGTERM, SIGINT and SIGHUP that only sets a sig_atomic_t flag, which
 * StopRequested reads. The destructor restores the handlers saved in previous_.
 */
#include "encoder/smartcut/StopRequest.h"

namespace {

const int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
volatile sig_atomic_t g_stopRequested = 0;

void OnStopSignal(int) {
    g_stopRequested = 1;
}

}  // namespace

StopRequestWatch::StopRequestWatch() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 3; ++i) ::sigaction(kStopSignals[i], &action, &previous_[i]);
}

StopRequestWatch::~StopRequestWatch() {
    for (int i = 0; i < 3; ++i) ::sigaction(kStopSignals[i], &previous_[i], nullptr);
}

bool StopRequested() {
    return g_stopRequested != 0;
}
