#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

// Reads and decodes cover images on a worker thread of its own, shrunk so
// that no side exceeds `max_side`, so the GUI thread never waits on a large
// file. Only the newest request matters: a request not yet started is
// replaced by the next one, and `loaded` is emitted only for the newest
// request, never for one that was superseded or cancelled.
//
// Owned and called on the GUI thread; `loaded` arrives there. The destructor
// stops and joins the worker.
class CoverLoader : public QObject {
    Q_OBJECT

public:
    explicit CoverLoader(int max_side, QObject *parent = nullptr);
    ~CoverLoader() override;

    // Each returns the request's number, which `loaded` repeats.
    std::uint64_t load_file(const QString &path);
    std::uint64_t load_data(const QByteArray &data);
    // Drops every request made so far.
    void cancel();

    bool is_busy() const { return _busy; }

    // Reads an image from a file or from memory, shrunk to fit max_side.
    // A null image when it cannot be read or decoded. Any thread.
    static QImage read_image(const QString &path, const QByteArray &data, int max_side);

Q_SIGNALS:
    // A null image when the request failed.
    void loaded(std::uint64_t request, const QImage &image);

private:
    struct Job {
        std::uint64_t request = 0;
        QString path;
        QByteArray data;
    };

    struct Done {
        std::uint64_t request = 0;
        QImage image;
    };

    std::uint64_t _queue(Job job);
    void _run();
    Q_INVOKABLE void _deliver();

    const int _max_side;
    // GUI thread: the newest request number and whether it is still out.
    std::uint64_t _newest = 0;
    bool _busy = false;

    std::mutex _mutex;
    std::condition_variable _wake;
    std::optional<Job> _pending; // guarded by _mutex
    std::optional<Done> _done;   // guarded by _mutex
    bool _stopping = false;      // guarded by _mutex
    std::thread _worker;
};
