/*
 * Hands out a cached address list, renewing it through the lister under the mutex, so concurrent
 * callers wait out a refresh.
 */
#include "link/broadcast_targets.h"

BroadcastTargets::BroadcastTargets(Lister lister, std::chrono::milliseconds refresh)
    : _lister(std::move(lister)), _refresh(refresh) {}

QList<quint32> BroadcastTargets::current() {
    if (!_lister)
        return {};
    std::lock_guard lock(_mutex);
    const auto now = std::chrono::steady_clock::now();
    if (!_taken || now - *_taken >= _refresh) {
        _cached = _lister();
        _taken = now;
    }
    return _cached;
}
