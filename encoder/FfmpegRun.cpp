#include "encoder/FfmpegRun.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QStandardPaths>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "encoder/Output.h"
#include "encoder/Section.h"
#include "platform/system/ChildProcess.h"
#include "platform/system/Descriptor.h"

namespace {

// How long ffmpeg may take to finish its file once asked to stop.
constexpr int kCancelGraceMs = 5000;
constexpr int kOrphanGraceMs = 1500;
constexpr int kNoExitFdCheckMs = 50;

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

struct TFfmpegPipes {
    TDescriptor progress;
    TDescriptor messages;
};

// Forks and execs ffmpeg; *startError says why it could not start.
TChildProcess StartFfmpeg(const QString& program, const QStringList& arguments, int progressFd,
                          TFfmpegPipes* pipes, QString* startError) {
    // Everything the child needs is made before fork: it may only call
    // async-signal-safe functions after it.
    const std::string path = program.toStdString();
    std::vector<std::string> strings{path};
    for (const QString& a : arguments) strings.push_back(a.toStdString());
    std::vector<char*> argv;
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);

    TDescriptor progressWrite, messagesWrite, execErrorRead, execErrorWrite;
    const TDescriptor devNull(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (!devNull.IsOpen() || !MakePipe(&pipes->progress, &progressWrite) ||
        !MakePipe(&pipes->messages, &messagesWrite) || !MakePipe(&execErrorRead, &execErrorWrite)) {
        *startError = QString::fromLocal8Bit(std::strerror(errno));
        return TChildProcess();
    }
    const pid_t parent = ::getpid();
    // Our stop signals wait until the child has its own dispositions.
    sigset_t all, previousMask;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previousMask);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // ffmpeg must never outlive the encoder, even one killed outright.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        // Its own group, so that a stop reaches whatever it starts.
        ::setpgid(0, 0);
        RestoreSignalsForChild();
        if (DuplicateOnto(devNull.Get(), STDIN_FILENO) &&
            DuplicateOnto(messagesWrite.Get(), STDOUT_FILENO) &&
            DuplicateOnto(messagesWrite.Get(), STDERR_FILENO) &&
            DuplicateOnto(progressWrite.Get(), progressFd))
            ::execv(path.c_str(), argv.data());
        const int error = errno;
        [[maybe_unused]] const ssize_t ignored =
            ::write(execErrorWrite.Get(), &error, sizeof error);
        ::_exit(127);
    }
    const int forkError = errno;
    if (pid > 0) ::setpgid(pid, pid);  // either side may be first
    sigprocmask(SIG_SETMASK, &previousMask, nullptr);
    if (pid < 0) {
        *startError = QString::fromLocal8Bit(std::strerror(forkError));
        return TChildProcess();
    }
    TChildProcess child(pid);
    execErrorWrite.Close();
    // Only a failed exec writes; a successful one closes the pipe.
    int error = 0;
    ssize_t count;
    while ((count = ::read(execErrorRead.Get(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (count == sizeof error) *startError = QString::fromLocal8Bit(std::strerror(error));
    return child;
}

// Either run: ffmpeg's progress, or ffprobe's report to onOutputLine.
FfmpegResult Run(const QString& program, const QStringList& arguments, int progressFd,
                 const std::function<void(const QByteArray&)>& onOutputLine, TStops stops) {
    FfmpegResult result;
    TFfmpegPipes pipes;
    TChildProcess ffmpeg = StartFfmpeg(program, arguments, progressFd, &pipes, &result.startError);
    result.started = ffmpeg.Running() && result.startError.isEmpty();
    if (!ffmpeg.Running()) return result;

    ::fcntl(pipes.progress.Get(), F_SETFL, O_NONBLOCK);
    ::fcntl(pipes.messages.Get(), F_SETFL, O_NONBLOCK);
    QByteArray progressBuffer, messageBuffer;
    ProgressParser parser;
    const auto onProgressLine = [&](const QByteArray& line) {
        if (onOutputLine) return onOutputLine(line);
        double seconds = 0;
        if (parser.feedLine(line, &seconds)) WriteProgress(seconds);
    };
    const auto onMessageLine = [&](const QByteArray& line) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.isEmpty()) return;
        WriteMessage(text);
        if (result.firstError.isEmpty()) result.firstError = text;
    };
    const auto readPipe = [&](TDescriptor& pipe, bool isProgress) {
        QByteArray& buffer = isProgress ? progressBuffer : messageBuffer;
        const bool open = ReadInto(pipe.Get(), &buffer);
        if (isProgress)
            TakeLines(&buffer, !open, onProgressLine);
        else
            TakeLines(&buffer, !open, onMessageLine);
        if (!open) pipe.Close();
    };

    // Our output is a pipe to the program: it breaks when the program ends.
    const bool heedStops = stops == TStops::Heed;
    int programWatch = heedStops ? STDOUT_FILENO : -1;
    QDeadlineTimer killAt = QDeadlineTimer::Forever;
    bool killed = false;
    for (;;) {
        // Once ffmpeg has ended, only what it left in the pipes is read.
        const bool ended = ffmpeg.TryReap();
        int timeout = -1;
        if (ended)
            timeout = 0;
        else if (result.stopped != TStopReason::None && !killed)
            timeout = int(killAt.remainingTime());
        // With no descriptor to tell ffmpeg's end, it is looked for now and then.
        if (ffmpeg.ExitFd() < 0 && (timeout < 0 || timeout > kNoExitFdCheckMs))
            timeout = kNoExitFdCheckMs;
        pollfd fds[5] = {{pipes.progress.Get(), POLLIN, 0},
                         {pipes.messages.Get(), POLLIN, 0},
                         {heedStops ? StopSignalFd() : -1, POLLIN, 0},
                         {ffmpeg.ExitFd(), POLLIN, 0},
                         {programWatch, 0, 0}};
        const int ready = ::poll(fds, 5, timeout);
        if (ended && ready <= 0) break;
        if (fds[0].revents != 0) readPipe(pipes.progress, true);
        if (fds[1].revents != 0) readPipe(pipes.messages, false);
        TStopReason reason = heedStops ? TakeStopSignals() : TStopReason::None;
        if (fds[4].revents != 0) {
            programWatch = -1;
            // The program closes the pipe right after a cancel, too.
            if ((fds[4].revents & (POLLERR | POLLHUP)) && reason == TStopReason::None)
                reason = TStopReason::ProgramGone;
        }
        if (reason != TStopReason::None && result.stopped == TStopReason::None) {
            // SIGINT lets ffmpeg finish the file so that it stays playable.
            result.stopped = reason;
            killAt.setRemainingTime(reason == TStopReason::Cancelled ? kCancelGraceMs
                                                                     : kOrphanGraceMs);
            ffmpeg.SignalGroup(SIGINT);
        }
        if (result.stopped != TStopReason::None && !killed && killAt.hasExpired()) {
            ffmpeg.SignalGroup(SIGKILL);
            killed = true;
        }
    }
    const int status = ffmpeg.Status();
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

}  // namespace

FfmpegResult RunFfmpeg(const QString& program, const QStringList& arguments, int progressFd) {
    return Run(program, arguments, progressFd, {}, TStops::Heed);
}

std::optional<QJsonObject> ProbeFile(const QStringList& arguments, const QString& path,
                                     TStops stops) {
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    if (ffprobe.isEmpty()) return std::nullopt;
    const int reportFd = 3;
    QByteArray report;
    const FfmpegResult result =
        Run(ffprobe,
            QStringList{"-v", "quiet"} + arguments +
                QStringList{"-of", "json", "-o", "pipe:" + QString::number(reportFd), AsFile(path)},
            reportFd, [&](const QByteArray& line) { report += line; }, stops);
    if (!result.started || result.exitCode != 0) return QJsonObject();
    return QJsonDocument::fromJson(report).object();
}
