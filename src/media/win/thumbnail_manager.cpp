/*
 * Finds or makes the cover file of a track. The lookup derives a file name from the track's texts
 * and returns at once when that file exists; otherwise the thumbnail is read on the runner while
 * the caller waits up to _bound. The reading is a static coroutine with its own copies of the
 * properties and the path, so it needs nothing from the manager. A failed or late reading ends in
 * a warning and an absent result.
 */
#include "media/win/thumbnail_manager.h"

#include "media/core/media_log.h"
#include "prefs/definitions.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <exception>

namespace {

QString or_unknown(const QString &text) {
    return text.isEmpty() ? QStringLiteral("unknown") : text;
}

void write_file(const QString &path, const QByteArray &bytes) {
    // Written aside and renamed into place: a cache file is trusted forever,
    // so a half-written one must never appear under the track's name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(file.errorString().toStdString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(file.errorString().toStdString());
}

} // namespace

ThumbnailManager::ThumbnailManager(AsyncManager async_manager, const QString &cache_folder,
                                   std::chrono::milliseconds bound)
    : _async_manager(async_manager), _bound(bound) {
    _cache_folder = QDir::isAbsolutePath(cache_folder)
                        ? QDir::cleanPath(cache_folder)
                        : QDir(get_temp_dir()).filePath(cache_folder);
    QDir().mkpath(_cache_folder);
}

QString ThumbnailManager::safe_text(const QString &text) {
    QString kept;
    kept.reserve(text.size());
    // Walks whole code points: a letter stored as a surrogate pair would fail the test if its
    // halves were looked at one by one.
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isLetter(c) || QChar::isNumber(c) || c == U' ' || c == U'-' || c == U'_' ||
            c == U'.')
            kept.append(QString::fromUcs4(&c, 1));
    }
    while (kept.endsWith(u' '))
        kept.chop(1);
    return kept;
}

QString ThumbnailManager::_generate_filename(const MediaProperties &properties) const {
    const QString title = or_unknown(properties.title);
    const QString artist = or_unknown(properties.artist);
    const QString album = or_unknown(properties.album_title);
    // Hashes the unfiltered texts, so titles that differ just in characters safe_text drops still
    // get different digests. Artist "AC/DC" and title "Back in Black" give "ACDC_Back_in_Black_",
    // eight hex digits and ".png".
    const QByteArray digest =
        QCryptographicHash::hash(QString(title + artist + album).toUtf8(), QCryptographicHash::Md5)
            .toHex()
            .left(8);
    QString name = safe_text(artist) + u'_' + safe_text(title) + u'_' +
                   QString::fromLatin1(digest) + QStringLiteral(".png");
    return name.replace(u' ', u'_');
}

std::optional<QString> ThumbnailManager::get_thumbnail_cached(const MediaProperties &properties) {
    const QString path = QDir(_cache_folder).filePath(_generate_filename(properties));
    if (QFileInfo::exists(path))
        return path;
    return save_thumbnail(properties, path);
}

std::optional<QString> ThumbnailManager::save_thumbnail(const MediaProperties &properties,
                                                        const std::optional<QString> &path) {
    const QString target =
        path.value_or(QDir(_cache_folder).filePath(_generate_filename(properties)));
    try {
        // After a timeout the reading may still finish and write the file, which a later lookup
        // then finds.
        return _async_manager.call_async(_read_thumbnail(properties, target), _bound);
    } catch (const AsyncTimeout &e) {
        qCWarning(lcMedia).noquote() << "Thumbnail not cached:" << target << "-" << e.what();
        return std::nullopt;
    }
}

Task<std::optional<QString>> ThumbnailManager::_read_thumbnail(MediaProperties properties,
                                                               QString path) {
    QString failure;
    try {
        if (!properties.thumbnail)
            co_return std::nullopt;
        const std::shared_ptr<ThumbnailStream> stream = co_await properties.thumbnail->open_read();
        // Without a reported size the loop aims for READ_SIZE bytes, and a smaller stream ends it
        // through a short or empty read.
        const quint64 expected = stream->size().value_or(READ_SIZE);
        if (expected == 0)
            co_return std::nullopt;
        const auto read_size = quint32(std::min<quint64>(READ_SIZE, expected));
        stream->create_buffer(read_size);

        QByteArray collected;
        // A reported size of 2,500,000 is asked for as 1,048,576, again 1,048,576 and then 402,848
        // bytes.
        while (quint64(collected.size()) < expected) {
            const auto asked =
                quint32(std::min<quint64>(read_size, expected - quint64(collected.size())));
            const QByteArray delivered = co_await stream->read(asked);
            if (delivered.isEmpty())
                break;
            collected.append(delivered);
            if (quint64(delivered.size()) < asked)
                break;
        }
        // An empty file would count as cached from then on, so nothing is written.
        if (collected.isEmpty())
            co_return std::nullopt;

        write_file(path, collected);
        co_return path;
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown failure");
    }
    qCWarning(lcMedia).noquote() << "Thumbnail not cached:" << path << "-" << failure;
    co_return std::nullopt;
}
