// A stand-in for Windows' audio endpoints, for running the real cava.exe under
// wine, whose audio has no loopback capture: registered in a test prefix as
// the in-process server of the device enumerator's class, it offers one
// render endpoint whose loopback stream is a steady sine tone, generated at
// the rate the caller reads it.
//
// Environment, read when cava.exe creates the enumerator:
//   TAV_SCRIPTED_AUDIO=none        no playback device at all (E_NOTFOUND)
//   TAV_SCRIPTED_AUDIO_TONE_HZ=F   the tone's frequency (default 1000)
//
// Only what a loopback reader calls is implemented; the rest says E_NOTIMPL.
#include <initguid.h>

#include <audioclient.h>
#include <mmdeviceapi.h>
#include <windows.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <numbers>
#include <vector>

namespace {

// Shared by the advertised format, the sine step and the conversion of clock ticks to frames, so
// pitch and pace stay in agreement if it changes.
constexpr DWORD RATE = 48000;
constexpr WORD CHANNELS = 2;
// A packet is 10 ms, as Windows' shared-mode engine delivers them.
constexpr UINT32 PACKET_FRAMES = RATE / 100;
// 4 × 480 = 1920 frames, or 40 ms. GetBufferSize reports it, and the capture stream drops whatever
// a slow reader leaves beyond it.
constexpr UINT32 BUFFER_FRAMES = PACKET_FRAMES * 4;
// The literal does not fit a signed 32-bit value, hence the explicit conversion to HRESULT.
constexpr HRESULT NOT_FOUND = HRESULT(0x80070490);
// 32-bit float samples: the wave format tag 3 in the base GUID of wave formats.
constexpr GUID SUBTYPE_IEEE_FLOAT = {0x00000003, 0x0000, 0x0010,
                                     {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// Living COM objects of every class here, the factory included; DllCanUnloadNow reads it. Atomic,
// since objects may be created and released on different threads.
std::atomic<long> g_objects{0};

// Read anew for each CaptureClient. Unset, non-numeric, zero or negative values all give 1000.
double tone_hz() {
    wchar_t value[32] = {};
    if (GetEnvironmentVariableW(L"TAV_SCRIPTED_AUDIO_TONE_HZ", value, 32) > 0) {
        // wcstod returns 0 when it finds no number, so such text fails the test below and falls
        // through to the default.
        const double hz = std::wcstod(value, nullptr);
        if (hz > 0)
            return hz;
    }
    return 1000.0;
}

// Only the exact lower-case word "none" takes the device away; an unset variable or other text
// leaves it there. Asked at each request for the default render endpoint.
bool has_device() {
    wchar_t value[16] = {};
    return !(GetEnvironmentVariableW(L"TAV_SCRIPTED_AUDIO", value, 16) > 0 &&
             std::wcscmp(value, L"none") == 0);
}

// Reference counting and QueryInterface for one interface besides IUnknown.
template <typename Interface> class Object : public Interface {
public:
    Object() { ++g_objects; }
    // Virtual because Release deletes through this base: the derived class's members, such as the
    // capture stream's packet, must be destroyed too.
    virtual ~Object() { --g_objects; }

    // One pointer serves both identities, since Interface itself derives from IUnknown. A
    // successful call adds a reference that the caller must release; a failed one leaves null in
    // `out`.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override {
        if (!out)
            return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(Interface)) {
            *out = static_cast<Interface *>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++_refs); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because _refs no longer exists after the delete. The atomic
        // decrement lets just one of several releasing threads see 0.
        const long left = --_refs;
        if (left == 0)
            delete this;
        return ULONG(left);
    }

private:
    // Starts at 1, the creator's own reference. Methods that return a fresh object hand that
    // reference to the caller without an AddRef.
    std::atomic<long> _refs{1};
};

WAVEFORMATEXTENSIBLE mix_format() {
    WAVEFORMATEXTENSIBLE format{};
    format.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
    format.Format.nChannels = CHANNELS;
    format.Format.nSamplesPerSec = RATE;
    format.Format.wBitsPerSample = 32;
    // Bytes per frame: 2 channels × 4 bytes = 8, which makes 384000 bytes a second below.
    format.Format.nBlockAlign = CHANNELS * 4;
    format.Format.nAvgBytesPerSec = RATE * format.Format.nBlockAlign;
    // Counts only the bytes that follow the basic WAVEFORMATEX, as the extensible format requires.
    format.Format.cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
    format.Samples.wValidBitsPerSample = 32;
    format.dwChannelMask = SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT;
    format.SubFormat = SUBTYPE_IEEE_FLOAT;
    return format;
}

// The loopback stream: as many frames as real time has produced since the
// start, handed out a packet at a time.
class CaptureClient : public Object<IAudioCaptureClient> {
public:
    // Phase advance per frame in radians: at 1000 Hz about 0.131, so one cycle takes 48 frames.
    CaptureClient() : _step(2 * std::numbers::pi * tone_hz() / RATE) {
        QueryPerformanceFrequency(&_frequency);
        // Frames are counted from this moment, when GetService creates the stream;
        // AudioClient::Start does not touch this clock.
        QueryPerformanceCounter(&_start);
    }

