// The controller of the Windows build follows the Windows Runtime's sessions,
// when the build has the C++/WinRT headers to reach them.
#include "media/win/win_audio_controller.h"
#if TAV_HAVE_WINRT
#include "media/win/winrt_media_platform.h"
#else
#include "media/win/unavailable_media_platform.h"
#endif

namespace {

std::shared_ptr<MediaPlatform> make_platform() {
#if TAV_HAVE_WINRT
    return make_winrt_media_platform();
#else
    return std::make_shared<UnavailableMediaPlatform>();
#endif
}

} // namespace

WinAudioController::WinAudioController(Prefs &store, QObject *parent)
    : WinAudioController(store, make_platform(), Options(), parent) {}
