// tav_scripted_sessions.dll: a media session manager that plays a script
// (scripted_sessions.h), built from the adapter's own declarations of the
// Windows Runtime's interfaces. It completes every request on a thread of its
// own, as Windows may, and lets a test hold requests that never complete.
#include "media/win/winrt_abi.h"
#include "media/win/winrt_object.h"
#include "scripted_sessions.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace winrt_abi;

extern "C" {
HResult TAV_WINRT_CALL WindowsCreateString(const wchar_t *text, std::uint32_t length,
                                           HString *string);
const wchar_t *TAV_WINRT_CALL WindowsGetStringRawBuffer(HString string, std::uint32_t *length);
}

namespace {

// Copied whole into snapshots and property objects, so it holds plain values only. Both times are
// in the Windows Runtime's 100-nanosecond ticks, and status is later cast straight to the playback
// status enumeration.
struct ScriptedSession {
    std::wstring id, title, artist, album;
    int status = 4;
    std::int64_t start = 0, end = 0;
    std::vector<std::uint8_t> cover;
    bool held = false;
};

// Everything the script says, under one lock.
struct Script {
    // Not recursive: code that holds it must not call a function that takes it again, such as
    // record_command() or Session::snapshot().
    std::mutex lock;
    std::vector<ScriptedSession> sessions;
    std::wstring commands;
    bool manager_held = false;
    int thumbnail_opens = 0;
    std::wstring log_path;

