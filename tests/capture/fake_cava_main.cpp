// Stands in for the spectrum analyser in the Windows build's capture tests,
// built as "cava.exe": the same contract as tests/capture/fake-cava (started
// with "-p CONFIG", driven by the FAKE_CAVA_* variables, one JSON line per
// start in FAKE_CAVA_LOG), for a configuration whose raw_target is
// "/dev/stdout", the only target the Windows capture uses. Plain Win32, so
// that it starts quickly and needs none of Qt's DLLs.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// The first call returns the size with the terminating null, the second the length without it, so
// the resize drops the null: for "hang" they give 5 and 4. An unset variable and an empty one both
// come back as an empty string, which callers treat as not given.
std::wstring env(const wchar_t *name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0)
        return {};
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

std::string utf8(const std::wstring &text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string result(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), result.data(), size, nullptr,
                        nullptr);
    return result;
}

// Appends to content, and returns false only when the file cannot be opened. Binary mode matters
// because frame bytes may equal line ends or Ctrl+Z, which text mode would alter.
bool read_file(const std::wstring &path, std::string &content) {
    FILE *file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return false;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, n);
    std::fclose(file);
    return true;
}

std::string json_string(const std::string &text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out + '"';
}

void say(const std::string &text) {
    const std::string line = text + "\r\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), DWORD(line.size()), &written, nullptr);
}

[[noreturn]] void hang() {
    for (;;)
        Sleep(INFINITE);
}

std::string trimmed(const std::string &text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Blank text must end here, since substr would throw on a start of npos.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The value of raw_target, or nothing.
std::string raw_target(const std::string &config) {
    std::size_t start = 0;
    while (start < config.size()) {
        std::size_t end = config.find('\n', start);
        if (end == std::string::npos)
            end = config.size();
        const std::string line = config.substr(start, end - start);
        const std::size_t equals = line.find('=');
        // Lines are cut at the newline only, so trimming also removes a carriage return left at
        // the end. Section headers are ignored and the first match wins.
        if (equals != std::string::npos && trimmed(line.substr(0, equals)) == "raw_target")
            return trimmed(line.substr(equals + 1));
        start = end + 1;
    }
    return {};
}

} // namespace

// Returns 2 for wrong arguments, 1 for an unusable configuration or target, 0 when the reader goes
// away, and otherwise the status the test asked for.
int wmain(int argc, wchar_t **argv) {
    if (argc != 3 || std::wcscmp(argv[1], L"-p") != 0) {
        say("usage: cava.exe -p CONFIG");
        return 2;
    }
    std::string config;
    if (!read_file(argv[2], config)) {
        say("fake-cava: cannot read " + utf8(argv[2]));
        return 1;
    }
    if (const std::wstring text = env(L"FAKE_CAVA_SAY"); !text.empty())
        say(utf8(text));
    // Unset gives 0, as _wtoi reads an empty string as 0.
    const int status = _wtoi(env(L"FAKE_CAVA_STATUS").c_str());

    if (const std::wstring log = env(L"FAKE_CAVA_LOG"); !log.empty()) {
        const std::string line = "{\"argv\": [" + json_string(utf8(argv[1])) + ", " +
                                 json_string(utf8(argv[2])) +
                                 "], \"pid\": " + std::to_string(GetCurrentProcessId()) +
                                 ", \"config\": " + json_string(config) + "}\n";
        // Appending keeps one line per start when a test starts the program repeatedly. The file
        // is closed before any hang or early exit below, so the entry can be read while this
        // process still runs.
        if (FILE *file = _wfopen(log.c_str(), L"ab")) {
            std::fwrite(line.data(), 1, line.size(), file);
            std::fclose(file);
        }
    }

    const std::string target = raw_target(config);
    if (target.empty()) {
        say("fake-cava: no raw_target");
        return 1;
    }
    const std::wstring before = env(L"FAKE_CAVA_BEFORE_OPEN");
    if (before == L"exit")
        return status;
    if (before == L"hang")
        hang();
    if (target != "/dev/stdout") {
        say("fake-cava: only /dev/stdout is a target here, not " + target);
        return 1;
    }

    std::string frames;
    if (const std::wstring path = env(L"FAKE_CAVA_FRAMES"); !path.empty())
        read_file(path, frames);
    const DWORD interval = DWORD(_wtoi(env(L"FAKE_CAVA_INTERVAL_MS").c_str()));
    const bool repeat = env(L"FAKE_CAVA_REPEAT") == L"1";

    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    // What some cavas print on standard output before their first frame.
    if (const std::string text = utf8(env(L"FAKE_CAVA_PRINT")); !text.empty()) {
        DWORD written = 0;
        WriteFile(out, text.data(), DWORD(text.size()), &written, nullptr);
    }
    for (;;) {
        // One write per frame of 128 bytes, with a shorter last one if the data is uneven: 300
        // bytes go out as 128, 128 and 44.
        for (std::size_t start = 0; start < frames.size(); start += 128) {
            const DWORD size = DWORD(std::min<std::size_t>(128, frames.size() - start));
            DWORD written = 0;
            // The reader is gone: like a broken pipe for the real program.
            if (!WriteFile(out, frames.data() + start, size, &written, nullptr))
                return 0;
            if (interval)
                Sleep(interval);
        }
        // Without the check for empty frames, repeating would spin here forever without writing
        // anything.
        if (!repeat || frames.empty())
            break;
    }
    // Hanging keeps standard output open, so the reader sees a stream that stalls; returning
    // closes it and the reader sees its end.
    if (env(L"FAKE_CAVA_THEN") == L"hang")
        hang();
    return status;
}
