// The controller of the Windows build follows the Windows Runtime's sessions.
#include "win_audio_controller.h"
#include "winrt_media_platform.h"

WinAudioController::WinAudioController(Prefs &store, QObject *parent)
    : WinAudioController(store, make_winrt_media_platform(), Options(), parent) {}
