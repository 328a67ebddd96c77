/*
 * Reads /proc to list processes, find a process's children, tell whether one is alive, give its
 * name, search command lines and count this process's open descriptors.
 */
#include "support/Processes.h"

#include <QDir>
#include <QFile>

namespace {

// The fields of /proc/PID/stat after the name: state, parent, ...
QStringList StatFields(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(stat.readAll());
    // The name in parentheses may hold spaces or ')', so fields start two characters after the
    // last ')'; for example "12 (a b) S 1" gives ["S", "1"].
    return text.mid(text.lastIndexOf(')') + 2).split(' ');
}

QList<pid_t> AllProcesses() {
    QList<pid_t> all;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        if (isPid) all << pid;
    }
    return all;
}

}  // namespace

QList<pid_t> ChildrenOf(pid_t parent) {
    QList<pid_t> children;
    for (const pid_t pid : AllProcesses()) {
        const QStringList fields = StatFields(pid);
        // Field 1 is the parent's id; a process that vanished between the listing and the read
        // yields no fields and is skipped.
        if (fields.size() > 1 && fields[1].toInt() == parent) children << pid;
    }
    return children;
}

bool Alive(pid_t pid) {
    const QStringList fields = StatFields(pid);
    return !fields.isEmpty() && fields[0] != "Z";
}

QString ProcessName(pid_t pid) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(comm.readAll()).trimmed();
}

bool AnyProcessMentions(const QString& text) {
    const QByteArray needle = text.toLocal8Bit();
    for (const pid_t pid : AllProcesses()) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // Arguments are NUL-separated and searched as raw bytes; the Alive check drops zombies
        // that still match.
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(needle) && Alive(pid))
            return true;
    }
    return false;
}

int OpenDescriptorCount() {
    // The listing holds its own descriptor too, the same in every count.
    return QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
}
