#include "process_lookup.h"

#include <QFile>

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

bool request_termination(qint64 pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(pid_t(pid), SIGTERM) == 0;
}

} // namespace process_lookup
