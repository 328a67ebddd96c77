#include "platform/seams/Shell.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

struct SeamState {
    bool installed = false;
    QList<QString> opened;
    int powerOffs = 0;
};

SeamState& Seam() {
    static SeamState state;
    return state;
}

}  // namespace

void ShellOpen(const QString& target) {
    if (Seam().installed) {
        Seam().opened.append(target);
        return;
    }
    const QUrl url = QUrl(target).scheme().size() > 1 && !QFileInfo::exists(target)
                         ? QUrl(target)
                         : QUrl::fromLocalFile(target);
    QDesktopServices::openUrl(url);
}

void ShellPowerOff() {
    if (Seam().installed) {
        ++Seam().powerOffs;
        return;
    }
    QDBusInterface logind(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QDBusConnection::systemBus());
    if (logind.isValid()) {
        const QDBusMessage reply = logind.call(QStringLiteral("PowerOff"), true);
        if (reply.type() != QDBusMessage::ErrorMessage) return;
    }
    QProcess::startDetached(QStringLiteral("systemctl"), {QStringLiteral("poweroff")});
}

namespace ShellSeam {
void Install() {
    Seam().installed = true;
}
const QList<QString>& OpenedTargets() {
    return Seam().opened;
}
int PowerOffRequests() {
    return Seam().powerOffs;
}
void Clear() {
    Seam().opened.clear();
    Seam().powerOffs = 0;
}
}  // namespace ShellSeam
