#pragma once

// The binary interfaces of the Windows Runtime types the media-sessions
// adapter calls, declared here from Microsoft's published reference for
// Windows.Foundation, Windows.Media.Control, Windows.Storage.Streams and
// Windows.ApplicationModel. At the binary level they are COM interfaces:
// IUnknown's three slots, IInspectable's three, then the interface's own
// members in the published order. Each interface lists every member up to the
// last one the adapter calls; a slot it never calls keeps its place with a
// parameter type that is only as exact as its size (a pointer is a pointer).
// docs/windows-runtime-interfaces.md is the table these were checked against.
//
// The instantiations of generic interfaces have IIDs derived from the
// generic's IID and the type arguments' signatures; they are declared here as
// computed, and tst_winrt_abi computes them again from the declared parts.
//
// Nothing here needs a Windows header: the same declarations serve the
// adapter, the scripted session manager the tests under wine activate, and
// the test that checks the derived IIDs on any platform.

#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define TAV_WINRT_CALL __stdcall
#else
#define TAV_WINRT_CALL // the one calling convention of x64 Windows
#endif

// A COM interface has no destructor in its table: objects go with their last
// Release, never by delete through an interface pointer. The interfaces, and
// the base that implements them (winrt_object.h), stand between
// TAV_COM_OBJECTS_BEGIN and _END.
#if defined(__GNUC__)
#define TAV_COM_OBJECTS_BEGIN                                                                     \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wnon-virtual-dtor\"")
#define TAV_COM_OBJECTS_END _Pragma("GCC diagnostic pop")
#else
#define TAV_COM_OBJECTS_BEGIN
#define TAV_COM_OBJECTS_END
#endif

TAV_COM_OBJECTS_BEGIN

namespace winrt_abi {

using HResult = std::int32_t;

inline constexpr HResult s_ok = 0;
inline constexpr HResult e_nointerface = HResult(0x80004002u);
inline constexpr HResult e_pointer = HResult(0x80004003u);
inline constexpr HResult e_fail = HResult(0x80004005u);
inline constexpr HResult e_illegal_method_call = HResult(0x8000000eu);
inline constexpr HResult e_bounds = HResult(0x8000000bu);
inline constexpr HResult e_not_registered = HResult(0x80040154u); // REGDB_E_CLASSNOTREG
inline constexpr HResult rpc_e_changed_mode = HResult(0x80010106u);

// The layout of a Windows GUID.
struct Guid {
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::uint8_t data4[8];
};

constexpr bool operator==(const Guid &a, const Guid &b) {
    if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.data4[i] != b.data4[i])
            return false;
    return true;
}

