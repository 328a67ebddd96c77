#include "encoder/smartcut/StopRequest.h"

#include <signal.h>

#include <initializer_list>

namespace {

volatile sig_atomic_t g_stopRequested = 0;

void OnStopSignal(int) {
    g_stopRequested = 1;
}

}  // namespace

void WatchForStopRequest() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &action, nullptr);
}

bool StopRequested() {
    return g_stopRequested != 0;
}
