#pragma once

#include <signal.h>

// A termination signal asks the exact cut to stop; it finishes the file it
// has begun so that what is written stays playable.

// Watches SIGTERM, SIGINT and SIGHUP while it lives; the handlers that were
// there before come back afterwards, for ffmpeg's run if there is one.
class StopRequestWatch final {
public:
    StopRequestWatch();
    ~StopRequestWatch();
    StopRequestWatch(const StopRequestWatch&) = delete;
    StopRequestWatch& operator=(const StopRequestWatch&) = delete;

private:
    struct sigaction previous_[3];
};

bool StopRequested();
