#pragma once

// A termination signal asks the exact cut to stop; it finishes the file it
// has begun so that what is written stays playable.

// Installs the handlers for SIGTERM, SIGINT and SIGHUP.
void WatchForStopRequest();
bool StopRequested();
