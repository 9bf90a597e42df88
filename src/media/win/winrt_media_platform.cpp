// One Windows Runtime call per MediaPlatform operation, nothing more. Every
// asynchronous operation is awaited through a Completion (results_of), so the
// task resumes on the runner whichever thread the platform completes it on.
#include "media/win/winrt_media_platform.h"

#include "media/core/media_log.h"
#include "media/win/unavailable_media_platform.h"
#include "media/win/winrt_com.h"

#include <QDebug>
#include <QString>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using namespace winrt_com;

PlaybackStatus to_playback_status(SessionPlaybackStatus status) {
    switch (status) {
    case SessionPlaybackStatus::Opened:
        return PlaybackStatus::Opened;
    case SessionPlaybackStatus::Changing:
        return PlaybackStatus::Changing;
    case SessionPlaybackStatus::Stopped:
        return PlaybackStatus::Stopped;
    case SessionPlaybackStatus::Playing:
        return PlaybackStatus::Playing;
    case SessionPlaybackStatus::Paused:
        return PlaybackStatus::Paused;
    case SessionPlaybackStatus::Closed:
    default:
        return PlaybackStatus::Closed;
    }
}

// Reads a string property: `get` is the interface's getter.
template <typename Interface, typename Getter>
QString string_property(const ComPtr<Interface> &object, Getter get, const char *what) {
    HStringOwner value;
    check((object.get()->*get)(value.put()), what);
    return value.to_qstring();
}

// The buffer a thumbnail is read into: an IBuffer of the app's own, since
// not every Windows Runtime offers Windows.Storage.Streams.Buffer (wine's
// does not). The stream writes into its bytes through IBufferByteAccess.
class ReadBuffer final : public InspectableObject<IBuffer, IBufferByteAccess> {
public:
    explicit ReadBuffer(std::uint32_t capacity) : _bytes(capacity) {}

    HResult TAV_WINRT_CALL get_Capacity(std::uint32_t *capacity) override {
        if (!capacity)
            return e_pointer;
        *capacity = std::uint32_t(_bytes.size());
        return s_ok;
    }
    HResult TAV_WINRT_CALL get_Length(std::uint32_t *length) override {
        if (!length)
            return e_pointer;
        *length = _length;
        return s_ok;
    }
    HResult TAV_WINRT_CALL put_Length(std::uint32_t length) override {
        if (length > _bytes.size())
            return e_bounds;
        _length = length;
        return s_ok;
    }
    HResult TAV_WINRT_CALL Buffer(std::uint8_t **value) override {
        if (!value)
            return e_pointer;
        *value = _bytes.data();
        return s_ok;
    }

private:
    std::vector<std::uint8_t> _bytes;
    std::atomic<std::uint32_t> _length{0};
};


class WinRtThumbnailStream : public ThumbnailStream {
public:
    explicit WinRtThumbnailStream(ComPtr<IRandomAccessStreamWithContentType> stream)
        : _stream(std::move(stream)) {}

    std::optional<quint64> size() const override {
        ensure_apartment();
        std::uint64_t size = 0;
        check(_stream.as<IRandomAccessStream>("IRandomAccessStream")->get_Size(&size),
              "IRandomAccessStream.Size");
        return quint64(size);
    }

    void create_buffer(quint32 capacity) override {
        _buffer = ComPtr<IBuffer>::adopt(new ReadBuffer(capacity));
    }

    Task<QByteArray> read(quint32 count) override {
        ensure_apartment();
        const auto input = _stream.as<IInputStream>("IInputStream");
        ComPtr<IAsyncOperationWithProgress<IBuffer *, std::uint32_t>> operation;
        check(input->ReadAsync(_buffer.get(), count, InputStreamOptions::ReadAhead,
                               operation.put()),
              "IInputStream.ReadAsync");
        const ComPtr<IBuffer> delivered =
            co_await results_of(std::move(operation), "IInputStream.ReadAsync");
        if (!delivered)
            co_return QByteArray();
        std::uint32_t length = 0;
        check(delivered->get_Length(&length), "IBuffer.Length");
        std::uint8_t *bytes = nullptr;
        check(delivered.as<IBufferByteAccess>("IBufferByteAccess")->Buffer(&bytes),
              "IBufferByteAccess.Buffer");
        if (length == 0 || !bytes)
            co_return QByteArray();
        co_return QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(length));
    }

