#pragma once

#include "media/win/async_manager.h"
#include "media/win/media_platform.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <memory>
#include <optional>

// A scripted cover thumbnail. Its bookkeeping is touched on the runner only
// and read by the test after the waiting call has returned.
class FakeThumbnail : public Thumbnail {
public:
    explicit FakeThumbnail(QByteArray bytes = QByteArray("png!"))
        : data(std::move(bytes)), reported_size(quint64(data.size())) {}

    QByteArray data;
    std::optional<quint64> reported_size; // what the opened stream says
    quint32 most_per_read = 0xffffffffu;  // a read never delivers more than this
    bool fail_open = false;
    // When set, opening waits until it is resolved.
    std::optional<Completion<void>> hold_open;

    int opens = 0;
    QList<quint32> buffers;  // capacities of the buffers made
    QList<quint32> requests; // byte counts asked for, in order

    Task<std::shared_ptr<ThumbnailStream>> open_read() override {
        co_await AsyncManager::sleep_for(std::chrono::milliseconds(0));
        if (hold_open)
            co_await *hold_open;
        ++opens;
        if (fail_open)
            throw PlatformError("access denied");
        co_return std::make_shared<Stream>(this);
    }

private:
    class Stream : public ThumbnailStream {
    public:
        explicit Stream(FakeThumbnail *owner) : _owner(owner) {}
        std::optional<quint64> size() const override { return _owner->reported_size; }
        void create_buffer(quint32 capacity) override {
            _owner->buffers.append(capacity);
            _capacity = capacity;
        }
        Task<QByteArray> read(quint32 count) override {
            co_await AsyncManager::sleep_for(std::chrono::milliseconds(0));
            _owner->requests.append(count);
            if (count > _capacity)
                throw PlatformError("read larger than its buffer");
            const qsizetype n =
                std::min<qsizetype>({qsizetype(count), qsizetype(_owner->most_per_read),
                                     _owner->data.size() - _position});
            const QByteArray chunk = _owner->data.mid(_position, n);
            _position += chunk.size();
            co_return chunk;
        }

    private:
        FakeThumbnail *_owner;
        quint32 _capacity = 0;
        qsizetype _position = 0;
    };
};
