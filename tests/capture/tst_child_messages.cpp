// What an analyser said before it ended, as the window and the log show it:
// its last words on one line, without the terminal escapes it prints.
#include "capture/child_messages.h"

#include <QtTest>

#include <thread>

class TestChildMessages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void last_words_data();
    void last_words();
    void only_the_tail_is_read();
    void read_on_a_thread_of_its_own();
};

void TestChildMessages::last_words_data() {
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("said");
    QTest::newRow("nothing") << QByteArray() << QString();
    QTest::newRow("lines become one") << QByteArray("no sound\r\nhere\n") << "no sound here";
    QTest::newRow("window title, ended by BEL")
        << QByteArray("\x1b]0;cava\x07" "failed") << "failed";
    QTest::newRow("window title, ended by ESC \\")
        << QByteArray("\x1b]0;cava\x1b\\" "failed") << "failed";
    QTest::newRow("colours and cursor moves")
        << QByteArray("\x1b[1;31mred\x1b[0m \x1b[?25lgone") << "red gone";
    // An escape that is not one of those is not a reason to lose text.
    QTest::newRow("a stray escape stays, as a space")
        << QByteArray("a\x1b" "b") << "a b";
    QTest::newRow("an unfinished title is kept as text")
        << QByteArray("\x1b]0;cava") << "]0;cava";
    // Written in the system's own encoding (on Windows the ANSI code page).
    QTest::newRow("beyond ASCII")
        << QStringLiteral("Gerät nicht gefunden").toLocal8Bit() << "Gerät nicht gefunden";
}

void TestChildMessages::last_words() {
    QFETCH(QByteArray, written);
    QTemporaryDir dir;
    ChildMessages messages(dir.path(), QStringLiteral("cava-XXXXXX.err"));
    QFile file(messages.path());
    QVERIFY(file.open(QIODevice::Append));
    QCOMPARE(file.write(written), written.size());
    file.close();
    QTEST(messages.last_words(), "said");
}

void TestChildMessages::only_the_tail_is_read() {
    QTemporaryDir dir;
    ChildMessages messages(dir.path(), QStringLiteral("cava-XXXXXX.err"));
    QFile file(messages.path());
    QVERIFY(file.open(QIODevice::Append));
    file.write(QByteArray(5000, 'x') + "\nthe reason");
    file.close();
    const QString said = messages.last_words();
    QVERIFY(said.endsWith(QLatin1String(" the reason")));
    QVERIFY(said.size() <= 400);
}

// The capture reads them on its reader thread, a std::thread, which must be
// able to end afterwards.
void TestChildMessages::read_on_a_thread_of_its_own() {
    QTemporaryDir dir;
    ChildMessages messages(dir.path(), QStringLiteral("cava-XXXXXX.err"));
    QFile file(messages.path());
    QVERIFY(file.open(QIODevice::Append));
    file.write("\x1b]0;cava\x07" "cava: no playback device found");
    file.close();
    QString said;
    std::thread reader([&] { said = messages.last_words(); });
    reader.join();
    QCOMPARE(said, QStringLiteral("cava: no playback device found"));
}

QTEST_GUILESS_MAIN(TestChildMessages)
#include "tst_child_messages.moc"