private:
    ComPtr<IRandomAccessStreamWithContentType> _stream;
    ComPtr<IBuffer> _buffer;
};

class WinRtThumbnail : public Thumbnail {
public:
    explicit WinRtThumbnail(ComPtr<IRandomAccessStreamReference> reference)
        : _reference(std::move(reference)) {}

    Task<std::shared_ptr<ThumbnailStream>> open_read() override {
        ensure_apartment();
        ComPtr<IAsyncOperation<IRandomAccessStreamWithContentType *>> operation;
        check(_reference->OpenReadAsync(operation.put()),
              "IRandomAccessStreamReference.OpenReadAsync");
        auto stream = co_await results_of(std::move(operation),
                                          "IRandomAccessStreamReference.OpenReadAsync");
        if (!stream)
            fail(e_pointer, "IRandomAccessStreamReference.OpenReadAsync");
        co_return std::make_shared<WinRtThumbnailStream>(std::move(stream));
    }

private:
    ComPtr<IRandomAccessStreamReference> _reference;
};

class WinRtSession : public MediaSession {
public:
    explicit WinRtSession(ComPtr<ISession> session) : _session(std::move(session)) {}

    QString source_app_user_model_id() const override {
        ensure_apartment();
        return string_property(_session, &ISession::get_SourceAppUserModelId,
                               "Session.SourceAppUserModelId");
    }

    PlaybackStatus playback_status() const override {
        ensure_apartment();
        ComPtr<ISessionPlaybackInfo> info;
        check(_session->GetPlaybackInfo(info.put()), "Session.GetPlaybackInfo");
        SessionPlaybackStatus status = SessionPlaybackStatus::Closed;
        check(info->get_PlaybackStatus(&status), "PlaybackInfo.PlaybackStatus");
        return to_playback_status(status);
    }

    TimelineProperties timeline_properties() const override {
        ensure_apartment();
        ComPtr<ISessionTimelineProperties> timeline;
        check(_session->GetTimelineProperties(timeline.put()), "Session.GetTimelineProperties");
        winrt_abi::TimeSpan start{}, end{};
        check(timeline->get_StartTime(&start), "TimelineProperties.StartTime");
        check(timeline->get_EndTime(&end), "TimelineProperties.EndTime");
        return TimelineProperties{::TimeSpan(start.duration), ::TimeSpan(end.duration)};
    }

    Task<std::optional<MediaProperties>> try_get_media_properties() override {
        ensure_apartment();
        ComPtr<IAsyncOperation<ISessionMediaProperties *>> operation;
        check(_session->TryGetMediaPropertiesAsync(operation.put()),
              "Session.TryGetMediaPropertiesAsync");
        const auto properties =
            co_await results_of(std::move(operation), "Session.TryGetMediaPropertiesAsync");
        if (!properties)
            co_return std::nullopt;
        MediaProperties result;
        result.title =
            string_property(properties, &ISessionMediaProperties::get_Title, "MediaProperties.Title");
        result.artist = string_property(properties, &ISessionMediaProperties::get_Artist,
                                        "MediaProperties.Artist");
        result.album_title = string_property(properties, &ISessionMediaProperties::get_AlbumTitle,
                                             "MediaProperties.AlbumTitle");
        ComPtr<IRandomAccessStreamReference> thumbnail;
        check(properties->get_Thumbnail(thumbnail.put()), "MediaProperties.Thumbnail");
        if (thumbnail)
            result.thumbnail = std::make_shared<WinRtThumbnail>(std::move(thumbnail));
        co_return result;
    }

