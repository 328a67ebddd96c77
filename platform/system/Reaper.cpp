#include "platform/system/Reaper.h"

#include <poll.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QTimer>

namespace {

// Waits what is left of the child's time, then its owner kills what is
// still there.
void WaitOut(TChildProcess& child, const QDeadlineTimer& deadline) {
    pollfd exit{child.ExitFd(), POLLIN, 0};
    while (!child.TryReap() && !deadline.hasExpired())
        ::poll(&exit, 1, int(qMax<qint64>(1, deadline.remainingTime())));
}

class TReapedChild final : public QObject {
public:
    TReapedChild(TChildProcess child, int killAfterMs)
        : QObject(QCoreApplication::instance()),
          child_(std::move(child)),
          deadline_(killAfterMs),
          ended_(child_.ExitFd(), QSocketNotifier::Read, this) {
        connect(&ended_, &QSocketNotifier::activated, this, &TReapedChild::Check);
        QTimer::singleShot(killAfterMs, this, [this] {
            child_.Signal(SIGKILL);
            Check();
        });
    }
    // The program is ending: the child still gets the rest of its time.
    ~TReapedChild() override { WaitOut(child_, deadline_); }

private:
    void Check() {
        if (!child_.TryReap()) return;
        ended_.setEnabled(false);
        deleteLater();
    }

    TChildProcess child_;
    QDeadlineTimer deadline_;
    QSocketNotifier ended_;
};

}  // namespace

void ReapInBackground(TChildProcess child, int killAfterMs) {
    if (child.TryReap()) return;
    if (QCoreApplication::instance()) {
        new TReapedChild(std::move(child), killAfterMs);
        return;
    }
    WaitOut(child, QDeadlineTimer(killAfterMs));
}
