#include "encoder/FfmpegRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "encoder/Output.h"

namespace {

int g_signalPipe[2] = {-1, -1};
const int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnStopSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

sigset_t StopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kStopSignals) sigaddset(&set, s);
    return set;
}

// Reads what is there; returns false at end of file.
bool ReadInto(int fd, QByteArray* buffer) {
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            buffer->append(chunk, n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && errno == EAGAIN;
    }
}

// Hands every complete line of buffer to onLine.
template <typename F>
void TakeLines(QByteArray* buffer, bool atEnd, F onLine) {
    for (qsizetype end; (end = buffer->indexOf('\n')) >= 0;) {
        onLine(buffer->left(end));
        buffer->remove(0, end + 1);
    }
    if (atEnd && !buffer->isEmpty()) {
        onLine(*buffer);
        buffer->clear();
    }
}

}  // namespace

void PrepareSignals() {
    ::signal(SIGPIPE, SIG_IGN);  // the program may close its end before we end
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int s : kStopSignals) ::sigaction(s, &action, nullptr);
}

FfmpegResult RunFfmpeg(const QString& program, const QStringList& arguments, int progressFd) {
    FfmpegResult result;
    // Everything the child needs is made before fork: it may only call
    // async-signal-safe functions after it.
    const std::string path = program.toStdString();
    std::vector<std::string> strings{path};
    for (const QString& a : arguments) strings.push_back(a.toStdString());
    std::vector<char*> argv;
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);

    int progress[2], messages[2], execError[2];
    if (::pipe2(progress, O_CLOEXEC) != 0 || ::pipe2(messages, O_CLOEXEC) != 0 ||
        ::pipe2(execError, O_CLOEXEC) != 0) {
        result.startError = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t parent = ::getpid();
    const sigset_t stopSignals = StopSignalSet();
    sigset_t previousMask;
    sigprocmask(SIG_BLOCK, &stopSignals, &previousMask);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // ffmpeg must never outlive the encoder, even one killed outright.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        for (int s : kStopSignals) ::signal(s, SIG_DFL);
        ::signal(SIGPIPE, SIG_DFL);
        sigprocmask(SIG_SETMASK, &previousMask, nullptr);
        ::dup2(devNull, STDIN_FILENO);
        ::dup2(messages[1], STDOUT_FILENO);
        ::dup2(messages[1], STDERR_FILENO);
        ::dup2(progress[1], progressFd);  // dup2 clears close-on-exec
        ::execv(path.c_str(), argv.data());
        const int error = errno;
        [[maybe_unused]] const ssize_t ignored = ::write(execError[1], &error, sizeof error);
        ::_exit(127);
    }
    sigprocmask(SIG_SETMASK, &previousMask, nullptr);
    ::close(devNull);
    ::close(progress[1]);
    ::close(messages[1]);
    ::close(execError[1]);
    if (pid < 0) {
        result.startError = QString::fromLocal8Bit(std::strerror(errno));
        ::close(progress[0]);
        ::close(messages[0]);
        ::close(execError[0]);
        return result;
    }
    int error = 0;
    const bool execFailed = ::read(execError[0], &error, sizeof error) == sizeof error;
    ::close(execError[0]);
    if (execFailed) result.startError = QString::fromLocal8Bit(std::strerror(error));
    result.started = !execFailed;

    ::fcntl(progress[0], F_SETFL, O_NONBLOCK);
    ::fcntl(messages[0], F_SETFL, O_NONBLOCK);
    pollfd fds[3] = {
        {progress[0], POLLIN, 0}, {messages[0], POLLIN, 0}, {g_signalPipe[0], POLLIN, 0}};
    QByteArray progressBuffer, messageBuffer;
    ProgressParser parser;
    const auto onProgressLine = [&](const QByteArray& line) {
        double seconds = 0;
        if (parser.feedLine(line, &seconds)) WriteProgress(seconds);
    };
    const auto onMessageLine = [&](const QByteArray& line) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.isEmpty()) return;
        WriteMessage(text);
        if (result.firstError.isEmpty()) result.firstError = text;
    };
    QElapsedTimer sinceStop;
    bool killed = false;
    int status = 0;
    for (;;) {
        const bool pipesOpen = fds[0].fd >= 0 || fds[1].fd >= 0;
        int timeout = -1;
        if (result.cancelled) timeout = killed ? 50 : qMax<qint64>(0, 2000 - sinceStop.elapsed());
        // Both pipes closed: ffmpeg is on its way out.
        if (!pipesOpen) timeout = timeout < 0 ? 20 : qMin(timeout, 20);
        ::poll(fds, 3, timeout);
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            QByteArray& buffer = i == 0 ? progressBuffer : messageBuffer;
            const bool open = ReadInto(fds[i].fd, &buffer);
            if (i == 0)
                TakeLines(&buffer, !open, onProgressLine);
            else
                TakeLines(&buffer, !open, onMessageLine);
            if (!open) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
            }
        }
        if (fds[2].revents & POLLIN) {
            char drained[16];
            while (::read(g_signalPipe[0], drained, sizeof drained) > 0) {
            }
            if (!result.cancelled) {
                // SIGINT lets ffmpeg finish the file so that it stays playable.
                result.cancelled = true;
                sinceStop.start();
                ::kill(pid, SIGINT);
            }
        }
        if (result.cancelled && !killed && sinceStop.elapsed() >= 2000) {
            ::kill(pid, SIGKILL);
            killed = true;
        }
        if (!pipesOpen && ::waitpid(pid, &status, WNOHANG) == pid) break;
    }
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}
