#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

class CoverLoader;
class QNetworkAccessManager;
class QNetworkReply;

// Fetches the image of a cover, from a file or from a web address, and
// emits it decoded and shrunk (`ready`) or says that it could not be had
// (`failed`). Only the newest fetch counts: a new one, or cancel(), drops the
// one under way, which then emits nothing. Files and downloaded data are
// decoded by a CoverLoader, off the GUI thread.
//
// A download is bounded in time and size: a server that never answers or
// streams without end fails like any other failed download, and holds at most
// `max_download_bytes` meanwhile.
//
// GUI thread only.
class CoverFetcher : public QObject {
    Q_OBJECT

public:
    // A cover is an image of at most a few megabytes.
    static constexpr qint64 MAX_DOWNLOAD_BYTES = 8LL * 1024 * 1024;
    static constexpr std::chrono::milliseconds DOWNLOAD_TIME_LIMIT{15000};

    explicit CoverFetcher(int max_side, QObject *parent = nullptr);
    ~CoverFetcher() override;

    void fetch_file(const QString &path);
    // `url` must be a valid address; local-file addresses are served too.
    void fetch_url(const QString &url);
    // Drops the fetch under way, if any; a running download is aborted.
    void cancel();

    // The file name or address of the fetch under way.
    const std::optional<QString> &pending() const { return _pending; }
    // Whether a download or a decoding is under way.
    bool is_busy() const;
    bool is_downloading() const { return _reply != nullptr; }

    void set_download_limits(qint64 max_bytes, std::chrono::milliseconds time_limit);

    // Completion of a download, from the reply's `finished`; public for the
    // player's callers that know the reply.
    void on_url_cover_loaded(QNetworkReply *reply, const QString &url);

Q_SIGNALS:
    void ready(const QString &uri, const QImage &image);
    void failed(const QString &uri);
    // The download of the newest fetch has ended, whatever its outcome; its
    // decoding may follow.
    void download_ended();

private:
    void _on_decoded(std::uint64_t request, const QImage &image);
    void _watch(QNetworkReply *reply);

    QNetworkAccessManager *_manager;
    CoverLoader *_loader;
    QNetworkReply *_reply = nullptr;
    std::optional<QString> _pending;
    std::uint64_t _request = 0;
    qint64 _max_download_bytes = MAX_DOWNLOAD_BYTES;
    std::chrono::milliseconds _download_time_limit = DOWNLOAD_TIME_LIMIT;
};
