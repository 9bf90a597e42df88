#include "player/cover_loader.h"

#include "player/player_log.h"

#include <QBuffer>
#include <QImageReader>
#include <QMetaObject>

#if defined(Q_OS_LINUX)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

// Decoding a large cover takes a core for a good part of a second. On a busy
// machine a thread of equal standing would take turns with the GUI thread,
// which then misses frames; below it, the cover only arrives a little later.
void lower_this_thread() {
#if defined(Q_OS_LINUX)
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 15);
#endif
}

} // namespace

CoverLoader::CoverLoader(int max_side, QObject *parent)
    : QObject(parent), _max_side(max_side), _worker([this] { _run(); }) {}

CoverLoader::~CoverLoader() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _pending.reset();
    }
    _wake.notify_all();
    _worker.join();
}

std::uint64_t CoverLoader::load_file(const QString &path) {
    return _queue(Job{0, path, {}});
}

std::uint64_t CoverLoader::load_data(const QByteArray &data) {
    return _queue(Job{0, {}, data});
}

void CoverLoader::cancel() {
    ++_newest;
    _busy = false;
    std::lock_guard lock(_mutex);
    _pending.reset();
}

std::uint64_t CoverLoader::_queue(Job job) {
    job.request = ++_newest;
    _busy = true;
    {
        std::lock_guard lock(_mutex);
        _pending = std::move(job);
    }
    _wake.notify_one();
    return _newest;
}

void CoverLoader::_run() {
    lower_this_thread();
    while (true) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || _pending; });
            if (_stopping)
                return;
            job = std::move(*_pending);
            _pending.reset();
        }
        QImage image = read_image(job.path, job.data, _max_side);
        {
            // Handed over under the mutex rather than inside the queued call,
            // so the GUI thread's read is ordered after this write in a way
            // every tool can see. Only the newest result matters.
            std::lock_guard lock(_mutex);
            _done = Done{job.request, std::move(image)};
        }
        // A loader destroyed meanwhile takes the queued call with it.
        QMetaObject::invokeMethod(this, "_deliver", Qt::QueuedConnection);
    }
}

void CoverLoader::_deliver() {
    std::optional<Done> done;
    {
        std::lock_guard lock(_mutex);
        done.swap(_done);
    }
    if (!done || done->request != _newest)
        return;
    _busy = false;
    Q_EMIT loaded(done->request, done->image);
}

QImage CoverLoader::read_image(const QString &path, const QByteArray &data, int max_side) {
    QBuffer buffer;
    QImageReader reader;
    if (path.isEmpty()) {
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
    } else {
        reader.setFileName(path);
    }
    reader.setAutoTransform(true);
    // JPEG decodes straight at a fraction of its size, which is most of the
    // saving for a large cover.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > max_side || size.height() > max_side))
        reader.setScaledSize(size.scaled(max_side, max_side, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull()) {
        qCInfo(lcPlayer) << "cover not shown:" << reader.errorString();
        return {};
    }
    if (image.width() > max_side || image.height() > max_side)
        image = image.scaled(max_side, max_side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The format the raster engine paints from, so turning it into a pixmap
    // on the GUI thread is a plain copy.
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}