    // The caller must hold the lock and use the pointer only while holding it, since adding or
    // erasing a session moves the vector's elements. When two lines of the script file share an
    // id, the first one answers.
    ScriptedSession *find(const std::wstring &id) {
        for (auto &s : sessions)
            if (s.id == id)
                return &s;
        return nullptr;
    }
};

Script &script() {
    // Never deleted, so the detached completer thread and late releases can still reach it while
    // the process exits.
    static Script *const instance = new Script; // lives as long as the process
    return *instance;
}

std::wstring from_utf8(const std::string &text) {
    if (text.empty())
        return {};
    // The first call only measures. The length is passed explicitly, so no terminator is counted:
    // the two bytes of "é" give a size of 1.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), size);
    return wide;
}

std::string to_utf8(const std::wstring &text) {
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string narrow(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(), size, nullptr,
                        nullptr);
    return narrow;
}

std::wstring environment(const wchar_t *name) {
    wchar_t value[4096];
    // On success this returns the length without the terminator, and when the buffer is too small
    // the size needed with it. So 4095 characters still fit, while 4096 return 4097 and give an
    // empty string, just as an unset variable does.
    const DWORD size = GetEnvironmentVariableW(name, value, DWORD(std::size(value)));
    return size > 0 && size < std::size(value) ? std::wstring(value, size) : std::wstring();
}

// The script a program started by a test reads, once.
void load_script_file() {
    // Once per process: tav_script_reset() drops the sessions read here, and a later activation
    // does not bring them back.
    static std::once_flag once;
    std::call_once(once, [] {
        Script &s = script();
        std::lock_guard guard(s.lock);
        // Read before the script's path is checked, so commands are logged even when no script
        // file is named and the function returns early.
        s.log_path = environment(L"TAV_SCRIPTED_SESSIONS_LOG");
        const std::wstring path = environment(L"TAV_SCRIPTED_SESSIONS");
        if (path.empty())
            return;
        std::ifstream file(path.c_str());
        std::string line;
        while (std::getline(file, line)) {
            // A carriage return left at the end would become part of the last field, for example
            // of the cover's path.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::vector<std::string> fields;
            std::stringstream stream(line);
            // Empty fields between tabs are kept, but a tab at the end of the line yields no field
            // after it: "a\tb\tc\td\t4\t" gives five fields, not six. That is why the cover's
            // field is tested for presence as well as for content.
            for (std::string field; std::getline(stream, field, '\t');)
                fields.push_back(field);
            if (fields.size() < 5)
                continue;
            ScriptedSession session;
            session.id = from_utf8(fields[0]);
            session.title = from_utf8(fields[1]);
            session.artist = from_utf8(fields[2]);
            session.album = from_utf8(fields[3]);
            session.status = std::stoi(fields[4]);
            // The file has no column for times: each session starts at 0 and ends after
            // 2,000,000,000 ticks of 100 nanoseconds, which is 200 seconds.
            session.end = 2'000'000'000;
            if (fields.size() > 5 && !fields[5].empty()) {
                // A file that cannot be opened reads as no bytes, so the session then simply has
                // no thumbnail.
                std::ifstream cover(from_utf8(fields[5]).c_str(), std::ios::binary);
                session.cover.assign(std::istreambuf_iterator<char>(cover), {});
            }
            s.sessions.push_back(std::move(session));
        }
    });
}

// Takes the script's lock itself, so the caller must not hold it. The line goes to the text that
// tav_script_take_commands() hands out and, when a log is named, to that file too.
void record_command(const std::wstring &id, const wchar_t *command) {
    Script &s = script();
    std::lock_guard guard(s.lock);
    const std::wstring line = id + L' ' + command + L'\n';
    s.commands += line;
    if (!s.log_path.empty()) {
        // Opened and closed for each command, so another process can read the line as soon as it
        // is written. Binary mode keeps the line end a single byte.
        std::ofstream log(s.log_path.c_str(), std::ios::app | std::ios::binary);
        log << to_utf8(line);
    }
}

// Creates a new string that the caller owns and must delete. Empty text succeeds as well; the
// Windows Runtime represents it as a null handle.
HResult make_string(const std::wstring &text, HString *out) {
    if (!out)
        return e_pointer;
    return WindowsCreateString(text.c_str(), std::uint32_t(text.size()), out);
}

// Completions come from this one thread, in order.
class Completer {
public:
    static Completer &instance() {
        static Completer *const completer = new Completer; // never joined: lives with the process
        return *completer;
    }
    void post(std::function<void()> job) {
        {
            std::lock_guard guard(_lock);
            _jobs.push_back(std::move(job));
        }
        // Woken after the lock is released, so the worker does not wake only to wait for it.
        _wake.notify_one();
    }

private:
    // The members are declared further down but are already built when the constructor's body
    // starts the thread. The loop has no exit, so the object must never be destroyed.
    Completer() {
        std::thread([this] {
            for (;;) {
                std::function<void()> job;
                {
                    std::unique_lock guard(_lock);
                    // The condition is checked before sleeping, so a job posted before the thread
                    // got here is not missed, and a spurious wake-up goes back to sleep.
                    _wake.wait(guard, [this] { return !_jobs.empty(); });
                    job = std::move(_jobs.front());
                    _jobs.pop_front();
                }
                // Runs without the lock, because a completion handler may start further requests
                // that post jobs from this very thread. A handler that blocks holds up every later
                // completion.
                job();
            }
        }).detach();
    }
    std::mutex _lock;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
};

// Returns the same pointer with one more reference, for handing it out or keeping it; null passes
// through unchanged.
template <typename Interface> Interface *add_ref(Interface *object) {
    if (object)
        object->AddRef();
    return object;
}

// Objects alive, to show that the caller released every reference it got.
std::atomic<int> live_objects{0};

template <typename First, typename... Others>
class Object : public InspectableObject<First, Others...> {
protected:
    Object() { ++live_objects; }
    ~Object() override { --live_objects; }
};

// The progress slots of an operation that has them; nobody here reports progress.
template <typename Operation> class ProgressSlots : public Object<Operation, IAsyncInfo> {};
// Chosen by the compiler for operations with progress, such as the one ReadAsync() returns. It
// fills the two extra slots of that interface, so ScriptedOperation can be written once for both
// kinds.
template <typename Result, typename Progress>
class ProgressSlots<IAsyncOperationWithProgress<Result, Progress>>
    : public Object<IAsyncOperationWithProgress<Result, Progress>, IAsyncInfo> {
public:
    using ProgressHandler = AsyncOperationProgressHandler<Result, Progress>;
    // The handler is accepted but no reference to it is kept, so get_Progress() answers null even
    // after one was set.
    HResult TAV_WINRT_CALL put_Progress(ProgressHandler *) override { return s_ok; }
    HResult TAV_WINRT_CALL get_Progress(ProgressHandler **handler) override {
        *handler = nullptr;
        return s_ok;
    }
};

// An asynchronous operation that the completer thread completes with its
// result, unless it is held: then it never completes.
template <typename Operation> class ScriptedOperation final : public ProgressSlots<Operation> {
public:
    using Result = ResultOf<Operation>;
    using Handler = typename Operation::Handler;

    // Takes over the result's reference.
    static Operation *start(Result result, bool held) {
        auto *operation = new ScriptedOperation(result);
        if (!held) {
            // The job needs its own reference, since the caller may release the operation before
            // the completer thread gets to it. The reference from the constructor goes to the
            // caller. A held operation posts no job and is destroyed, along with its result, when
            // the caller lets go.
            operation->AddRef();
            Completer::instance().post([operation] {
                operation->complete();
                operation->Release();
            });
        }
        return operation;
    }

    // Races with complete(), and _lock decides who calls the handler. If it is stored first,
    // complete() finds it and calls it on the completer thread; if completion came first, the
    // status here is no longer Started and it is called on the caller's thread. Either way it is
    // called once. A second handler is refused, but a null one leaves the slot free.
    HResult TAV_WINRT_CALL put_Completed(Handler *handler) override {
        Handler *now = nullptr;
        {
            std::lock_guard guard(_lock);
            if (_handler)
                return e_illegal_method_call;
            _handler = add_ref(handler);
            if (_status != AsyncStatus::Started)
                now = add_ref(_handler);
        }
        // A handler given after the end is called at once.
        if (now) {
            now->Invoke(this, AsyncStatus::Completed);
            now->Release();
        }
        return s_ok;
    }
    HResult TAV_WINRT_CALL get_Completed(Handler **handler) override {
        std::lock_guard guard(_lock);
        *handler = add_ref(_handler);
        return s_ok;
    }
    // Fails until the operation has completed, so a held one never gives a result. Each successful
    // call adds a reference that the caller must release; the operation keeps its own until it is
    // destroyed. Results that are not pointers are plain copies.
    HResult TAV_WINRT_CALL GetResults(Result *results) override {
        std::lock_guard guard(_lock);
        if (_status != AsyncStatus::Completed)
            return e_illegal_method_call;
        if constexpr (std::is_pointer_v<Result>)
            *results = add_ref(_result);
        else
            *results = _result;
        return s_ok;
    }

    HResult TAV_WINRT_CALL get_Id(unsigned *id) override {
        *id = 1;
        return s_ok;
    }
    HResult TAV_WINRT_CALL get_Status(AsyncStatus *status) override {
        std::lock_guard guard(_lock);
        *status = _status;
        return s_ok;
    }
    HResult TAV_WINRT_CALL get_ErrorCode(HResult *code) override {
        *code = s_ok;
        return s_ok;
    }
    // Cancelling has no effect: an operation that is not held still completes, with Completed as
    // its status.
    HResult TAV_WINRT_CALL Cancel() override { return s_ok; }
    HResult TAV_WINRT_CALL Close() override { return s_ok; }

private:
    explicit ScriptedOperation(Result result) : _result(result) {}
    ~ScriptedOperation() override {
        if constexpr (std::is_pointer_v<Result>)
            if (_result)
                _result->Release();
        if (_handler)
            _handler->Release();
    }

    // Status and handler change hands under one lock, so put_Completed() sees either both steps or
    // neither. The handler is invoked after unlocking because it will typically call GetResults(),
    // which takes the same lock. The extra reference keeps the handler alive during the call.
    void complete() {
        Handler *handler = nullptr;
        {
            std::lock_guard guard(_lock);
            _status = AsyncStatus::Completed;
            handler = add_ref(_handler);
        }
        if (handler) {
            handler->Invoke(this, AsyncStatus::Completed);
            handler->Release();
        }
    }

    std::mutex _lock;
    Result _result;
    Handler *_handler = nullptr;
    AsyncStatus _status = AsyncStatus::Started;
};

class Stream final : public Object<IRandomAccessStreamWithContentType, IRandomAccessStream,
                                   IInputStream> {
public:
    explicit Stream(std::vector<std::uint8_t> bytes) : _bytes(std::move(bytes)) {}

    HResult TAV_WINRT_CALL get_Size(std::uint64_t *size) override {
        *size = _bytes.size();
        return s_ok;
    }
    // Copies the bytes before it returns; only the completion is asynchronous, and its result is
    // the caller's own buffer. With a cover of 10 bytes, a count of 8 and a capacity of 16,
    // successive reads give 8, 2 and 0 bytes, and the length of 0 marks the end.
    HResult TAV_WINRT_CALL
    ReadAsync(IBuffer *buffer, unsigned count, InputStreamOptions,
              IAsyncOperationWithProgress<IBuffer *, unsigned> **operation) override {
        IBufferByteAccess *access = nullptr;
        if (!buffer ||
            buffer->QueryInterface(IBufferByteAccess::iid, reinterpret_cast<void **>(&access)) < 0)
            return e_nointerface;
        std::uint8_t *bytes = nullptr;
        unsigned capacity = 0;
        access->Buffer(&bytes);
        // The memory belongs to the buffer, not to this interface pointer, so it stays usable
        // while the caller holds the buffer.
        access->Release();
        buffer->get_Capacity(&capacity);
        const size_t n = std::min({size_t(count), size_t(capacity), _bytes.size() - _position});
        std::copy_n(_bytes.begin() + std::ptrdiff_t(_position), n, bytes);
        _position += n;
        buffer->put_Length(unsigned(n));
        *operation = ScriptedOperation<IAsyncOperationWithProgress<IBuffer *, unsigned>>::start(
            add_ref(buffer), false);
        return s_ok;
    }

private:
    const std::vector<std::uint8_t> _bytes;
    // Grows by at most what is left, so the subtraction in ReadAsync() cannot wrap below zero.
    size_t _position = 0;
};

class StreamReference final : public Object<IRandomAccessStreamReference> {
public:
    explicit StreamReference(std::vector<std::uint8_t> bytes) : _bytes(std::move(bytes)) {}
    // Every call makes a new stream with its own copy of the bytes, so each reader starts at
    // position 0. The open is counted when it is requested, not when it completes.
    HResult TAV_WINRT_CALL
    OpenReadAsync(IAsyncOperation<IRandomAccessStreamWithContentType *> **operation) override {
        {
            std::lock_guard guard(script().lock);
            ++script().thumbnail_opens;
        }
        *operation = ScriptedOperation<IAsyncOperation<IRandomAccessStreamWithContentType *>>::start(
            new Stream(_bytes), false);
        return s_ok;
    }

private:
    const std::vector<std::uint8_t> _bytes;
};

// Keeps a copy of the session as it was at the request. Later changes to the script show only in
// properties requested afterwards.
class MediaProperties final : public Object<ISessionMediaProperties> {
public:
    explicit MediaProperties(const ScriptedSession &s) : _session(s) {}
    HResult TAV_WINRT_CALL get_Title(HString *value) override {
        return make_string(_session.title, value);
    }
    HResult TAV_WINRT_CALL get_Subtitle(HString *value) override { return make_string({}, value); }
    HResult TAV_WINRT_CALL get_AlbumArtist(HString *value) override {
        return make_string({}, value);
    }
    HResult TAV_WINRT_CALL get_Artist(HString *value) override {
        return make_string(_session.artist, value);
    }
    HResult TAV_WINRT_CALL get_AlbumTitle(HString *value) override {
        return make_string(_session.album, value);
    }
    HResult TAV_WINRT_CALL get_TrackNumber(int *value) override {
        *value = 0;
        return s_ok;
    }
    HResult TAV_WINRT_CALL get_Genres(IInspectable **value) override {
        *value = nullptr;
        return e_fail;
    }
    HResult TAV_WINRT_CALL get_AlbumTrackCount(int *value) override {
        *value = 0;
        return s_ok;
    }
    HResult TAV_WINRT_CALL get_PlaybackType(IInspectable **value) override {
        *value = nullptr;
        return s_ok;
    }
    // A session without a cover succeeds with null. Otherwise each call creates a reference object
    // that the caller must release.
    HResult TAV_WINRT_CALL get_Thumbnail(IRandomAccessStreamReference **value) override {
        *value = _session.cover.empty() ? nullptr : new StreamReference(_session.cover);
        return s_ok;
    }

private:
    const ScriptedSession _session;
};

class Timeline final : public Object<ISessionTimelineProperties> {
public:
    Timeline(std::int64_t start, std::int64_t end) : _start(start), _end(end) {}
    HResult TAV_WINRT_CALL get_StartTime(winrt_abi::TimeSpan *time) override {
        time->duration = _start;
        return s_ok;
    }
    HResult TAV_WINRT_CALL get_EndTime(winrt_abi::TimeSpan *time) override {
        time->duration = _end;
        return s_ok;
    }

private:
    const std::int64_t _start, _end;
};

class PlaybackInfo final : public Object<ISessionPlaybackInfo> {
public:
    explicit PlaybackInfo(int status) : _status(status) {}
    HResult TAV_WINRT_CALL get_Controls(IInspectable **controls) override {
        *controls = nullptr;
        return e_fail;
    }
    HResult TAV_WINRT_CALL get_PlaybackStatus(SessionPlaybackStatus *status) override {
        *status = SessionPlaybackStatus(_status);
        return s_ok;
    }

private:
    const int _status;
};

// One session of the script, read live: a session the script dropped
// answers as closed.
class Session final : public Object<ISession> {
public:
    // Keeps only the id, not a pointer into the script, so it stays valid when sessions are added
    // or removed. The manager and the list create a new object each time, so equal sessions are
    // recognised by id and not by address.
    explicit Session(std::wstring id) : _id(std::move(id)) {}

