#pragma once

#include <QString>

// Whether an MPRIS name (the part after "org.mpris.MediaPlayer2.", instance
// suffix included) stands for no player of its own: playerctl's proxy
// "playerctld", which mirrors whichever player it picks, and the players
// that phone-link tools (KDE Connect, GSConnect) export for the phone's own
// music. Following one would show a player twice, or send the phone its own
// music back.
bool is_relay_player(const QString &instance);
