// Longest GUI-thread stall of a shown player while now-playing records
// arrive ten a second: records whose covers are large JPEG files, beside the
// same stream with no covers. Then a storm: fifty records a second with
// 12,000-character titles and artists, sent from another thread as the media
// controller sends them, each fitted for the phone and handed to the player
// as the application does. A precise 1 ms timer ticks on the GUI thread; a
// stall is how much later than due a tick comes.

#include "link/fit_record.h"
#include "link/socket_manager.h"
#include "media/core/base_audio_controller.h"
#include "player/audio_player.h"
#include "player/cover_loader.h"
#include "prefs/prefs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// A new cover every this many records: a track change every half second,
// with the records in between repeating it, as players do on seeks and
// play-state changes.
constexpr int RECORDS_PER_COVER = 5;

struct Figures {
    double longest_ms = 0;
    double p99_ms = 0;
    int records = 0;
    int covers_shown = 0;
    double slowest_cover_ms = 0; // from the record naming a new cover to it on screen
};

// Noise compresses badly, so the file is as large as a camera picture.
QString make_cover(const QString &path, int side, quint32 seed) {
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    image.save(path, "JPEG", 100);
    return path;
}

// How late a precise 1 ms timer on the GUI thread fires, while it runs.
class StallProbe {
public:
    StallProbe() {
        _clock.start();
        _last = _clock.nsecsElapsed();
        _tick.setTimerType(Qt::PreciseTimer);
        _tick.setInterval(1);
        QObject::connect(&_tick, &QTimer::timeout, [this] {
            const qint64 now = _clock.nsecsElapsed();
            _late.push_back(std::max(0.0, (now - _last) / 1e6 - 1.0));
            _last = now;
        });
        _tick.start();
    }

    void result(Figures &figures) {
        _tick.stop();
        std::sort(_late.begin(), _late.end());
        if (!_late.empty()) {
            figures.longest_ms = _late.back();
            figures.p99_ms = _late[std::min(_late.size() - 1, size_t(_late.size() * 0.99))];
        }
    }

private:
    QElapsedTimer _clock;
    qint64 _last = 0;
    QTimer _tick;
    std::vector<double> _late;
};

// What the application does on the GUI thread with each record: fit it for
// the phone's datagram, then hand it to the window.
void deliver(AudioPlayer &player, const AudioMeta &meta, bool posted) {
    const QStringList texts{meta.song.value_or(QString()), meta.artist.value_or(QString())};
    const std::optional<QByteArray> payload =
        fit_record(texts, SocketManager::MAX_DATAGRAM_SIZE - 2, [&meta](const QStringList &cut) {
            AudioMeta fitted = meta;
            fitted.song = cut[0];
            fitted.artist = cut[1];
            return fitted.to_bytes();
        });
    if (!payload)
        std::abort();
    if (posted)
        player.post_meta(meta);
    else
        player.set_meta(meta);
}

// Fifty records a second from a thread of their own for `seconds`; with
// `posted` false each record is shown as it comes, without coalescing.
Figures storm(AudioPlayer &player, int seconds, bool posted) {
    Figures figures;
    QObject receiver;
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::thread sender([&] {
        auto due = std::chrono::steady_clock::now();
        while (!stop) {
            AudioMeta meta;
            const int n = sent++;
            meta.song = QStringLiteral("%1 ").arg(n, 5, 10, QChar(u'0')).leftJustified(12000, u'x');
            meta.artist = QStringLiteral("%1 ").arg(n, 5, 10, QChar(u'0')).leftJustified(12000, u'y');
            meta.playing = true;
            QMetaObject::invokeMethod(
                &receiver, [&player, meta, posted] { deliver(player, meta, posted); },
                Qt::QueuedConnection);
            due += std::chrono::milliseconds(20);
            std::this_thread::sleep_until(due);
        }
    });
    StallProbe probe;
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    stop = true;
    sender.join();
    // The backlog, if any, is part of the stall.
    QElapsedTimer drain;
    drain.start();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    probe.result(figures);
    figures.longest_ms = std::max(figures.longest_ms, drain.nsecsElapsed() / 1e6);
    figures.records = sent;
    return figures;
}

Figures run(AudioPlayer &player, const QStringList &covers, int seconds) {
    Figures figures;
    QElapsedTimer clock;
    clock.start();
    qint64 asked = clock.nsecsElapsed();
    StallProbe probe;

    QTimer records;
    records.setInterval(100);
    QObject::connect(&records, &QTimer::timeout, [&] {
        AudioMeta meta;
        meta.song = QStringLiteral("Track %1").arg(figures.records);
        meta.artist = QStringLiteral("Benchmark");
        meta.playing = true;
        if (!covers.isEmpty()) {
            meta.cover_file = covers[(figures.records / RECORDS_PER_COVER) % covers.size()];
            if (figures.records % RECORDS_PER_COVER == 0)
                asked = clock.nsecsElapsed();
        }
        player.set_meta(meta);
        ++figures.records;
    });
    const QMetaObject::Connection shown = QObject::connect(&player, &AudioPlayer::cover_shown, [&] {
        ++figures.covers_shown;
        figures.slowest_cover_ms =
            std::max(figures.slowest_cover_ms, (clock.nsecsElapsed() - asked) / 1e6);
    });

    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    records.start();
    loop.exec();
    QObject::disconnect(shown);
    probe.result(figures);
    return figures;
}

} // namespace