    HResult TAV_WINRT_CALL get_SourceAppUserModelId(HString *id) override {
        return make_string(_id, id);
    }
    HResult TAV_WINRT_CALL
    TryGetMediaPropertiesAsync(IAsyncOperation<ISessionMediaProperties *> **operation) override {
        // One snapshot serves both the properties and the hold, so the two describe the same
        // moment.
        const ScriptedSession now = snapshot();
        *operation = ScriptedOperation<IAsyncOperation<ISessionMediaProperties *>>::start(
            new MediaProperties(now), now.held);
        return s_ok;
    }
    HResult TAV_WINRT_CALL
    GetTimelineProperties(ISessionTimelineProperties **properties) override {
        const ScriptedSession now = snapshot();
        *properties = new Timeline(now.start, now.end);
        return s_ok;
    }
    HResult TAV_WINRT_CALL GetPlaybackInfo(ISessionPlaybackInfo **info) override {
        *info = new PlaybackInfo(snapshot().status);
        return s_ok;
    }
    HResult TAV_WINRT_CALL TryPlayAsync(Command **op) override { return command(L"Play", op); }
    HResult TAV_WINRT_CALL TryPauseAsync(Command **op) override { return command(L"Pause", op); }
    HResult TAV_WINRT_CALL TryStopAsync(Command **op) override { return command(L"Stop", op); }
    HResult TAV_WINRT_CALL TryRecordAsync(Command **op) override { return command(L"Record", op); }
    HResult TAV_WINRT_CALL TryFastForwardAsync(Command **op) override {
        return command(L"FastForward", op);
    }
    HResult TAV_WINRT_CALL TryRewindAsync(Command **op) override { return command(L"Rewind", op); }
    HResult TAV_WINRT_CALL TrySkipNextAsync(Command **op) override {
        return command(L"SkipNext", op);
    }
    HResult TAV_WINRT_CALL TrySkipPreviousAsync(Command **op) override {
        return command(L"SkipPrevious", op);
    }
    HResult TAV_WINRT_CALL TryChangeChannelUpAsync(Command **op) override {
        return command(L"ChangeChannelUp", op);
    }
    HResult TAV_WINRT_CALL TryChangeChannelDownAsync(Command **op) override {
        return command(L"ChangeChannelDown", op);
    }
    HResult TAV_WINRT_CALL TryTogglePlayPauseAsync(Command **op) override {
        return command(L"TogglePlayPause", op);
    }

private:
    // Returns a copy, so the lock is free again before the caller creates objects or starts
    // operations. For a dropped session only the id is kept: texts are empty, times 0 and the hold
    // is off, so its requests do complete.
    ScriptedSession snapshot() const {
        std::lock_guard guard(script().lock);
        if (const ScriptedSession *s = script().find(_id))
            return *s;
        ScriptedSession gone;
        gone.id = _id;
        gone.status = 0;
        return gone;
    }
    // A held command is not recorded, as if the player never took it. Any other is recorded before
    // its operation starts, so a completion handler already finds it in the log. The result is 1
    // even for a session the script has dropped.
    HResult command(const wchar_t *name, Command **operation) {
        const bool held = snapshot().held;
        if (!held)
            record_command(_id, name);
        *operation = ScriptedOperation<Command>::start(Boolean(1), held);
        return s_ok;
    }

