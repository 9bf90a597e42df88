// The controller of the Windows build follows the Windows Runtime's sessions.
#include "media/win/win_audio_controller.h"
#include "media/win/winrt_media_platform.h"

WinAudioController::WinAudioController(Prefs &store, QObject *parent)
    : WinAudioController(store, make_winrt_media_platform(), Options(), parent) {}
