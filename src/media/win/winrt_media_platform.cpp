// One Windows Runtime call per MediaPlatform operation, nothing more. Every
// asynchronous operation is awaited through a Completion, so the task resumes
// on the runner whichever thread the platform completes it on.
#include "media/win/winrt_media_platform.h"

#include "media/win/completion.h"

#include <winrt/Windows.ApplicationModel.h>
#include <winrt/Windows.Foundation.Collections.h>
#include <winrt/Windows.Foundation.h>
#include <winrt/Windows.Media.Control.h>
#include <winrt/Windows.Storage.Streams.h>

#include <QString>

#include <cstdint>
#include <utility>

namespace {

namespace wam = winrt::Windows::ApplicationModel;
namespace wf = winrt::Windows::Foundation;
namespace wmc = winrt::Windows::Media::Control;
namespace wss = winrt::Windows::Storage::Streams;

using WinSession = wmc::GlobalSystemMediaTransportControlsSession;
using WinSessionManager = wmc::GlobalSystemMediaTransportControlsSessionManager;
using WinPlaybackStatus = wmc::GlobalSystemMediaTransportControlsSessionPlaybackStatus;

// The length comes from the hstring, not from a search for a terminating null, so a text with an
// embedded null keeps its whole length.
QString to_qstring(const winrt::hstring &text) {
    return QString::fromWCharArray(text.c_str(), qsizetype(text.size()));
}

// The cast holds because wchar_t is 16 bits wide on Windows, like the units utf16() gives. The
// hstring copies the characters, so it may outlive `text`.
winrt::hstring to_hstring(const QString &text) {
    return winrt::hstring(reinterpret_cast<const wchar_t *>(text.utf16()),
                          winrt::hstring::size_type(text.size()));
}

// The runner and the metadata threads are not set up for COM by anyone else.
// Qt's GUI thread already is (single-threaded), which the call reports by
// failing; that thread keeps its apartment.
void ensure_apartment() {
    // Being thread_local, the initialiser runs once on each thread, at its first platform call;
    // later calls only pass the check. The lambda gives true even when the apartment was already
    // set up another way, so the attempt is not repeated.
    static thread_local const bool initialised = [] {
        try {
            winrt::init_apartment(winrt::apartment_type::multi_threaded);
        } catch (const winrt::hresult_error &) {
        }
        return true;
    }();
    (void)initialised;
}

// Runs one platform call; its failure becomes a PlatformError with the
// platform's message.
template <typename Call> auto platform_call(Call &&call) -> decltype(call()) {
    // Comes before the call because Windows Runtime objects need the thread's apartment. Every
    // entry into the platform goes through here, so no caller has to prepare its thread.
    ensure_apartment();
    try {
        return call();
    } catch (const winrt::hresult_error &e) {
        // The code is a signed 32-bit number; the cast to quint32 makes it print as eight plain
        // hex digits: -2147024891 becomes 0x80070005. The platform's message is filled in last, so
        // a percent sign inside it is not taken for a placeholder.
        const QString message = QStringLiteral("0x%1 %2")
                                    .arg(quint32(e.code().value), 8, 16, QLatin1Char('0'))
                                    .arg(to_qstring(e.message()));
        throw PlatformError(message.toStdString());
    }
}

// Awaits an asynchronous operation on the runner and gives its results.
template <typename Operation>
auto result_of(Operation operation) -> Task<decltype(operation.GetResults())> {
    const Completion<void> done;
    // The status is ignored on purpose of order: a failed or cancelled operation resolves the
    // Completion too, and GetResults below then throws its error, which platform_call turns into a
    // PlatformError. The handler owns a copy of `done`, and an operation that has already finished
    // still calls it, so the wait cannot miss the end.
    platform_call(
        [&] { operation.Completed([done](const auto &, wf::AsyncStatus) { done.resolve(); }); });
    co_await done;
    co_return platform_call([&] { return operation.GetResults(); });
}

PlaybackStatus to_playback_status(WinPlaybackStatus status) {
    switch (status) {
    case WinPlaybackStatus::Opened:
        return PlaybackStatus::Opened;
    case WinPlaybackStatus::Changing:
        return PlaybackStatus::Changing;
    case WinPlaybackStatus::Stopped:
        return PlaybackStatus::Stopped;
    case WinPlaybackStatus::Playing:
        return PlaybackStatus::Playing;
    case WinPlaybackStatus::Paused:
        return PlaybackStatus::Paused;
    case WinPlaybackStatus::Closed:
    // A status the platform may add later is treated as Closed.
    default:
        return PlaybackStatus::Closed;
    }
}

// Reads a cover's bytes through one buffer that is reused from read to read. create_buffer has to
// come before the first read, since `_buffer` starts out null and read passes it to the platform.
class WinRtThumbnailStream : public ThumbnailStream {
public:
    explicit WinRtThumbnailStream(wss::IRandomAccessStreamWithContentType stream)
        : _stream(std::move(stream)) {}

    // Has a value whenever it returns; a failure leaves as a PlatformError, not as an empty
    // optional.
    std::optional<quint64> size() const override {
        return platform_call([&] { return quint64(_stream.Size()); });
    }

    void create_buffer(quint32 capacity) override {
        _buffer = platform_call([&] { return wss::Buffer(capacity); });
    }

