#include "player/cover_loader.h"

#include "link/cover_image.h"
#include "player/player_log.h"

#include <QBuffer>
#include <QImageReader>
#include <QMetaObject>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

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

// The decoders read their input a few kilobytes at a time; once told to stop,
// the input ends there and the decoding gives up soon after.
class StoppableBuffer : public QBuffer {
public:
    explicit StoppableBuffer(const std::function<bool()> &stop) : _stop(stop) {}

protected:
    qint64 readData(char *data, qint64 size) override {
        if (_stop && _stop())
            return -1;
        return QBuffer::readData(data, size);
    }

private:
    const std::function<bool()> &_stop;
};

} // namespace

// What the worker shares with the loader; it outlives a loader whose worker
// was left behind.
struct CoverLoader::State {
    struct Job {
        std::uint64_t request = 0;
        QString path;
        QByteArray data;
    };
    struct Done {
        std::uint64_t request = 0;
        QImage image;
    };

    explicit State(int side) : max_side(side) {}

    const int max_side;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable ended;
    std::optional<Job> pending; // guarded by mutex
    std::optional<Done> done;   // guarded by mutex
    // Null once the loader is gone; guarded by mutex, so the loader cannot go
    // while a result is being handed to it.
    CoverLoader *owner = nullptr;
    bool finished = false; // guarded by mutex: the worker has returned
    // Read by a decoding under way to learn that it is no longer wanted.
    std::atomic<std::uint64_t> newest{0};
    std::atomic<bool> stopping{false};

    void run();
};

void CoverLoader::State::run() {
    lower_this_thread();
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return !owner || pending; });
            if (!owner)
                break;
            job = std::move(*pending);
            pending.reset();
        }
        const std::function<bool()> superseded = [this, request = job.request] {
            return stopping.load() || newest.load() != request;
        };
        QImage image = read_image(job.path, job.data, max_side, superseded);
        std::lock_guard lock(mutex);
        if (!owner)
            break;
        // Handed over under the mutex rather than inside the queued call, so
        // the GUI thread's read is ordered after this write in a way every
        // tool can see. Only the newest result matters.
        done = Done{job.request, std::move(image)};
        // A loader destroyed meanwhile takes the queued call with it.
        QMetaObject::invokeMethod(owner, "_deliver", Qt::QueuedConnection);
    }
    {
        std::lock_guard lock(mutex);
        finished = true;
    }
    ended.notify_all();
}

CoverLoader::CoverLoader(int max_side, QObject *parent)
    : QObject(parent), _state(std::make_shared<State>(max_side)) {
    _state->owner = this;
    _worker = std::thread([state = _state] { state->run(); });
}

CoverLoader::~CoverLoader() {
    bool ended = false;
    {
        std::unique_lock lock(_state->mutex);
        _state->owner = nullptr;
        _state->pending.reset();
        _state->stopping = true;
        _state->wake.notify_all();
        ended = _state->ended.wait_for(lock, STOP_WAIT, [this] { return _state->finished; });
    }
    if (ended)
        _worker.join();
    else
        _worker.detach();
}

std::uint64_t CoverLoader::load_file(const QString &path) {
    return _queue(path, {});
}

std::uint64_t CoverLoader::load_data(const QByteArray &data) {
    return _queue({}, data);
}

void CoverLoader::cancel() {
    _state->newest = ++_newest;
    _busy = false;
    std::lock_guard lock(_state->mutex);
    _state->pending.reset();
}

std::uint64_t CoverLoader::_queue(const QString &path, const QByteArray &data) {
    _state->newest = ++_newest;
    _busy = true;
    {
        std::lock_guard lock(_state->mutex);
        _state->pending = State::Job{_newest, path, data};
    }
    _state->wake.notify_one();
    return _newest;
}

void CoverLoader::_deliver() {
    std::optional<State::Done> done;
    {
        std::lock_guard lock(_state->mutex);
        done.swap(_state->done);
    }
    if (!done || done->request != _newest)
        return;
    _busy = false;
    Q_EMIT loaded(done->request, done->image);
}

QImage CoverLoader::read_image(const QString &path, const QByteArray &data, int max_side,
                               const std::function<bool()> &stop) {
    // What is shown as a cover is what the phone would be sent as one: a
    // cover image (link/cover_image.h), from a file or a download alike.
    QByteArray bytes = data;
    if (!path.isEmpty()) {
        std::optional<QByteArray> file = read_cover_image(path);
        if (!file)
            return {};
        bytes = std::move(*file);
    } else if (!is_cover_image(bytes)) {
        return {};
    }
    StoppableBuffer buffer(stop);
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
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
    if (stop && stop())
        return {};
    if (image.width() > max_side || image.height() > max_side)
        image = image.scaled(max_side, max_side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The format the raster engine paints from, so turning it into a pixmap
    // on the GUI thread is a plain copy.
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}