    const std::wstring _id;
};

// The ids are fixed when the list is made. A session removed afterwards can still be fetched from
// it, and then answers as closed.
class SessionList final : public Object<IVectorView<ISession *>> {
public:
    explicit SessionList(std::vector<std::wstring> ids) : _ids(std::move(ids)) {}
    HResult TAV_WINRT_CALL GetAt(unsigned index, ISession **item) override {
        if (index >= _ids.size())
            return e_bounds;
        *item = new Session(_ids[index]);
        return s_ok;
    }
    HResult TAV_WINRT_CALL get_Size(unsigned *size) override {
        *size = unsigned(_ids.size());
        return s_ok;
    }
    // Finds nothing, and GetMany() likewise returns no items, so callers have to walk the list
    // with get_Size() and GetAt().
    HResult TAV_WINRT_CALL IndexOf(ISession *, unsigned *index, Boolean *found) override {
        *index = 0;
        *found = 0;
        return s_ok;
    }
    HResult TAV_WINRT_CALL GetMany(unsigned, unsigned, ISession **, unsigned *actual) override {
        *actual = 0;
        return s_ok;
    }

private:
    const std::vector<std::wstring> _ids;
};

class Manager final : public Object<ISessionManager> {
public:
    // The current session is the first in the script, so removing it makes the next one current.
    // With no sessions the call succeeds with null. Creating the Session under the lock is fine
    // because its constructor does not take it.
    HResult TAV_WINRT_CALL GetCurrentSession(ISession **session) override {
        std::lock_guard guard(script().lock);
        *session = script().sessions.empty() ? nullptr : new Session(script().sessions[0].id);
        return s_ok;
    }
    HResult TAV_WINRT_CALL GetSessions(IVectorView<ISession *> **sessions) override {
        std::vector<std::wstring> ids;
        {
            std::lock_guard guard(script().lock);
            for (const auto &s : script().sessions)
                ids.push_back(s.id);
        }
        *sessions = new SessionList(std::move(ids));
        return s_ok;
    }
};

class Factory final : public Object<IActivationFactory, ISessionManagerStatics> {
public:
    HResult TAV_WINRT_CALL ActivateInstance(IInspectable **instance) override {
        *instance = nullptr;
        return e_nointerface; // the class has statics only
    }
    HResult TAV_WINRT_CALL
    RequestAsync(IAsyncOperation<ISessionManager *> **operation) override {
        bool held;
        {
            std::lock_guard guard(script().lock);
            // The hold is read once per request: lifting it later lets new requests complete but
            // does not finish those already held.
            held = script().manager_held;
        }
        *operation = ScriptedOperation<IAsyncOperation<ISessionManager *>>::start(new Manager, held);
        return s_ok;
    }
};


} // namespace

