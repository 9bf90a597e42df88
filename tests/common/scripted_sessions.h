#pragma once

// The script of tav_scripted_sessions.dll, the stand-in for Windows' media
// session manager that the wine suite registers for the class
// Windows.Media.Control.GlobalSystemMediaTransportControlsSessionManager.
// A test in the same process loads the DLL itself (combase then finds it
// loaded) and drives it through these exports; a program started by a test
// (the real app) reads its script from the file TAV_SCRIPTED_SESSIONS names
// and appends the commands it receives to TAV_SCRIPTED_SESSIONS_LOG.
//
// Script file, one session a line, tab-separated:
//   <app id> <title> <artist> <album> <status 0-5> <cover file or empty>
// Command log, one line a command: "<app id> <command>", the command being
// the name of the method without "Try" and "Async" (TogglePlayPause,
// SkipNext, SkipPrevious, ...).

#include <cstdint>

extern "C" {
// Forgets every session, command and hold.
using TavScriptReset = void (*)();
// Adds the session, or changes it when its id is known. The cover's bytes
// are copied; none when `cover_size` is 0.
using TavScriptSetSession = void (*)(const wchar_t *id, const wchar_t *title,
                                     const wchar_t *artist, const wchar_t *album, int status,
                                     std::int64_t start, std::int64_t end,
                                     const unsigned char *cover, unsigned cover_size);
using TavScriptRemoveSession = void (*)(const wchar_t *id);
// Requests that are held never complete: the manager's (RequestAsync) or
// every request of one session.
using TavScriptHoldManager = void (*)(int hold);
using TavScriptHoldSession = void (*)(const wchar_t *id, int hold);
// The commands received so far, "<id> <command>" a line, and forgets them;
// the length written (at most `capacity` characters, no terminator counted).
using TavScriptTakeCommands = unsigned (*)(wchar_t *text, unsigned capacity);
// How often a cover was opened (OpenReadAsync) since the reset.
using TavScriptThumbnailOpens = int (*)();
// How many of its objects are alive: none once every caller released all it
// was given, and no request is held.
using TavScriptLiveObjects = int (*)();
}