    // Generates the packet on demand and advances the phase, but not the count of delivered
    // frames: that is ReleaseBuffer's part, so the two calls belong in pairs. With less than a
    // full packet due it reports zero frames and a success code, not an error.
    HRESULT STDMETHODCALLTYPE GetBuffer(BYTE **data, UINT32 *frames, DWORD *flags,
                                        UINT64 *position, UINT64 *qpc) override {
        if (!data || !frames || !flags)
            return E_POINTER;
        if (_available() < PACKET_FRAMES) {
            *frames = 0;
            return AUDCLNT_S_BUFFER_EMPTY;
        }
        // The caller gets a pointer into this vector, so the samples hold only until the next
        // GetBuffer overwrites them or the object goes away.
        _packet.resize(PACKET_FRAMES * CHANNELS);
        for (UINT32 i = 0; i < PACKET_FRAMES; ++i) {
            const float sample = float(0.5 * std::sin(_phase));
            // The phase carries over from packet to packet, so the sine has no jump at their
            // borders; wrapping it at a full turn keeps it small and precise however long the
            // stream runs.
            _phase = std::fmod(_phase + _step, 2 * std::numbers::pi);
            for (WORD c = 0; c < CHANNELS; ++c)
                _packet[i * CHANNELS + c] = sample;
        }
        *data = reinterpret_cast<BYTE *>(_packet.data());
        *frames = PACKET_FRAMES;
        *flags = 0;
        // Index of the packet's first frame, counting frames that were dropped; a gap between
        // packets therefore shows up here.
        if (position)
            *position = _delivered;
        if (qpc)
            *qpc = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ReleaseBuffer(UINT32 frames) override {
        _delivered += frames;
        return S_OK;
    }
    // Uses the same threshold as GetBuffer, so a nonzero answer means a full packet can be
    // fetched.
    HRESULT STDMETHODCALLTYPE GetNextPacketSize(UINT32 *frames) override {
        if (!frames)
            return E_POINTER;
        *frames = _available() >= PACKET_FRAMES ? PACKET_FRAMES : 0;
        return S_OK;
    }

private:
    // Frames due but not yet handed out. More than a query: it also moves _delivered forward when
    // the reader is late. With 5000 produced and 480 delivered, the limit is 2400, so _delivered
    // becomes 3080 and 1920 remain.
    UINT64 _available() {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        // Multiplying before dividing keeps fractions of a second: 250000 ticks at 10 MHz are 25
        // ms, giving 1200 frames.
        const UINT64 produced = UINT64(now.QuadPart - _start.QuadPart) * RATE / _frequency.QuadPart;
        // A reader that falls behind loses what overflowed its buffer, as
        // on Windows.
        if (produced > _delivered + BUFFER_FRAMES)
            _delivered = produced - BUFFER_FRAMES;
        return produced - _delivered;
    }

    const double _step;
    double _phase = 0;
    LARGE_INTEGER _frequency{};
    LARGE_INTEGER _start{};
    // Stream position in frames, released and dropped ones together.
    UINT64 _delivered = 0;
    std::vector<float> _packet;
};

// Initialize has to succeed before GetBufferSize, Start or GetService will. The format and the
// periods can be had earlier, since a caller needs them to initialise.
class AudioClient : public Object<IAudioClient> {
public:
    // The durations are ignored and the format is only checked for null: packets come as
    // mix_format describes, so a caller should pass what GetMixFormat returned.
    HRESULT STDMETHODCALLTYPE Initialize(AUDCLNT_SHAREMODE mode, DWORD flags, REFERENCE_TIME,
                                         REFERENCE_TIME, const WAVEFORMATEX *format,
                                         LPCGUID) override {
        // A render endpoint can be read only through loopback.
        if (mode != AUDCLNT_SHAREMODE_SHARED || !(flags & AUDCLNT_STREAMFLAGS_LOOPBACK) || !format)
            return E_INVALIDARG;
        _initialised = true;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetBufferSize(UINT32 *frames) override {
        if (!frames)
            return E_POINTER;
        if (!_initialised)
            return AUDCLNT_E_NOT_INITIALIZED;
        *frames = BUFFER_FRAMES;
        return S_OK;
    }
    // In units of 100 ns: 100000 is 10 ms, the length of one packet.
    HRESULT STDMETHODCALLTYPE GetStreamLatency(REFERENCE_TIME *latency) override {
        if (!latency)
            return E_POINTER;
        *latency = 100000;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCurrentPadding(UINT32 *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsFormatSupported(AUDCLNT_SHAREMODE, const WAVEFORMATEX *,
                                                WAVEFORMATEX **) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetMixFormat(WAVEFORMATEX **format) override {
        if (!format)
            return E_POINTER;
        // COM's task allocator, because the caller frees the result with CoTaskMemFree. The whole
        // extensible structure is allocated; its first member, Format, has the same address, so
        // freeing through that pointer works.
        auto *copy = static_cast<WAVEFORMATEXTENSIBLE *>(CoTaskMemAlloc(sizeof(WAVEFORMATEXTENSIBLE)));
        if (!copy)
            return E_OUTOFMEMORY;
        *copy = mix_format();
        *format = &copy->Format;
        return S_OK;
    }
    // Either pointer may be null. The values are 10 ms and 3 ms in units of 100 ns.
    HRESULT STDMETHODCALLTYPE GetDevicePeriod(REFERENCE_TIME *standard,
                                              REFERENCE_TIME *minimum) override {
        if (standard)
            *standard = 100000;
        if (minimum)
            *minimum = 30000;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Start() override { return _initialised ? S_OK : AUDCLNT_E_NOT_INITIALIZED; }
    HRESULT STDMETHODCALLTYPE Stop() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Reset() override { return S_OK; }
    // No event is ever signalled, so a reader has to poll GetNextPacketSize or GetBuffer.
    HRESULT STDMETHODCALLTYPE SetEventHandle(HANDLE) override { return E_NOTIMPL; }
    // Each call makes a separate stream with its own clock, phase and position, owned by the
    // caller.
    HRESULT STDMETHODCALLTYPE GetService(REFIID iid, void **out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (!_initialised)
            return AUDCLNT_E_NOT_INITIALIZED;
        if (iid != __uuidof(IAudioCaptureClient))
            return E_NOINTERFACE;
        *out = static_cast<IAudioCaptureClient *>(new CaptureClient);
        return S_OK;
    }

private:
    bool _initialised = false;
};

class Device : public Object<IMMDevice> {
public:
    // Each activation yields a new, uninitialised client; the activation parameters are ignored.
    HRESULT STDMETHODCALLTYPE Activate(REFIID iid, DWORD, PROPVARIANT *, void **out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (iid != __uuidof(IAudioClient))
            return E_NOINTERFACE;
        *out = static_cast<IAudioClient *>(new AudioClient);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OpenPropertyStore(DWORD, IPropertyStore **store) override {
        if (store)
            *store = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetId(LPWSTR *id) override {
        if (!id)
            return E_POINTER;
        static const wchar_t name[] = L"{tavelorium-scripted-render}";
        *id = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof name));
        if (!*id)
            return E_OUTOFMEMORY;
        // Counted in characters where the allocation counts bytes; both include the terminating
        // zero.
        std::wmemcpy(*id, name, sizeof name / sizeof *name);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetState(DWORD *state) override {
        if (!state)
            return E_POINTER;
        *state = DEVICE_STATE_ACTIVE;
        return S_OK;
    }
};

class Enumerator : public Object<IMMDeviceEnumerator> {
public:
    HRESULT STDMETHODCALLTYPE EnumAudioEndpoints(EDataFlow, DWORD,
                                                 IMMDeviceCollection **devices) override {
        if (devices)
            *devices = nullptr;
        return E_NOTIMPL;
    }
    // The role makes no difference, but the flow does: a request for a capture device fails just
    // as if there were no device.
    HRESULT STDMETHODCALLTYPE GetDefaultAudioEndpoint(EDataFlow flow, ERole,
                                                      IMMDevice **device) override {
        if (!device)
            return E_POINTER;
        *device = nullptr;
        if (flow != eRender || !has_device())
            return NOT_FOUND;
        *device = new Device;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDevice(LPCWSTR, IMMDevice **device) override {
        if (device)
            *device = nullptr;
        return NOT_FOUND;
    }
    // Accepted so that callers carry on, but the callback is neither kept nor called: the device
    // never changes.
    HRESULT STDMETHODCALLTYPE RegisterEndpointNotificationCallback(IMMNotificationClient *) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    UnregisterEndpointNotificationCallback(IMMNotificationClient *) override {
        return S_OK;
    }
};

class Factory : public Object<IClassFactory> {
public:
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, REFIID iid, void **out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto *enumerator = new Enumerator;
        const HRESULT result = enumerator->QueryInterface(iid, out);
        // Drops the creator's reference. After a successful query the count goes from 2 to 1, the
        // caller's; after a failed one it goes from 1 to 0 and the enumerator deletes itself.
        enumerator->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

} // namespace

// Where COM enters. From here the caller goes from factory to enumerator, device, audio client and
// capture client, each made by the one before.
extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE DllGetClassObject(REFCLSID clsid,
                                                                             REFIID iid,
                                                                             void **out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (clsid != __uuidof(MMDeviceEnumerator))
        return CLASS_E_CLASSNOTAVAILABLE;
    auto *factory = new Factory;
    const HRESULT result = factory->QueryInterface(iid, out);
    factory->Release();
    return result;
}

// S_FALSE while any object lives, so COM does not unload code that a client can still call.
extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE DllCanUnloadNow() {
    return g_objects.load() == 0 ? S_OK : S_FALSE;
}