struct IUnknown {
    static constexpr Guid iid = {
        0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    virtual HResult TAV_WINRT_CALL QueryInterface(const Guid &wanted, void **object) = 0;
    virtual std::uint32_t TAV_WINRT_CALL AddRef() = 0;
    virtual std::uint32_t TAV_WINRT_CALL Release() = 0;
};

// A reference-counted string handle (HSTRING); null is the empty string.
struct HStringHeader;
using HString = HStringHeader *;
using Boolean = unsigned char;

enum class TrustLevel : int { Base = 0, Partial = 1, Full = 2 };
enum class AsyncStatus : int { Started = 0, Completed = 1, Canceled = 2, Error = 3 };
enum class InputStreamOptions : unsigned { None = 0, Partial = 1, ReadAhead = 2 };
enum class SessionPlaybackStatus : int {
    Closed = 0,
    Opened = 1,
    Changing = 2,
    Stopped = 3,
    Playing = 4,
    Paused = 5,
};

// 100 ns ticks.
struct TimeSpan {
    std::int64_t duration;
};

// iid_of<I>: the interface's IID. A plain interface declares it as `iid`; an
// instantiation of a generic has it specialised below.
template <typename Interface> inline constexpr Guid iid_of = Interface::iid;

// The agile marker: an object that answers it may be called from any thread.
inline constexpr Guid iid_agile_object = {
    0x94ea2b94, 0xe9cc, 0x49e0, {0xc0, 0xff, 0xee, 0x64, 0xca, 0x8f, 0x5b, 0x90}};

struct IInspectable : IUnknown {
    static constexpr Guid iid = {
        0xaf86e2e0, 0xb12d, 0x4c6a, {0x9c, 0x5a, 0xd7, 0xaa, 0x65, 0x10, 0x1e, 0x90}};
    virtual HResult TAV_WINRT_CALL GetIids(std::uint32_t *count, Guid **iids) = 0;
    virtual HResult TAV_WINRT_CALL GetRuntimeClassName(HString *name) = 0;
    virtual HResult TAV_WINRT_CALL GetTrustLevel(TrustLevel *level) = 0;
};

struct IActivationFactory : IInspectable {
    static constexpr Guid iid = {
        0x00000035, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    virtual HResult TAV_WINRT_CALL ActivateInstance(IInspectable **instance) = 0;
};

// What every asynchronous operation also is; its error code tells why an
// operation ended in Error.
struct IAsyncInfo : IInspectable {
    static constexpr Guid iid = {
        0x00000036, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    virtual HResult TAV_WINRT_CALL get_Id(unsigned *id) = 0;
    virtual HResult TAV_WINRT_CALL get_Status(AsyncStatus *status) = 0;
    virtual HResult TAV_WINRT_CALL get_ErrorCode(HResult *code) = 0;
    virtual HResult TAV_WINRT_CALL Cancel() = 0;
    virtual HResult TAV_WINRT_CALL Close() = 0;
};

// ---- Windows.Foundation generics -------------------------------------------
// Each names its own IID (`generic_iid`) and its type arguments, from which
// an instantiation's IID is derived.

template <typename... Arguments> struct TypeList {};

template <typename Result> struct IAsyncOperation;

template <typename Result> struct AsyncOperationCompletedHandler : IUnknown {
    static constexpr Guid generic_iid = {
        0xfcdcf02c, 0xe5d8, 0x4478, {0x91, 0x5a, 0x4d, 0x90, 0xb7, 0x4b, 0x83, 0xa5}};
    using Arguments = TypeList<Result>;
    using Operation = IAsyncOperation<Result>;
    virtual HResult TAV_WINRT_CALL Invoke(IAsyncOperation<Result> *operation,
                                             AsyncStatus status) = 0;
};

template <typename Result> struct IAsyncOperation : IInspectable {
    static constexpr Guid generic_iid = {
        0x9fc2b0bb, 0xe446, 0x44e2, {0xaa, 0x61, 0x9c, 0xab, 0x8f, 0x63, 0x6a, 0xf2}};
    using Arguments = TypeList<Result>;
    using Handler = AsyncOperationCompletedHandler<Result>;
    virtual HResult TAV_WINRT_CALL put_Completed(Handler *handler) = 0;
    virtual HResult TAV_WINRT_CALL get_Completed(Handler **handler) = 0;
    virtual HResult TAV_WINRT_CALL GetResults(Result *results) = 0;
};

template <typename Result, typename Progress> struct IAsyncOperationWithProgress;

template <typename Result, typename Progress>
struct AsyncOperationProgressHandler : IUnknown {
    static constexpr Guid generic_iid = {
        0x55690902, 0x0aab, 0x421a, {0x87, 0x78, 0xf8, 0xce, 0x50, 0x26, 0xd7, 0x58}};
    using Arguments = TypeList<Result, Progress>;
    virtual HResult TAV_WINRT_CALL
    Invoke(IAsyncOperationWithProgress<Result, Progress> *operation, Progress progress) = 0;
};

template <typename Result, typename Progress>
struct AsyncOperationWithProgressCompletedHandler : IUnknown {
    static constexpr Guid generic_iid = {
        0xe85df41d, 0x6aa7, 0x46e3, {0xa8, 0xe2, 0xf0, 0x09, 0xd8, 0x40, 0xc6, 0x27}};
    using Arguments = TypeList<Result, Progress>;
    using Operation = IAsyncOperationWithProgress<Result, Progress>;
    virtual HResult TAV_WINRT_CALL
    Invoke(IAsyncOperationWithProgress<Result, Progress> *operation, AsyncStatus status) = 0;
};

template <typename Result, typename Progress>
struct IAsyncOperationWithProgress : IInspectable {
    static constexpr Guid generic_iid = {
        0xb5d036d7, 0xe297, 0x498f, {0xba, 0x60, 0x02, 0x89, 0xe7, 0x6e, 0x23, 0xdd}};
    using Arguments = TypeList<Result, Progress>;
    using Handler = AsyncOperationWithProgressCompletedHandler<Result, Progress>;
    virtual HResult TAV_WINRT_CALL
    put_Progress(AsyncOperationProgressHandler<Result, Progress> *handler) = 0;
    virtual HResult TAV_WINRT_CALL
    get_Progress(AsyncOperationProgressHandler<Result, Progress> **handler) = 0;
    virtual HResult TAV_WINRT_CALL put_Completed(Handler *handler) = 0;
    virtual HResult TAV_WINRT_CALL get_Completed(Handler **handler) = 0;
    virtual HResult TAV_WINRT_CALL GetResults(Result *results) = 0;
};

template <typename Item> struct IVectorView : IInspectable {
    static constexpr Guid generic_iid = {
        0xbbe1fa4c, 0xb0e3, 0x4583, {0xba, 0xef, 0x1f, 0x1b, 0x2e, 0x48, 0x3e, 0x56}};
    using Arguments = TypeList<Item>;
    virtual HResult TAV_WINRT_CALL GetAt(unsigned index, Item *item) = 0;
    virtual HResult TAV_WINRT_CALL get_Size(unsigned *size) = 0;
    virtual HResult TAV_WINRT_CALL IndexOf(Item value, unsigned *index, Boolean *found) = 0;
    virtual HResult TAV_WINRT_CALL GetMany(unsigned start, unsigned capacity, Item *items,
                                              unsigned *actual) = 0;
};

// ---- Windows.Storage.Streams -------------------------------------------------

// The ABI results of Windows.Foundation's generics: ResultOf<Operation>.
template <typename Operation> struct ResultOfOperation;
template <typename Result> struct ResultOfOperation<IAsyncOperation<Result>> {
    using type = Result;
};
template <typename Result, typename Progress>
struct ResultOfOperation<IAsyncOperationWithProgress<Result, Progress>> {
    using type = Result;
};
template <typename Operation> using ResultOf = typename ResultOfOperation<Operation>::type;

struct IBuffer : IInspectable {
    static constexpr Guid iid = {
        0x905a0fe0, 0xbc53, 0x11df, {0x8c, 0x49, 0x00, 0x1e, 0x4f, 0xc6, 0x86, 0xda}};
    static constexpr const char *runtime_class = nullptr;
    virtual HResult TAV_WINRT_CALL get_Capacity(unsigned *capacity) = 0;
    virtual HResult TAV_WINRT_CALL get_Length(unsigned *length) = 0;
    virtual HResult TAV_WINRT_CALL put_Length(unsigned length) = 0;
};

// Classic COM: the bytes behind an IBuffer.
struct IBufferByteAccess : IUnknown {
    static constexpr Guid iid = {
        0x905a0fef, 0xbc53, 0x11df, {0x8c, 0x49, 0x00, 0x1e, 0x4f, 0xc6, 0x86, 0xda}};
    virtual HResult TAV_WINRT_CALL Buffer(std::uint8_t **value) = 0;
};

struct IInputStream : IInspectable {
    static constexpr Guid iid = {
        0x905a0fe2, 0xbc53, 0x11df, {0x8c, 0x49, 0x00, 0x1e, 0x4f, 0xc6, 0x86, 0xda}};
    virtual HResult TAV_WINRT_CALL
    ReadAsync(IBuffer *buffer, unsigned count, InputStreamOptions options,
              IAsyncOperationWithProgress<IBuffer *, unsigned> **operation) = 0;
};

struct IRandomAccessStream : IInspectable {
    static constexpr Guid iid = {
        0x905a0fe1, 0xbc53, 0x11df, {0x8c, 0x49, 0x00, 0x1e, 0x4f, 0xc6, 0x86, 0xda}};
    virtual HResult TAV_WINRT_CALL get_Size(std::uint64_t *size) = 0;
};

// Its own table is empty: the stream is read through the interfaces above,
// asked of it with QueryInterface.
struct IRandomAccessStreamWithContentType : IInspectable {
    static constexpr Guid iid = {
        0xcc254827, 0x4b3d, 0x438f, {0x92, 0x32, 0x10, 0xc7, 0x6b, 0xc7, 0xe0, 0x38}};
    static constexpr const char *runtime_class = nullptr;
};

struct IRandomAccessStreamReference : IInspectable {
    static constexpr Guid iid = {
        0x33ee3134, 0x1dd6, 0x4e3a, {0x80, 0x67, 0xd1, 0xc1, 0x62, 0xe8, 0x64, 0x2b}};
    virtual HResult TAV_WINRT_CALL
    OpenReadAsync(IAsyncOperation<IRandomAccessStreamWithContentType *> **operation) = 0;
};

// ---- Windows.ApplicationModel --------------------------------------------------

inline constexpr wchar_t app_info_class[] = L"Windows.ApplicationModel.AppInfo";

struct IAppDisplayInfo : IInspectable {
    static constexpr Guid iid = {
        0x1aeb1103, 0xe4d4, 0x41aa, {0xa4, 0xf6, 0xc4, 0xa2, 0x76, 0xe7, 0x9e, 0xac}};
    virtual HResult TAV_WINRT_CALL get_DisplayName(HString *name) = 0;
};

struct IAppInfo : IInspectable {
    static constexpr Guid iid = {
        0xcf7f59b3, 0x6a09, 0x4de8, {0xa6, 0xc0, 0x57, 0x92, 0xd5, 0x68, 0x80, 0xd1}};
    virtual HResult TAV_WINRT_CALL get_Id(HString *id) = 0;
    virtual HResult TAV_WINRT_CALL get_AppUserModelId(HString *id) = 0;
    virtual HResult TAV_WINRT_CALL get_DisplayInfo(IAppDisplayInfo **info) = 0;
};

struct IAppInfoStatics : IInspectable {
    static constexpr Guid iid = {
        0xcf1f782a, 0xe48b, 0x4f0c, {0x9b, 0x0b, 0x79, 0xc3, 0xf8, 0x95, 0x7d, 0xd7}};
    virtual HResult TAV_WINRT_CALL get_Current(IAppInfo **info) = 0;
    virtual HResult TAV_WINRT_CALL GetFromAppUserModelId(HString id, IAppInfo **info) = 0;
};

// ---- Windows.Media.Control -------------------------------------------------------

inline constexpr wchar_t session_manager_class[] =
    L"Windows.Media.Control.GlobalSystemMediaTransportControlsSessionManager";

struct ISessionTimelineProperties : IInspectable {
    static constexpr Guid iid = {
        0xede34136, 0x6f25, 0x588d, {0x8e, 0xcf, 0xea, 0x5b, 0x67, 0x35, 0xaa, 0xa5}};
    virtual HResult TAV_WINRT_CALL get_StartTime(TimeSpan *time) = 0;
    virtual HResult TAV_WINRT_CALL get_EndTime(TimeSpan *time) = 0;
};

struct ISessionPlaybackInfo : IInspectable {
    static constexpr Guid iid = {
        0x94b4b6cf, 0xe8ba, 0x51ad, {0x87, 0xa7, 0xc1, 0x0a, 0xde, 0x10, 0x61, 0x27}};
    virtual HResult TAV_WINRT_CALL get_Controls(IInspectable **controls) = 0;
    virtual HResult TAV_WINRT_CALL get_PlaybackStatus(SessionPlaybackStatus *status) = 0;
};

struct ISessionMediaProperties : IInspectable {
    static constexpr Guid iid = {
        0x68856cf6, 0xadb4, 0x54b2, {0xac, 0x16, 0x05, 0x83, 0x79, 0x07, 0xac, 0xb6}};
    static constexpr const char *runtime_class =
        "Windows.Media.Control.GlobalSystemMediaTransportControlsSessionMediaProperties";
    virtual HResult TAV_WINRT_CALL get_Title(HString *value) = 0;
    virtual HResult TAV_WINRT_CALL get_Subtitle(HString *value) = 0;
    virtual HResult TAV_WINRT_CALL get_AlbumArtist(HString *value) = 0;
    virtual HResult TAV_WINRT_CALL get_Artist(HString *value) = 0;
    virtual HResult TAV_WINRT_CALL get_AlbumTitle(HString *value) = 0;
    virtual HResult TAV_WINRT_CALL get_TrackNumber(int *value) = 0;
    // IVectorView<HSTRING>, never called.
    virtual HResult TAV_WINRT_CALL get_Genres(IInspectable **value) = 0;
    virtual HResult TAV_WINRT_CALL get_AlbumTrackCount(int *value) = 0;
    // IReference<MediaPlaybackType>, never called.
    virtual HResult TAV_WINRT_CALL get_PlaybackType(IInspectable **value) = 0;
    virtual HResult TAV_WINRT_CALL get_Thumbnail(IRandomAccessStreamReference **value) = 0;
};

struct ISession : IInspectable {
    static constexpr Guid iid = {
        0x7148c835, 0x9b14, 0x5ae2, {0xab, 0x85, 0xdc, 0x9b, 0x1c, 0x14, 0xe1, 0xa8}};
    static constexpr const char *runtime_class =
        "Windows.Media.Control.GlobalSystemMediaTransportControlsSession";
    using Command = IAsyncOperation<Boolean>;
    virtual HResult TAV_WINRT_CALL get_SourceAppUserModelId(HString *id) = 0;
    virtual HResult TAV_WINRT_CALL
    TryGetMediaPropertiesAsync(IAsyncOperation<ISessionMediaProperties *> **operation) = 0;
    virtual HResult TAV_WINRT_CALL
    GetTimelineProperties(ISessionTimelineProperties **properties) = 0;
    virtual HResult TAV_WINRT_CALL GetPlaybackInfo(ISessionPlaybackInfo **info) = 0;
    virtual HResult TAV_WINRT_CALL TryPlayAsync(Command **operation) = 0;
    virtual HResult TAV_WINRT_CALL TryPauseAsync(Command **operation) = 0;
    virtual HResult TAV_WINRT_CALL TryStopAsync(Command **operation) = 0;
    virtual HResult TAV_WINRT_CALL TryRecordAsync(Command **operation) = 0;
    virtual HResult TAV_WINRT_CALL TryFastForwardAsync(Command **operation) = 0;
    virtual HResult TAV_WINRT_CALL TryRewindAsync(Command **operation) = 0;
    virtual HResult TAV_WINRT_CALL TrySkipNextAsync(Command **operation) = 0;
    virtual HResult TAV_WINRT_CALL TrySkipPreviousAsync(Command **operation) = 0;
    virtual HResult TAV_WINRT_CALL TryChangeChannelUpAsync(Command **operation) = 0;
    virtual HResult TAV_WINRT_CALL TryChangeChannelDownAsync(Command **operation) = 0;
    virtual HResult TAV_WINRT_CALL TryTogglePlayPauseAsync(Command **operation) = 0;
};

struct ISessionManager : IInspectable {
    static constexpr Guid iid = {
        0xcace8eac, 0xe86e, 0x504a, {0xab, 0x31, 0x5f, 0xf8, 0xff, 0x1b, 0xce, 0x49}};
    static constexpr const char *runtime_class =
        "Windows.Media.Control.GlobalSystemMediaTransportControlsSessionManager";
    virtual HResult TAV_WINRT_CALL GetCurrentSession(ISession **session) = 0;
    virtual HResult TAV_WINRT_CALL GetSessions(IVectorView<ISession *> **sessions) = 0;
};

struct ISessionManagerStatics : IInspectable {
    static constexpr Guid iid = {
        0x2050c4ee, 0x11a0, 0x57de, {0xae, 0xd7, 0xc9, 0x7c, 0x70, 0x33, 0x82, 0x45}};
    virtual HResult TAV_WINRT_CALL
    RequestAsync(IAsyncOperation<ISessionManager *> **operation) = 0;
};

// ---- The instantiations used, with their derived IIDs --------------------------

template <>
inline constexpr Guid iid_of<IAsyncOperation<ISessionManager *>> = {
    0x3eec115e, 0x7346, 0x5c27, {0x8c, 0x5f, 0xda, 0x78, 0x51, 0x4a, 0x27, 0x7b}};
template <>
inline constexpr Guid iid_of<AsyncOperationCompletedHandler<ISessionManager *>> = {
    0x10f0074e, 0x923d, 0x5510, {0x8f, 0x4a, 0xdd, 0xe3, 0x77, 0x54, 0xca, 0x0e}};
template <>
inline constexpr Guid iid_of<IVectorView<ISession *>> = {
    0x9b2672da, 0x5088, 0x5a1d, {0xac, 0xd9, 0xa3, 0xfc, 0x5e, 0xf1, 0xcf, 0xa4}};
template <>
inline constexpr Guid iid_of<IAsyncOperation<ISessionMediaProperties *>> = {
    0xb185e6f3, 0xe0d8, 0x51cb, {0x91, 0x3f, 0xc9, 0x8d, 0x48, 0xc9, 0x3c, 0x46}};
template <>
inline constexpr Guid iid_of<AsyncOperationCompletedHandler<ISessionMediaProperties *>> = {
    0x84593a3d, 0x951a, 0x55b6, {0x83, 0x53, 0x52, 0x05, 0xe5, 0x77, 0x79, 0x7b}};
template <>
inline constexpr Guid iid_of<IAsyncOperation<Boolean>> = {
    0xcdb5efb3, 0x5788, 0x509d, {0x9b, 0xe1, 0x71, 0xcc, 0xb8, 0xa3, 0x36, 0x2a}};
template <>
inline constexpr Guid iid_of<AsyncOperationCompletedHandler<Boolean>> = {
    0xc1d3d1a2, 0xae17, 0x5a5f, {0xb5, 0xa2, 0xbd, 0xcc, 0x88, 0x44, 0x88, 0x9a}};
template <>
inline constexpr Guid iid_of<IAsyncOperation<IRandomAccessStreamWithContentType *>> = {
    0xc4a57c5e, 0x32b0, 0x55b3, {0xad, 0x13, 0xce, 0x1c, 0x23, 0x04, 0x1e, 0xd6}};
template <>
inline constexpr Guid
    iid_of<AsyncOperationCompletedHandler<IRandomAccessStreamWithContentType *>> = {
        0x3dddecf4, 0x1d39, 0x58e8, {0x83, 0xb1, 0xdb, 0xed, 0x54, 0x1c, 0x7f, 0x35}};
template <>
inline constexpr Guid iid_of<IAsyncOperationWithProgress<IBuffer *, unsigned>> = {
    0xd26b2819, 0x897f, 0x5c7d, {0x84, 0xd6, 0x56, 0xd7, 0x96, 0x56, 0x14, 0x31}};
template <>
inline constexpr Guid iid_of<AsyncOperationWithProgressCompletedHandler<IBuffer *, unsigned>> = {
    0x06386a7a, 0xe009, 0x5b0b, {0xab, 0x68, 0xa8, 0xe4, 0x8b, 0x51, 0x66, 0x47}};

// Every instantiation above, for the test that derives their IIDs again.
using Instantiations =
    TypeList<IAsyncOperation<ISessionManager *>, AsyncOperationCompletedHandler<ISessionManager *>,
             IVectorView<ISession *>, IAsyncOperation<ISessionMediaProperties *>,
             AsyncOperationCompletedHandler<ISessionMediaProperties *>, IAsyncOperation<Boolean>,
             AsyncOperationCompletedHandler<Boolean>,
             IAsyncOperation<IRandomAccessStreamWithContentType *>,
             AsyncOperationCompletedHandler<IRandomAccessStreamWithContentType *>,
             IAsyncOperationWithProgress<IBuffer *, unsigned>,
             AsyncOperationWithProgressCompletedHandler<IBuffer *, unsigned>>;

} // namespace winrt_abi

TAV_COM_OBJECTS_END
