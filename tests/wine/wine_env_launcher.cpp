// Starts a test program under wine with the environment it was meant to get.
// wine keeps QT_* variables of the Linux side out of every Windows program,
// so tests/wine/wine-run hands each one over as TAV_WINE_ENV_<NAME>; this
// launcher, already on the Windows side, sets <NAME> again and runs the rest
// of its own command line, returning that program's exit status.
#include <windows.h>

#include <cwchar>
#include <string>

int wmain() {
    static constexpr wchar_t PREFIX[] = L"TAV_WINE_ENV_";
    const std::size_t prefix_length = std::wcslen(PREFIX);
    if (wchar_t *block = GetEnvironmentStringsW()) {
        for (const wchar_t *entry = block; *entry; entry += std::wcslen(entry) + 1) {
            const std::wstring text(entry);
            const std::size_t equals = text.find(L'=');
            if (text.compare(0, prefix_length, PREFIX) != 0 || equals == std::wstring::npos)
                continue;
            const std::wstring name = text.substr(prefix_length, equals - prefix_length);
            SetEnvironmentVariableW(name.c_str(), text.c_str() + equals + 1);
        }
        FreeEnvironmentStringsW(block);
    }

    // The command line after this program's own (possibly quoted) name.
    const wchar_t *rest = GetCommandLineW();
    const bool quoted = *rest == L'"';
    for (++rest; *rest && (quoted ? *rest != L'"' : *rest != L' '); ++rest) {
    }
    if (*rest == L'"')
        ++rest;
    while (*rest == L' ')
        ++rest;
    std::wstring command(rest);
    if (command.empty())
        return 2;

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process))
        return 127;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(status);
}
