/*
 * Sends targets to the desktop's handler and asks the system to power off, or, once the seam is
 * installed, only records these requests. Opening problems are found here and reported through
 * ShowPlainMessage, so under the message box seam they reach its record too. The seam can also
 * make every opening fail with the same text a missing handler gives.
 */
#include "platform/seams/Shell.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "platform/seams/MessageBox.h"

namespace {

struct SeamState {
    bool installed = false;
    bool failing = false;
    QList<QString> opened;
    int powerOffs = 0;
};

SeamState& Seam() {
    static SeamState state;
    return state;
}

// %1 takes the target in both the real and the failing seam path, so tests see the same wording.
const QString kNoHandler = QStringLiteral(
    "Unable to open %1\n\nOpening files, folders and web pages needs xdg-open: "
    "sudo apt install xdg-utils");

// What stops the desktop from opening the target, or nothing. Without
// xdg-open (xdg-utils) Qt finds no handler and says so only on stderr.
QString OpeningProblem(const QString& target) {
    const bool local = QUrl(target).scheme().size() <= 1 || QFileInfo::exists(target);
    if (local && !QFileInfo::exists(target))
        return QStringLiteral("Unable to open %1: it does not exist.").arg(target);
    // Local targets must go through fromLocalFile; a bare path in QUrl would not be taken as a
    // file.
    const QUrl url = local ? QUrl::fromLocalFile(target) : QUrl(target);
    return QDesktopServices::openUrl(url) ? QString() : kNoHandler.arg(target);
}

}  // namespace

void ShellOpen(const QString& target) {
    QString problem;
    if (Seam().installed) {
        Seam().opened.append(target);
        if (Seam().failing) problem = kNoHandler.arg(target);
    } else {
        problem = OpeningProblem(target);
    }
    // An empty problem means the opening went through, so nothing is shown.
    if (!problem.isEmpty()) ShowPlainMessage(problem);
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
        // The true argument is logind's interactive flag, which lets polkit ask the user.
        const QDBusMessage reply = logind.call(QStringLiteral("PowerOff"), true);
        // Only an error reply falls through to systemctl; an unreachable logind does so as well.
        if (reply.type() != QDBusMessage::ErrorMessage) return;
    }
    // Detached, and its result ignored, so this attempt's failure is silent.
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
void FailOpening(bool failing) {
    Seam().failing = failing;
}
// Clearing keeps the seam installed and turns failing off again.
void Clear() {
    Seam().failing = false;
    Seam().opened.clear();
    Seam().powerOffs = 0;
}
}  // namespace ShellSeam
