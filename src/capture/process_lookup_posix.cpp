/*
 * Looks at other processes through their entries under /proc and signals them with kill. Nothing
 * is kept between calls, so an answer holds only for the moment it was read.
 */
#include "capture/process_lookup.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <csignal>
#include <limits>
#include <sys/types.h>

namespace process_lookup {

std::optional<QString> process_name(qint64 pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return std::nullopt;
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray name = comm.readAll();
    if (name.isEmpty())
        return std::nullopt;
    // The kernel ends the name with a line feed.
    return QString::fromLocal8Bit(name.endsWith('\n') ? name.chopped(1) : name);
}

bool parent_runs_this_program(qint64 pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (comm) state ppid ...": the command name may hold blanks and
    // parentheses, so the fields are counted from its last ")".
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return false;
    // Skips the ")" and the blank after it: "42 (a b) S 7 1" leaves "S 7 1", so field 0 is the
    // state and field 1 the parent, 7.
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 2)
        return false;
    bool ok = false;
    const qint64 parent = fields[1].toLongLong(&ok);
    // Process 1 adopts orphans, so such a parent means the starter has gone.
    if (!ok || parent <= 1)
        return false;
    const QString parent_exe =
        QFileInfo(QStringLiteral("/proc/%1/exe").arg(parent)).symLinkTarget();
    // An unreadable link gives an empty target, which must not count as a match.
    return !parent_exe.isEmpty() &&
           parent_exe == QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

bool request_termination(qint64 pid) {
    // kill takes 0 and negative ids for whole groups, and a larger id would be cut to another one
    // by the cast.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(pid_t(pid), SIGTERM) == 0;
}

} // namespace process_lookup