    Task<void> try_toggle_play_pause() override {
        return command(&ISession::TryTogglePlayPauseAsync, "Session.TryTogglePlayPauseAsync");
    }
    Task<void> try_skip_next() override {
        return command(&ISession::TrySkipNextAsync, "Session.TrySkipNextAsync");
    }
    Task<void> try_skip_previous() override {
        return command(&ISession::TrySkipPreviousAsync, "Session.TrySkipPreviousAsync");
    }

private:
    using Command = HResult (TAV_WINRT_CALL ISession::*)(ISession::Command **);

    Task<void> command(Command start, const char *what) {
        ensure_apartment();
        ComPtr<ISession::Command> operation;
        check((_session.get()->*start)(operation.put()), what);
        // Whether the player obeyed is not the platform's to say.
        (void)co_await results_of(std::move(operation), what);
    }

    ComPtr<ISession> _session;
};

class WinRtSessionManager : public MediaSessionManager {
public:
    explicit WinRtSessionManager(ComPtr<ISessionManager> manager) : _manager(std::move(manager)) {}

    QList<MediaSessionPtr> get_sessions() const override {
        ensure_apartment();
        ComPtr<IVectorView<ISession *>> view;
        check(_manager->GetSessions(view.put()), "SessionManager.GetSessions");
        std::uint32_t size = 0;
        check(view->get_Size(&size), "IVectorView.Size");
        QList<MediaSessionPtr> sessions;
        for (std::uint32_t i = 0; i < size; ++i) {
            ComPtr<ISession> session;
            check(view->GetAt(i, session.put()), "IVectorView.GetAt");
            if (session)
                sessions.append(std::make_shared<WinRtSession>(std::move(session)));
        }
        return sessions;
    }

private:
    ComPtr<ISessionManager> _manager;
};

class WinRtMediaPlatform : public MediaPlatform {
public:
    explicit WinRtMediaPlatform(const wchar_t *session_manager_class)
        : _class(session_manager_class) {}

    Task<std::shared_ptr<MediaSessionManager>> request_session_manager() override {
        const auto [statics, fallback] = statics_or_fallback();
        if (fallback)
            co_return co_await fallback->request_session_manager();
        ComPtr<IAsyncOperation<ISessionManager *>> operation;
        check(statics->RequestAsync(operation.put()), "SessionManager.RequestAsync");
        auto manager = co_await results_of(std::move(operation), "SessionManager.RequestAsync");
        if (!manager)
            fail(e_pointer, "SessionManager.RequestAsync");
        co_return std::make_shared<WinRtSessionManager>(std::move(manager));
    }

    QString app_display_name(const QString &app_user_model_id) override {
        const auto statics = activation_factory<IAppInfoStatics>(app_info_class);
        const HStringOwner id(app_user_model_id);
        ComPtr<IAppInfo> info;
        check(statics->GetFromAppUserModelId(id.get(), info.put()), "AppInfo.GetFromAppUserModelId");
        ComPtr<IAppDisplayInfo> display;
        check(info->get_DisplayInfo(display.put()), "AppInfo.DisplayInfo");
        return string_property(display, &IAppDisplayInfo::get_DisplayName,
                               "AppDisplayInfo.DisplayName");
    }

private:
    // The manager's statics, activated on first use; or, where the class
    // cannot be activated, the platform without sessions that says so once.
    std::pair<ComPtr<ISessionManagerStatics>, std::shared_ptr<MediaPlatform>>
    statics_or_fallback() {
        std::lock_guard guard(_lock);
        if (!_statics && !_fallback) {
            try {
                _statics = activation_factory<ISessionManagerStatics>(_class);
            } catch (const PlatformError &e) {
                _fallback = std::make_shared<UnavailableMediaPlatform>(QString::fromUtf8(e.what()));
            }
        }
        return {_statics, _fallback};
    }

    const wchar_t *const _class;
    std::mutex _lock;
    ComPtr<ISessionManagerStatics> _statics;
    std::shared_ptr<MediaPlatform> _fallback;
};

} // namespace

std::shared_ptr<MediaPlatform> make_winrt_media_platform(const wchar_t *session_manager_class) {
    return std::make_shared<WinRtMediaPlatform>(session_manager_class);
}
