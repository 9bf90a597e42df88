/*
 * Takes a cover from a path or web address to a decoded image: an address first passes through a
 * network reply, and both kinds then go through the CoverLoader. `_reply` marks a running
 * download, `_pending` names the fetch under way, and `_request` ties a decoding result to it.
 * Both fetch methods cancel first, so a late completion no longer matches this state and is
 * ignored.
 */
#include "player/cover_fetcher.h"

#include "player/cover_loader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <exception>

CoverFetcher::CoverFetcher(int max_side, QObject *parent)
    : QObject(parent), _manager(new QNetworkAccessManager(this)),
      _loader(new CoverLoader(max_side, this)) {
    connect(_loader, &CoverLoader::loaded, this, &CoverFetcher::_on_decoded);
}

CoverFetcher::~CoverFetcher() {
    // The reply belongs to the manager; its completion must not come back
    // into a half-destroyed fetcher.
    if (_reply)
        _reply->disconnect(this);
}

bool CoverFetcher::is_busy() const {
    return _reply || _loader->is_busy();
}

void CoverFetcher::set_download_limits(qint64 max_bytes, std::chrono::milliseconds time_limit) {
    _max_download_bytes = max_bytes;
    _download_time_limit = time_limit;
}

void CoverFetcher::cancel() {
    _pending.reset();
    _loader->cancel();
    if (QNetworkReply *reply = _reply) {
        // No longer the pending one: its completion only cleans up.
        _reply = nullptr;
        // abort() emits `finished` before it returns, so on_url_cover_loaded() runs inside this
        // call; were `_reply` still set, a cancelled fetch would emit download_ended() and
        // failed().
        reply->abort();
    }
}

void CoverFetcher::fetch_file(const QString &path) {
    cancel();
    _pending = path;
    // The loader answers through a queued call, so `_request` is stored before _on_decoded()
    // compares it.
    _request = _loader->load_file(path);
}

void CoverFetcher::fetch_url(const QString &url) {
    cancel();
    _pending = url;
    QNetworkReply *reply = _manager->get(QNetworkRequest(QUrl(url)));
    _reply = reply;
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, url] { on_url_cover_loaded(reply, url); });
    _watch(reply);
}

void CoverFetcher::_watch(QNetworkReply *reply) {
    // Past either limit the download is aborted, and fails as any other.
    const qint64 max_bytes = _max_download_bytes;
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [reply, max_bytes](qint64 received, qint64 total) {
                // `total` is -1 while the size is unknown, so `received` is checked as well; with
                // the default limit of 8388608, an announced 9000000 aborts at the first report.
                if (received > max_bytes || total > max_bytes)
                    reply->abort();
            });
    // As a child of the reply, the timer dies with it and cannot fire on a deleted one.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(_download_time_limit);
}

void CoverFetcher::on_url_cover_loaded(QNetworkReply *reply, const QString &url) {
    reply->deleteLater();
    if (reply != _reply)
        return; // superseded by a newer fetch
    _reply = nullptr;
    Q_EMIT download_ended();
    try {
        if (reply->error() != QNetworkReply::NoError) {
            _pending.reset();
            Q_EMIT failed(url);
            return;
        }
        _pending = url;
        _request = _loader->load_data(reply->readAll());
    } catch (const std::exception &e) {
        std::printf("Error loading cover: %s\n", e.what());
        std::fflush(stdout);
        _pending.reset();
        Q_EMIT failed(url);
    }
}

void CoverFetcher::_on_decoded(std::uint64_t request, const QImage &image) {
    // cancel() leaves `_request` at its old number, so the empty `_pending` also has to reject a
    // result.
    if (request != _request || !_pending)
        return;
    const QString uri = *_pending;
    // Cleared before emitting, so a slot may start another fetch without losing its `_pending`.
    _pending.reset();
    if (image.isNull())
        Q_EMIT failed(uri);
    else
        Q_EMIT ready(uri, image);
}
