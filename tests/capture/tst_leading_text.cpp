// The analyser's standard output as frames, whatever text a cava printed
// before its first frame.
#include "capture/leading_text.h"

#include <QTest>

#include <algorithm>
#include <cstring>

namespace {

// The analyser's output; like a pipe's frame reader, it is read in whole
// frames only.
class Bytes : public ByteStream {
public:
    explicit Bytes(QByteArray bytes) : _bytes(std::move(bytes)) {}
    bool read_part_of_a_frame = false;
    qsizetype read_full(char *data, qsizetype size, const std::atomic<bool> &) override {
        read_part_of_a_frame |= size % 128 != 0;
        const qsizetype n = std::min(size, _bytes.size() - _at);
        std::memcpy(data, _bytes.constData() + _at, size_t(n));
        _at += n;
        return n;
    }

private:
    QByteArray _bytes;
    qsizetype _at = 0;
};

QByteArray frames(std::initializer_list<int> levels) {
    QByteArray bytes;
    for (int level : levels)
        bytes += QByteArray(128, char(level));
    return bytes;
}

} // namespace

class TestLeadingText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frames_after_the_text_data() {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QByteArray>("frames");
        QTest::addColumn<QStringList>("lines");
        const QByteArray some = frames({0, 200, 0, 17});
        QTest::newRow("frames only") << some << some << QStringList();
        QTest::newRow("cava 0.10's first start on Windows")
            << "shader file is empty, creating default shader file\n" + some << some
            << QStringList{"shader file is empty, creating default shader file"};
        QTest::newRow("two lines, CR LF")
            << "first line of text\r\nand a second one\r\n" + some << some
            << QStringList{"first line of text", "and a second one"};
        // Printable bytes with no line feed, then silence: frames, kept whole.
        const QByteArray printable = QByteArray(128, 'A') + frames({0, 9});
        QTest::newRow("a frame of printable values") << printable << printable << QStringList();
        // A line feed after a byte no text has: frames.
        QByteArray feed = frames({0, 0});
        feed.replace(1, 9, "words  x\n");
        QTest::newRow("a line feed inside a frame") << feed << feed << QStringList();
        // Too few letters to be a sentence: frames.
        const QByteArray numbers = "12 34 56\n" + QByteArray(119, '\0') + frames({3});
        QTest::newRow("digits and spaces") << numbers << numbers << QStringList();
        QTest::newRow("text and nothing after")
            << QByteArray("no audio device found\n") << QByteArray()
            << QStringList{"no audio device found"};
    }
    void frames_after_the_text() {
        QFETCH(QByteArray, stream);
        QFETCH(QByteArray, frames);
        QFETCH(QStringList, lines);
        Bytes source(stream);
        LeadingTextStripper stripper(source);
        const std::atomic<bool> cancel{false};
        QByteArray read;
        char frame[128];
        qsizetype n = 0;
        while ((n = stripper.read_full(frame, sizeof frame, cancel)) == qsizetype(sizeof frame))
            read.append(frame, n);
        read.append(frame, n);
        QCOMPARE(read.toHex(' '), frames.toHex(' '));
        QCOMPARE(stripper.lines(), lines);
        QVERIFY(!source.read_part_of_a_frame);
    }
};

QTEST_GUILESS_MAIN(TestLeadingText)
#include "tst_leading_text.moc"
