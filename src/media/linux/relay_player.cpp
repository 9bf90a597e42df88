/*
 * Recognises relays by name: the part before the first dot must be exactly "playerctld", while the
 * other two match as prefixes.
 */
#include "media/linux/relay_player.h"

bool is_relay_player(const QString &instance) {
    const QString player = instance.section(u'.', 0, 0);
    if (player == QLatin1String("playerctld"))
        return true;
    // GSConnect spells its names "GSConnect.<device>": any case.
    return instance.startsWith(QLatin1String("kdeconnect"), Qt::CaseInsensitive) ||
           instance.startsWith(QLatin1String("gsconnect"), Qt::CaseInsensitive);
}