    Task<QByteArray> read(quint32 count) override {
        // The bytes are taken from the buffer the operation returns, not from `_buffer`: the
        // platform may deliver them in a different one. `count` should not exceed the capacity
        // given to create_buffer.
        const wss::IBuffer delivered = co_await result_of(platform_call(
            [&] { return _stream.ReadAsync(_buffer, count, wss::InputStreamOptions::ReadAhead); }));
        co_return platform_call([&] {
            // May be less than `count`, and is 0 at the end of the stream, which gives an empty
            // array.
            const std::uint32_t length = delivered.Length();
            // Left uninitialised because ReadBytes fills exactly `length` bytes, the full size of
            // the view.
            QByteArray bytes(qsizetype(length), Qt::Uninitialized);
            if (length > 0) {
                auto *first = reinterpret_cast<std::uint8_t *>(bytes.data());
                wss::DataReader::FromBuffer(delivered).ReadBytes(
                    winrt::array_view<std::uint8_t>(first, first + length));
            }
            return bytes;
        });
    }

private:
    wss::IRandomAccessStreamWithContentType _stream;
    // The nullptr constructor makes an empty reference without creating a platform object.
    wss::Buffer _buffer{nullptr};
};

// Holds only a reference to the picture: no bytes are read until open_read, and each open_read
// asks the platform for a new stream.
class WinRtThumbnail : public Thumbnail {
public:
    explicit WinRtThumbnail(wss::IRandomAccessStreamReference reference)
        : _reference(std::move(reference)) {}

    Task<std::shared_ptr<ThumbnailStream>> open_read() override {
        auto stream = co_await result_of(platform_call([&] { return _reference.OpenReadAsync(); }));
        co_return std::make_shared<WinRtThumbnailStream>(std::move(stream));
    }

private:
    wss::IRandomAccessStreamReference _reference;
};

class WinRtSession : public MediaSession {
public:
    explicit WinRtSession(WinSession session) : _session(std::move(session)) {}

    QString source_app_user_model_id() const override {
        return platform_call([&] { return to_qstring(_session.SourceAppUserModelId()); });
    }

    PlaybackStatus playback_status() const override {
        return platform_call(
            [&] { return to_playback_status(_session.GetPlaybackInfo().PlaybackStatus()); });
    }

    // Start and end come from one GetTimelineProperties result, so they belong to the same moment.
    TimelineProperties timeline_properties() const override {
        return platform_call([&] {
            const auto timeline = _session.GetTimelineProperties();
            return TimelineProperties{TimeSpan(timeline.StartTime()), TimeSpan(timeline.EndTime())};
        });
    }

    // Nullopt means the platform answered without properties; a failed call is a PlatformError
    // instead.
    Task<std::optional<MediaProperties>> try_get_media_properties() override {
        const auto properties = co_await result_of(
            platform_call([&] { return _session.TryGetMediaPropertiesAsync(); }));
        if (!properties)
            co_return std::nullopt;
        // All the getters share one platform_call, so a failure in one of them discards the whole
        // record and no half-filled one is returned. A track without a picture leaves `thumbnail`
        // null.
        co_return platform_call([&] {
            MediaProperties result;
            result.title = to_qstring(properties.Title());
            result.artist = to_qstring(properties.Artist());
            result.album_title = to_qstring(properties.AlbumTitle());
            if (const auto thumbnail = properties.Thumbnail())
                result.thumbnail = std::make_shared<WinRtThumbnail>(thumbnail);
            return result;
        });
    }

    // The platform's own yes-or-no answer is dropped, here and in the two skips; the task ends
    // normally unless the call itself fails with a PlatformError.
    Task<void> try_toggle_play_pause() override {
        co_await result_of(platform_call([&] { return _session.TryTogglePlayPauseAsync(); }));
    }

    Task<void> try_skip_next() override {
        co_await result_of(platform_call([&] { return _session.TrySkipNextAsync(); }));
    }

    Task<void> try_skip_previous() override {
        co_await result_of(platform_call([&] { return _session.TrySkipPreviousAsync(); }));
    }

private:
    WinSession _session;
};

class WinRtSessionManager : public MediaSessionManager {
public:
    explicit WinRtSessionManager(WinSessionManager manager) : _manager(std::move(manager)) {}

    // Wraps every session anew on each call, so two passes give different pointers for the same
    // player. Sessions have to be matched by source_app_user_model_id, never by address.
    QList<MediaSessionPtr> get_sessions() const override {
        return platform_call([&] {
            QList<MediaSessionPtr> sessions;
            for (const WinSession &session : _manager.GetSessions())
                sessions.append(std::make_shared<WinRtSession>(session));
            return sessions;
        });
    }

private:
    WinSessionManager _manager;
};

class WinRtMediaPlatform : public MediaPlatform {
public:
    Task<std::shared_ptr<MediaSessionManager>> request_session_manager() override {
        auto manager =
            co_await result_of(platform_call([] { return WinSessionManager::RequestAsync(); }));
        co_return std::make_shared<WinRtSessionManager>(std::move(manager));
    }

    // The lookup and both getters run in one platform_call, so an id the platform rejects ends as
    // a PlatformError.
    QString app_display_name(const QString &app_user_model_id) override {
        return platform_call([&] {
            return to_qstring(wam::AppInfo::GetFromAppUserModelId(to_hstring(app_user_model_id))
                                  .DisplayInfo()
                                  .DisplayName());
        });
    }
};

} // namespace

// Makes no platform call itself; a failure can first show when an operation is used.
std::shared_ptr<MediaPlatform> make_winrt_media_platform() {
    return std::make_shared<WinRtMediaPlatform>();
}
