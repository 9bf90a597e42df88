#pragma once

#include <QList>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

// Where the search sends its hello besides 255.255.255.255. Listing the
// host's interfaces asks the system each time, so the list is kept for a
// while and taken again after `refresh`: a network that comes up is searched
// within that time. Safe to use from any thread.
class BroadcastTargets {
public:
    using Lister = std::function<QList<quint32>()>;

    BroadcastTargets(Lister lister, std::chrono::milliseconds refresh);

    QList<quint32> current();

private:
    Lister _lister;
    std::chrono::milliseconds _refresh;
    std::mutex _mutex;
    QList<quint32> _cached;
    std::optional<std::chrono::steady_clock::time_point> _taken;
};
