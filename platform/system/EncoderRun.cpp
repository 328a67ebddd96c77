#include "platform/system/EncoderRun.h"

#include <poll.h>
#include <spawn.h>

#include <QFile>
#include <vector>

#include "platform/system/Reaper.h"

extern char** environ;

namespace {

// The encoder stops ffmpeg gracefully and waits up to 5 s for it to finish
// its file; this leaves it room to do so before it is killed.
constexpr int KillAfterMs = 8000;

pid_t Spawn(const QString& program, const QStringList& arguments, int outputEnd) {
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> storage;
    storage.reserve(arguments.size() + 1);
    storage.push_back(path);
    for (const QString& argument : arguments) storage.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& item : storage) argv.push_back(item.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outputEnd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outputEnd, STDERR_FILENO);
    // The encoder must be able to take the signals that stop it, whatever
    // this program blocks or ignores.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const int error =
        posix_spawn(&pid, path.constData(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : 0;
}

}  // namespace

bool TEncoderRun::Start(const QString& program, const QStringList& arguments) {
    Terminate();
    // Both ends close on exec; the child's copies on its output are its own.
    if (!MakePipe(&readEnd_, &writeEnd_)) return false;
    const pid_t pid = Spawn(program, arguments, writeEnd_.Get());
    // From here only the encoder holds a write end: the pipe closes when it ends.
    writeEnd_.Close();
    if (pid == 0) {
        readEnd_.Close();
        return false;
    }
    child_ = TChildProcess(pid);
    return true;
}

TReadResult TEncoderRun::Read(char* buffer, int capacity, quint32* bytesRead, int timeoutMs) {
    *bytesRead = 0;
    if (!readEnd_.IsOpen() && !child_.Running()) return TReadResult::Ended;
    // Once the encoder has ended, only what it left in the pipe is waited for.
    pollfd waitFor[2] = {{readEnd_.Get(), POLLIN, 0}, {child_.ExitFd(), POLLIN, 0}};
    ::poll(waitFor, 2, child_.TryReap() ? 0 : timeoutMs);
    if (readEnd_.IsOpen() && waitFor[0].revents != 0) {
        const ssize_t count = ::read(readEnd_.Get(), buffer, size_t(capacity));
        if (count > 0) {
            *bytesRead = quint32(count);
            return TReadResult::Data;
        }
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) return TReadResult::NothingYet;
        readEnd_.Close();
    }
    if (!child_.TryReap()) return TReadResult::NothingYet;
    // A write end still held by a child of the encoder does not keep the run open.
    readEnd_.Close();
    return TReadResult::Ended;
}

bool TEncoderRun::ExitedCleanly() const {
    const int status = child_.Status();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void TEncoderRun::Terminate() {
    // The signal goes before the pipe closes, so that the encoder takes
    // the closed pipe for part of the stop and not for the program's end.
    if (child_.Running() && !child_.TryReap()) {
        child_.Signal(SIGTERM);
        ReapInBackground(std::move(child_), KillAfterMs);
    }
    readEnd_.Close();
    writeEnd_.Close();
}
