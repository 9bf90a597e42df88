#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

// Reads and decodes cover images on a worker thread of its own, shrunk so
// that no side exceeds `max_side`, so the GUI thread never waits on a large
// file. Only the newest request matters: a request not yet started is
// replaced by the next one, a decoding under way stops early once it is
// superseded, and `loaded` is emitted only for the newest request, never for
// one that was superseded or cancelled.
//
// Owned and called on the GUI thread; `loaded` arrives there. The destructor
// stops the worker and waits at most STOP_WAIT for it: a read held by a hung
// mount or a decoding that does not stop in time is left to end on its own
// (it touches nothing but what it shares with this object), so quitting never
// waits on a cover.
class CoverLoader : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds STOP_WAIT{250};

    explicit CoverLoader(int max_side, QObject *parent = nullptr);
    ~CoverLoader() override;

    // Each returns the request's number, which `loaded` repeats.
    std::uint64_t load_file(const QString &path);
    std::uint64_t load_data(const QByteArray &data);
    // Drops every request made so far.
    void cancel();

    bool is_busy() const { return _busy; }

    // Reads an image from a file (only a plain one, see read_cover_file) or
    // from memory, shrunk to fit max_side. A null image when it cannot be
    // read or decoded, or when `stop` says so while it is decoded. Any thread.
    static QImage read_image(const QString &path, const QByteArray &data, int max_side,
                             const std::function<bool()> &stop = {});

Q_SIGNALS:
    // A null image when the request failed.
    void loaded(std::uint64_t request, const QImage &image);

private:
    struct State;

    std::uint64_t _queue(const QString &path, const QByteArray &data);
    Q_INVOKABLE void _deliver();

    // GUI thread: the newest request number and whether it is still out.
    std::uint64_t _newest = 0;
    bool _busy = false;
    std::shared_ptr<State> _state;
    std::thread _worker;
};