extern "C" {

__declspec(dllexport) HResult TAV_WINRT_CALL DllGetActivationFactory(HString class_id,
                                                                      IActivationFactory **factory) {
    if (!factory)
        return e_pointer;
    *factory = nullptr;
    std::uint32_t length = 0;
    const wchar_t *name = WindowsGetStringRawBuffer(class_id, &length);
    if (!name || std::wstring(name, length) != session_manager_class)
        return e_not_registered;
    // Loaded before a factory is handed out, so the file's sessions are there for the first
    // request.
    load_script_file();
    *factory = new Factory;
    return s_ok;
}

// The log's path stays, and so do objects already handed out: they still count as alive, and
// operations that were held stay pending.
__declspec(dllexport) void tav_script_reset() {
    std::lock_guard guard(script().lock);
    script().sessions.clear();
    script().commands.clear();
    script().manager_held = false;
    script().thumbnail_opens = 0;
}

__declspec(dllexport) void tav_script_set_session(const wchar_t *id, const wchar_t *title,
                                                  const wchar_t *artist, const wchar_t *album,
                                                  int status, std::int64_t start,
                                                  std::int64_t end, const unsigned char *cover,
                                                  unsigned cover_size) {
    std::lock_guard guard(script().lock);
    // A known id is changed in place and keeps its position and its hold; a new one goes to the
    // end, so it becomes current only when the script was empty. The texts must not be null, while
    // a null cover is fine with a size of 0.
    ScriptedSession *s = script().find(id);
    if (!s) {
        script().sessions.emplace_back();
        s = &script().sessions.back();
        s->id = id;
    }
    s->title = title;
    s->artist = artist;
    s->album = album;
    s->status = status;
    s->start = start;
    s->end = end;
    s->cover.assign(cover, cover + cover_size);
}

__declspec(dllexport) void tav_script_remove_session(const wchar_t *id) {
    std::lock_guard guard(script().lock);
    auto &sessions = script().sessions;
    std::erase_if(sessions, [&](const ScriptedSession &s) { return s.id == id; });
}

__declspec(dllexport) void tav_script_hold_manager(int hold) {
    std::lock_guard guard(script().lock);
    script().manager_held = hold != 0;
}

// An unknown id is ignored, so the session has to be set first. The hold belongs to the entry:
// removing the session and adding it again clears it.
__declspec(dllexport) void tav_script_hold_session(const wchar_t *id, int hold) {
    std::lock_guard guard(script().lock);
    if (ScriptedSession *s = script().find(id))
        s->held = hold != 0;
}

// Text beyond the capacity stays for the next call: with "a Play\n" and a capacity of 4, the first
// call gives "a Pl" and returns 4, the second gives "ay\n" and returns 3. No terminator is
// written, so the caller must use the returned length.
__declspec(dllexport) unsigned tav_script_take_commands(wchar_t *text, unsigned capacity) {
    std::lock_guard guard(script().lock);
    const unsigned n = unsigned(std::min<size_t>(capacity, script().commands.size()));
    std::copy_n(script().commands.begin(), n, text);
    script().commands.erase(0, n);
    return n;
}

__declspec(dllexport) int tav_script_thumbnail_opens() {
    std::lock_guard guard(script().lock);
    return script().thumbnail_opens;
}

// The completer thread drops its reference to an operation only after the handler has returned, so
// a count read right after the caller's last release can still include that operation for a
// moment.
__declspec(dllexport) int tav_script_live_objects() {
    return live_objects;
}
}
