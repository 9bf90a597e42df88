#pragma once

// What the media-sessions adapter needs around the Windows Runtime's binary
// interfaces (winrt_abi.h): an owning interface pointer, owned strings,
// activation, the thread's apartment, and awaiting an asynchronous operation
// on the runner. Every failed call becomes a PlatformError naming the call
// and its HRESULT, and is logged (--verbose) as it happens.

#include "media/win/completion.h"
#include "media/win/media_platform.h"
#include "media/win/task.h"
#include "media/win/winrt_abi.h"
#include "media/win/winrt_object.h"

#include <QString>

#include <cstdint>
#include <type_traits>
#include <utility>

namespace winrt_com {

using namespace winrt_abi;

// Throws a PlatformError "<what> failed: 0x<hr>" when `hr` is a failure.
void check(HResult hr, const char *what);
[[noreturn]] void fail(HResult hr, const char *what);

// An owning interface pointer: one reference, released when it goes.
template <typename Interface> class ComPtr {
public:
    ComPtr() = default;
    // Takes over a reference the caller already holds.
    static ComPtr adopt(Interface *pointer) {
        ComPtr owned;
        owned._pointer = pointer;
        return owned;
    }
    ComPtr(const ComPtr &other) : _pointer(other._pointer) {
        if (_pointer)
            _pointer->AddRef();
    }
    ComPtr(ComPtr &&other) noexcept : _pointer(std::exchange(other._pointer, nullptr)) {}
    ComPtr &operator=(ComPtr other) noexcept {
        std::swap(_pointer, other._pointer);
        return *this;
    }
    ~ComPtr() { reset(); }

    void reset() {
        if (Interface *old = std::exchange(_pointer, nullptr))
            old->Release();
    }
    // For an out parameter: drops what it held and receives a new reference.
    Interface **put() {
        reset();
        return &_pointer;
    }
    Interface *get() const { return _pointer; }
    Interface *operator->() const { return _pointer; }
    explicit operator bool() const { return _pointer != nullptr; }

    // The same object as another interface; throws when it is not one.
    template <typename Other> ComPtr<Other> as(const char *what) const {
        ComPtr<Other> other = try_as<Other>();
        if (!other)
            fail(e_nointerface, what);
        return other;
    }
    template <typename Other> ComPtr<Other> try_as() const {
        ComPtr<Other> other;
        if (_pointer &&
            _pointer->QueryInterface(iid_of<Other>, reinterpret_cast<void **>(other.put())) < 0)
            other.reset();
        return other;
    }

private:
    Interface *_pointer = nullptr;
};

// An owned HSTRING.
class HStringOwner {
public:
    HStringOwner() = default;
    explicit HStringOwner(const QString &text);
    HStringOwner(const HStringOwner &) = delete;
    HStringOwner &operator=(const HStringOwner &) = delete;
    ~HStringOwner();

    HString get() const { return _string; }
    // For an out parameter.
    HString *put();
    QString to_qstring() const;

private:
    HString _string = nullptr;
};

// Makes this thread a member of the multithreaded apartment, once; a thread
// that already has an apartment (Qt's GUI thread is single-threaded) keeps it.
void ensure_apartment();

// The activation factory of a class, as `Interface`; throws (and logs) when
// the class is not registered or does not offer that interface.
template <typename Interface> ComPtr<Interface> activation_factory(const wchar_t *class_name);
void *activation_factory(const wchar_t *class_name, const Guid &iid);

template <typename Interface>
ComPtr<Interface> activation_factory(const wchar_t *class_name) {
    return ComPtr<Interface>::adopt(
        static_cast<Interface *>(activation_factory(class_name, iid_of<Interface>)));
}

// An operation's result as the adapter keeps it: interfaces owned, values as they are.
template <typename Result> struct Owned {
    using type = Result;
    static type own(Result value) { return value; }
};
template <typename Interface> struct Owned<Interface *> {
    using type = ComPtr<Interface>;
    static type own(Interface *pointer) { return ComPtr<Interface>::adopt(pointer); }
};

// The delegate an operation calls when it ends, on whichever thread it ends:
// it only hands the status to the task that awaits it.
template <typename Handler> class CompletedHandler final : public ComObject<Handler> {
public:
    explicit CompletedHandler(Completion<AsyncStatus> done) : _done(std::move(done)) {}

    HResult TAV_WINRT_CALL Invoke(typename Handler::Operation *, AsyncStatus status) override {
        _done.resolve(status);
        return s_ok;
    }

private:
    const Completion<AsyncStatus> _done;
};


// The operation's error code, when it has one to tell.
HResult error_code_of(const ComPtr<IAsyncInfo> &info);

// Awaits an asynchronous operation on the runner and gives its results.
template <typename Operation>
Task<typename Owned<ResultOf<Operation>>::type> results_of(ComPtr<Operation> operation,
                                                           const char *what) {
    using Result = ResultOf<Operation>;
    const Completion<AsyncStatus> done;
    auto *handler = new CompletedHandler<typename Operation::Handler>(done);
    const HResult put = operation->put_Completed(handler);
    handler->Release(); // the operation holds it now
    check(put, what);
    const AsyncStatus status = co_await done;
    if (status != AsyncStatus::Completed) {
        const HResult code = status == AsyncStatus::Canceled
                                 ? HResult(0x800704c7u) // ERROR_CANCELLED
                                 : error_code_of(operation.template try_as<IAsyncInfo>());
        fail(code, what);
    }
    Result results{};
    check(operation->GetResults(&results), what);
    co_return Owned<Result>::own(results);
}

} // namespace winrt_com