int main(int argc, char **argv) {
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);

    BaseAudioController controller(prefs());
    AudioPlayer player(controller);
    player.resize(400, 540);
    player.show();
    player.on_show();

    // A smaller side tells the decoding's share from the rest.
    const int side = argc > 2 ? std::max(16, atoi(argv[2])) : 4000;
    std::fprintf(stderr, "making three %d x %d covers...\n", side, side);
    QStringList covers;
    qint64 bytes = 0;
    for (quint32 i = 0; i < 3; ++i) {
        covers << make_cover(config.filePath(QStringLiteral("cover%1.jpg").arg(i)), side, i + 1);
        bytes += QFileInfo(covers.last()).size();
    }
    QElapsedTimer decode;
    decode.start();
    const bool decoded = !QImageReader(covers.first()).read().isNull();
    const double decode_ms = decoded ? decode.nsecsElapsed() / 1e6 : -1;

    // What showing one decoded cover costs the GUI thread itself: the copy
    // into a pixmap and the view's scaling to its size.
    const QImage decoded_cover = CoverLoader::read_image(
        covers.first(), {}, qRound(AudioPlayer::MAX_COVER_SIDE * player.devicePixelRatioF()));
    std::vector<double> show_ms;
    for (int i = 0; i < 9; ++i) {
        QElapsedTimer show;
        show.start();
        player.set_cover_pixmap(QPixmap::fromImage(decoded_cover));
        show_ms.push_back(show.nsecsElapsed() / 1e6);
    }
    std::sort(show_ms.begin(), show_ms.end());
    player.reset_cover();

    // What one storm record costs the GUI thread, fitted for the phone and shown.
    std::vector<double> record_ms;
    for (int i = 0; i < 21; ++i) {
        AudioMeta meta;
        meta.song = QStringLiteral("%1 ").arg(i).leftJustified(12000, u'x');
        meta.artist = QStringLiteral("%1 ").arg(i).leftJustified(12000, u'y');
        meta.playing = true;
        QElapsedTimer one;
        one.start();
        deliver(player, meta, false);
        record_ms.push_back(one.nsecsElapsed() / 1e6);
    }
    std::sort(record_ms.begin(), record_ms.end());

    // Settle: fonts, style and the first paint out of the way.
    run(player, {}, 1);
    // Alternating rounds, so a busy moment of the machine shows in one round
    // of each kind rather than in one kind only.
    std::vector<Figures> plain, large;
    for (int round = 0; round < 3; ++round) {
        plain.push_back(run(player, {}, seconds));
        large.push_back(run(player, covers, seconds));
    }
    auto median = [](std::vector<Figures> rounds, double Figures::*field) {
        std::sort(rounds.begin(), rounds.end(),
                  [field](const Figures &a, const Figures &b) { return a.*field < b.*field; });
        return rounds[rounds.size() / 2].*field;
    };

    std::printf("covers: 3 JPEG files of %d x %d, %.1f MB on average; decoding one whole "
                "on one thread takes %.0f ms\n",
                side, side, bytes / 3.0 / 1e6, decode_ms);
    std::printf("GUI thread per cover shown (%d x %d into the view), median of 9: %.1f ms\n",
                decoded_cover.width(), decoded_cover.height(), show_ms[4]);
    std::printf(
        "stream: 10 records a second, a new cover every %d records; 3 rounds of %d s each\n",
        RECORDS_PER_COVER, seconds);
    std::printf("%-13s %-7s %8s %12s %9s %8s %16s\n", "stream", "round", "records", "longest ms",
                "p99 ms", "covers", "slowest cover ms");
    for (int round = 0; round < 3; ++round) {
        const Figures &p = plain[round];
        const Figures &l = large[round];
        std::printf("%-13s %-7d %8d %12.1f %9.2f %8s %16s\n", "no cover", round + 1, p.records,
                    p.longest_ms, p.p99_ms, "-", "-");
        std::printf("%-13s %-7d %8d %12.1f %9.2f %8d %16.0f\n", "large covers", round + 1,
                    l.records, l.longest_ms, l.p99_ms, l.covers_shown, l.slowest_cover_ms);
    }
    // The storm, coalesced as the application does, and once with every
    // record shown, for comparison.
    std::vector<Figures> storms;
    for (int round = 0; round < 3; ++round)
        storms.push_back(storm(player, seconds, true));
    const Figures each = storm(player, std::min(seconds, 5), false);
    std::printf("storm: 50 records a second from another thread, 12,000-character title and "
                "artist, each fitted for the phone\n");
    for (int round = 0; round < 3; ++round)
        std::printf("%-13s %-7d %8d %12.1f %9.2f\n", "storm", round + 1, storms[size_t(round)].records,
                    storms[size_t(round)].longest_ms, storms[size_t(round)].p99_ms);
    std::printf("%-13s %-7s %8d %12.1f %9.2f\n", "storm, each shown", "-", each.records,
                each.longest_ms, each.p99_ms);
    std::printf("GUI thread per storm record (fitted for the phone and shown), median of 21: "
                "%.2f ms\n",
                record_ms[10]);
    std::printf("storm: median longest stall %.1f ms (goal under 50 ms)\n",
                median(storms, &Figures::longest_ms));

    const double plain_longest = median(plain, &Figures::longest_ms);
    const double large_longest = median(large, &Figures::longest_ms);
    std::printf("median longest stall: %.1f ms with large covers (goal under 20 ms), %.1f ms "
                "without: %.2fx (goal within 2x)\n",
                large_longest, plain_longest,
                plain_longest > 0 ? large_longest / plain_longest : 0.0);
    return 0;
}
