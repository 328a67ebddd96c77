/*
 * Runs the encoder as a child process that writes into an anonymous pipe, reads that pipe with a
 * timeout, and ends the process. A caller makes the pipe with CreateAnonymousPipe and passes the
 * write end to StartProcess. It then polls ReadPipe until Closed and reaps the process with
 * WaitForExit, or stops it with TerminateProcess. Waiting is done by polling waitpid with WNOHANG
 * and short sleeps, with no signal handler.
 */
#include "platform/system/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <csignal>
#include <vector>

extern char** environ;

namespace {

// A terminated encoder finalises its file before it exits; this bounds how
// long a cancel may wait for it.
constexpr int TerminateGraceMs = 10000;
// WaitForExit sleeps this long between waitpid checks.
constexpr int ExitPollMs = 5;

void SleepMs(int ms) {
    // Example: 1500 ms becomes {1, 500000000}. When a signal interrupts nanosleep, it writes the
    // time still to go back into pause, so the loop sleeps only for the rest.
    timespec pause{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) == -1 && errno == EINTR) {
    }
}

}  // namespace

bool CreateAnonymousPipe(int* readEnd, int* writeEnd) {
    // Both ends close on exec; StartProcess duplicates the write end onto
    // the child's output, which clears the flag for those copies only.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    *readEnd = ends[0];
    *writeEnd = ends[1];
    return true;
}

void CloseHandle(int& descriptor) {
    if (descriptor < 0) return;
    close(descriptor);
    // Resetting to -1 makes a second call on the same variable do nothing.
    descriptor = -1;
}

pid_t StartProcess(const QString& program, const QStringList& arguments, int outputEnd) {
    // The first element of the stored arguments is the program path itself, as argv[0].
    // posix_spawn, unlike posix_spawnp, does not search the PATH, so program must be a path that
    // resolves from the current folder.
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> storage;
    storage.reserve(arguments.size() + 1);
    storage.push_back(path);
    for (const QString& argument : arguments) storage.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    // The argv pointers point into storage, which must outlive the posix_spawn call below.
    for (QByteArray& item : storage) argv.push_back(item.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both standard output and standard error go to the same pipe. The dup2 copies drop O_CLOEXEC,
    // so only these two descriptors survive the exec.
    posix_spawn_file_actions_adddup2(&actions, outputEnd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outputEnd, STDERR_FILENO);
    // A child must not inherit a blocked SIGTERM, or it could not be ended.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // With an empty mask and SIGTERM and SIGPIPE reset to their default action, the child cannot
    // inherit an ignored SIGPIPE or a blocked SIGTERM.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const int error =
        posix_spawn(&pid, path.constData(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number instead of setting errno; any failure is reported as pid
    // 0.
    if (error != 0) return 0;
    return pid;
}

TReadResult ReadPipe(int readEnd, char* buffer, int capacity, quint32* bytesRead, int timeoutMs) {
    *bytesRead = 0;
    pollfd waitFor{readEnd, POLLIN, 0};
    const int ready = poll(&waitFor, 1, timeoutMs);
    // A timeout or an interrupted poll both read as NothingYet, so the caller simply calls again.
    if (ready == 0 || (ready < 0 && errno == EINTR)) return TReadResult::NothingYet;
    if (ready < 0) return TReadResult::Closed;
    // poll also reports the pipe ready once every write end has closed. read then returns 0, which
    // falls through to Closed.
    const ssize_t count = read(readEnd, buffer, static_cast<size_t>(capacity));
    if (count > 0) {
        *bytesRead = static_cast<quint32>(count);
        return TReadResult::Data;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return TReadResult::NothingYet;
    return TReadResult::Closed;
}

bool WaitForExit(pid_t process, int timeoutMs, int* status) {
    // waited counts 5 ms sleeps rather than measuring real time: a timeout of 10000 allows about
    // 2000 checks.
    for (int waited = 0;; waited += ExitPollMs) {
        const pid_t result = waitpid(process, status, WNOHANG);
        // waitpid returns 0 while the child still runs, which leads to the timeout check and
        // another sleep.
        if (result == process) return true;
        // Not our child (any more): nothing is left to reap.
        if (result < 0 && errno != EINTR) {
            *status = 0;
            return true;
        }
        if (waited >= timeoutMs) return false;
        SleepMs(ExitPollMs);
    }
}

void TerminateProcess(pid_t process) {
    if (process <= 0) return;
    kill(process, SIGTERM);
    int status = 0;
    // If the process exits within the grace period it has already been reaped here; otherwise
    // SIGKILL follows and a blocking waitpid reaps it, retrying when a signal interrupts the wait.
    if (WaitForExit(process, TerminateGraceMs, &status)) return;
    kill(process, SIGKILL);
    while (waitpid(process, &status, 0) < 0 && errno == EINTR) {
    }
}

bool ExitedCleanly(int status) {
    // A process ended by a signal, including SIGTERM or SIGKILL from TerminateProcess, is never
    // clean.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
