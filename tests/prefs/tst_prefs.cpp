/*
 * Runs the preferences store against a real file. A test puts prefs.ini into a known state, opens
 * a Prefs on it, then looks at the values returned, the signals sent and the bytes or file
 * attributes left behind. Where it matters that a value reached the disk, a second Prefs is opened
 * on the same path, since the first would answer from memory. The tests share one temporary
 * folder, so init() clears the path of prefs.ini before each of them; other files made there are
 * the business of the test that makes them.
 */
#include "prefs/prefs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#ifndef Q_OS_WIN
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

class TestPrefs : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;

    QString path() const { return _dir.filePath(QStringLiteral("prefs.ini")); }

    // The file is closed, and so flushed, when f goes out of scope, before the caller opens a
    // store on it. A failed QVERIFY here marks the test as failed but returns from this helper
    // only, so the caller runs on.
    void write_file(const QByteArray &contents) {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contents);
    }

    // The marker keeps a missing file apart from an empty one, which
    // first_start_creates_an_empty_file() depends on.
    QByteArray read_file() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private Q_SLOTS:
    // QtTest calls this before each test and each data row. Removing a symbolic link removes the
    // link and not its target, so the rows that link to /dev/zero or to nowhere are cleared the
    // same way as a plain file.
    void init() {
        // remove() on a folder fails; rmdir on anything else does nothing.
        QFile::remove(path());
        QDir().rmdir(path());
    }

    void first_start_creates_an_empty_file() {
        Prefs store(path());
        QVERIFY(QFile::exists(path()));
        QCOMPARE(read_file(), QByteArray());
        // Nothing is stored, so the port comes from the built-in default; the new file stays empty
        // because defaults are not written into it.
        QCOMPARE(store.get_int(PrefsKey::SOCKET_PORT), TAV_LINK_PORT);
    }

    void get_bool_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("fallback"); // -1: none
        QTest::addColumn<bool>("expected");
        // Keys travel through the int column and are cast back to PrefsKey in the test.
        const int show_tray = int(PrefsKey::SHOW_TRAY), show_player = int(PrefsKey::SHOW_PLAYER);
        QTest::newRow("nothing stored, default off") << QByteArray() << show_tray << -1 << false;
        QTest::newRow("nothing stored, default on") << QByteArray() << show_player << -1 << true;
        QTest::newRow("fallback beats default") << QByteArray() << show_player << 0 << false;
        // The fallback is on while the file says 0, so a false result shows that the stored value
        // was used.
        QTest::newRow("only 0 is false")
            << QByteArray("[TAVELORIUM]\nshow_tray = 0\n") << show_tray << 1 << false;
        // show_tray is off by default, as the first row shows, so true can come from nowhere but
        // the stored text. The same holds for the next two rows.
        QTest::newRow("'false' is true")
            << QByteArray("[TAVELORIUM]\nshow_tray = false\n") << show_tray << -1 << true;
        QTest::newRow("'no' is true")
            << QByteArray("[TAVELORIUM]\nshow_tray = no\n") << show_tray << -1 << true;
        QTest::newRow("empty is true")
            << QByteArray("[TAVELORIUM]\nshow_tray =\n") << show_tray << -1 << true;
        QTest::newRow("stored beats fallback")
            << QByteArray("[TAVELORIUM]\nshow_player = 1\n") << show_player << 0 << true;
    }
    void get_bool() {
        QFETCH(QByteArray, file);
        QFETCH(int, key);
        QFETCH(int, fallback);
        QFETCH(bool, expected);
        write_file(file);
        Prefs store(path());
        // A fallback of 0 becomes an optional holding false, which must stay distinct from no
        // fallback: with show_player, 0 gives false while -1 gives the default, true.
        const auto fb = fallback < 0 ? std::nullopt : std::optional<bool>(fallback != 0);
        QCOMPARE(store.get_bool(PrefsKey(key), fb), expected);
    }

    void get_int_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("fallback"); // -1: none
        QTest::addColumn<int>("expected");
        const int port = int(PrefsKey::SOCKET_PORT), mode = int(PrefsKey::SOURCES_MODE);
        QTest::newRow("stored port")
            << QByteArray("[TAVELORIUM]\nsocket_port = 5000\n") << port << -1 << 5000;
        // A fraction is not cut down to 50; text that isn't a whole number counts as no number at
        // all.
        QTest::newRow("fraction falls back to default")
            << QByteArray("[TAVELORIUM]\nsocket_port = 50.5\n") << port << -1 << TAV_LINK_PORT;
        QTest::newRow("text falls back to default")
            << QByteArray("[TAVELORIUM]\nsocket_port = abc\n") << port << -1 << TAV_LINK_PORT;
        QTest::newRow("mode with fallback") << QByteArray() << mode << 1 << 1;
        QTest::newRow("no default, no fallback") << QByteArray() << mode << -1 << 0;
        // One row for several rules: a colon separates as well as an equals sign, blanks around
        // name and value are dropped, and the minus sign is kept, giving -12.
        QTest::newRow("signed with blanks") << QByteArray("[TAVELORIUM]\nmain_width :  -12 \n")
                                            << int(PrefsKey::MAIN_WIDTH) << -1 << -12;
    }
    void get_int() {
        QFETCH(QByteArray, file);
        QFETCH(int, key);
        QFETCH(int, fallback);
        QFETCH(int, expected);
        write_file(file);
        Prefs store(path());
        const auto fb = fallback < 0 ? std::nullopt : std::optional<int>(fallback);
        QCOMPARE(store.get_int(PrefsKey(key), fb), expected);
    }

    void get_and_get_raw() {
        Prefs store(path());
        // get_raw() looks at what is stored and at the caller's fallback, whereas get() goes on to
        // the built-in default. With an empty file the first gives nothing and the second the
        // default port as text.
        QCOMPARE(store.get_raw(PrefsKey::SOCKET_PORT), std::nullopt);
        QCOMPARE(store.get(PrefsKey::SOCKET_PORT), std::optional<QString>(QString::number(TAV_LINK_PORT)));
        QCOMPARE(store.get(PrefsKey::SOCKET_PORT, QStringLiteral("7")),
                 std::optional<QString>(QStringLiteral("7")));
        // This key has no default, so get() too can come back without a value.
        QCOMPARE(store.get(PrefsKey::LANG), std::nullopt);
        // A null string given as fallback is still a fallback: the result holds an empty string
        // and is not nullopt.
        QCOMPARE(store.get_raw(PrefsKey::DISALLOWED_PLAYERS, QString()),
                 std::optional<QString>(QString()));
    }

    // Key names ignore case but section names don't, so SOCKET_PORT is found in [TAVELORIUM] and
    // the 1 in [tavelorium] stays out of it. Writing normalises the file: comments go, names
    // become lower case, the colon turns into an equals sign and a blank line ends each section.
    // Sections the store doesn't use are kept, and a new key goes to the end of its own section.
    void key_case_and_sections_round_trip() {
        write_file("# a comment\n[other]\nkeep = me\n\n[TAVELORIUM]\nSOCKET_PORT = 5000\n; gone\n"
                   "Theme: dark\n[tavelorium]\nsocket_port = 1\n");
        Prefs store(path());
        QCOMPARE(store.get_int(PrefsKey::SOCKET_PORT), 5000);
        QCOMPARE(store.get(PrefsKey::THEME), std::optional<QString>(QStringLiteral("dark")));
        QVERIFY(store.set(PrefsKey::SHOW_TRAY, QStringLiteral("1")));
        QCOMPARE(read_file(),
                 QByteArray("[other]\nkeep = me\n\n"
                            "[TAVELORIUM]\nsocket_port = 5000\ntheme = dark\nshow_tray = 1\n\n"
                            "[tavelorium]\nsocket_port = 1\n\n"));
    }

    void keys_keep_order_of_first_set() {
        Prefs store(path());
        store.set(PrefsKey::SHOW_PREV_NEXT, QStringLiteral("0"));
        store.set(PrefsKey::SOCKET_PORT, QStringLiteral("5000"));
        // Setting a key again replaces its value in place, so it stays ahead of socket_port.
        store.set(PrefsKey::SHOW_PREV_NEXT, QStringLiteral("1"));
        // The name in the file is show_prev_net, which differs from the constant. It is what
        // existing files contain, so changing it would make their values unreadable.
        QCOMPARE(read_file(),
                 QByteArray("[TAVELORIUM]\nshow_prev_net = 1\nsocket_port = 5000\n\n"));
        // A second store reads back what the first wrote.
        Prefs again(path());
        QCOMPARE(again.get_int(PrefsKey::SOCKET_PORT), 5000);
        QCOMPARE(again.get_bool(PrefsKey::SHOW_PREV_NEXT), true);
    }

    void changed_on_every_set() {
        Prefs store(path());
        QSignalSpy spy(&store, &Prefs::changed);
        store.set(PrefsKey::THEME, QStringLiteral("dark"));
        // The same value again still sends the signal, so a listener can't take changed to mean
        // that the value differs.
        store.set(PrefsKey::THEME, QStringLiteral("dark"));
        QCOMPARE(spy.count(), 2);
        const auto option = spy.at(1).at(0).value<PrefsOption>();
        QCOMPARE(option.key, PrefsKey::THEME);
        QCOMPARE(option.value, QStringLiteral("dark"));
        // is_keys() asks whether the option's key is among those listed, not whether it matches
        // all of them.
        QVERIFY(option.is_keys({PrefsKey::SHOW_TRAY, PrefsKey::THEME}));
        QVERIFY(!option.is_keys({PrefsKey::SHOW_TRAY, PrefsKey::HIDE_ON_CLOSE}));
    }

    void unwritable_file_applies_for_this_run_and_says_so_once() {
        // A regular file where the folder should be: nothing can be created
        // below it, whoever runs the test (root included).
        const QString blocker = _dir.filePath(QStringLiteral("not-a-folder"));
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QString file = blocker + QStringLiteral("/prefs.ini");
        Prefs store(file);
        // Still true, although the file can't be created: it is a failed set() that turns it
        // false.
        QVERIFY(store.saved());
        QSignalSpy changed(&store, &Prefs::changed);
        QSignalSpy failed(&store, &Prefs::save_failed);
        // Has to be announced before the set() that causes it, and the test also fails if the
        // warning never comes.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("Preferences file .*prefs.ini could not be written"));
        QVERIFY(!store.set(PrefsKey::SOCKET_PORT, QStringLiteral("5000")));
        // From here on a repeat of the warning fails the test, so the second failing set() has to
        // stay quiet.
        QTest::failOnWarning(QRegularExpression("could not be written"));
        QVERIFY(!store.set(PrefsKey::SHOW_TRAY, QStringLiteral("1")));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(0).at(0).value<PrefsOption>().key, PrefsKey::SOCKET_PORT);
        QCOMPARE(changed.at(0).at(0).value<PrefsOption>().value, QStringLiteral("5000"));
        QCOMPARE(failed.count(), 1);
        QVERIFY(!failed.at(0).at(0).toString().isEmpty());
        QVERIFY(!store.saved());
        // Both values are answered from memory, as there is no file to read them from.
        QCOMPARE(store.get_int(PrefsKey::SOCKET_PORT), 5000);
        QVERIFY(store.get_bool(PrefsKey::SHOW_TRAY));

        // Once the file can be written again, every value of the run is saved.
        QVERIFY(QFile::remove(blocker));
        // The blocking file gives way to a folder of the same name, so the path the store already
        // holds becomes writable without opening it again.
        QVERIFY(QDir().mkpath(blocker));
        QVERIFY(store.set(PrefsKey::THEME, QStringLiteral("dark")));
        QVERIFY(store.saved());
        QCOMPARE(failed.count(), 1);
        // The successful set() was for the theme alone, so finding the port and the tray setting
        // here shows that each write saves the whole store.
        Prefs again(file);
        QCOMPARE(again.get_int(PrefsKey::SOCKET_PORT), 5000);
        QVERIFY(again.get_bool(PrefsKey::SHOW_TRAY));
        QCOMPARE(again.get_raw(PrefsKey::THEME), std::optional<QString>(QStringLiteral("dark")));
    }

    void full_disk_leaves_previous_file_whole() {
#ifdef Q_OS_WIN
        QSKIP("a file size limit is POSIX (setrlimit, SIGXFSZ)");
#else
        write_file("[TAVELORIUM]\nsocket_port = 5000\n");
        Prefs store(path());
        QSignalSpy spy(&store, &Prefs::changed);
        // A file size limit makes the write fail part-way, as a full disk
        // would, whatever rights the test runs with.
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // Only the soft limit is lowered, which a process may raise again without special rights.
        // With SIGXFSZ ignored, the write returns an error instead of the signal ending the test.
        rlimit small = saved;
        // The 32 bytes already in the file fit within 48, but the new text with its 200-character
        // value does not.
        small.rlim_cur = 48;
        ::setrlimit(RLIMIT_FSIZE, &small);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be written"));
        // Kept in a variable so that the limit is lifted before any check: a failing QVERIFY would
        // return with the limit still in force for the tests that follow.
        const bool wrote = store.set(PrefsKey::DISALLOWED_PLAYERS, QString(200, u'x'));
        ::setrlimit(RLIMIT_FSIZE, &saved);
        QVERIFY(!wrote);
        QVERIFY(!store.saved());
        // Applied for this run all the same.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(read_file(), QByteArray("[TAVELORIUM]\nsocket_port = 5000\n"));
#endif
    }

    void line_breaks_in_values_cannot_forge_keys() {
        Prefs store(path());
        // Written as it stands, the value would add a line reading socket_port = 1, and the next
        // start would take 1 as the port. The break is stored as a blank instead.
        store.set(PrefsKey::DISALLOWED_PLAYERS, QStringLiteral("vlc\nsocket_port = 1"));
        Prefs again(path());
        QCOMPARE(again.get_int(PrefsKey::SOCKET_PORT), TAV_LINK_PORT);
        QCOMPARE(again.get_raw(PrefsKey::DISALLOWED_PLAYERS),
                 std::optional<QString>(QStringLiteral("vlc socket_port = 1")));
    }

    void odd_file_is_left_alone_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to /dev/zero") << "zero";
        // Opening a pipe for reading normally waits until someone writes, so a store that simply
        // opened it would hang at start. The link to /dev/zero is the other trap, a read that
        // never ends.
        QTest::newRow("pipe") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("too large") << "large";
        QTest::newRow("link to nowhere") << "dangling";
    }
    void odd_file_is_left_alone() {
#ifdef Q_OS_WIN
        QSKIP("symbolic links, pipes and lstat are POSIX here");
#else
        QFETCH(QString, kind);
        const QByteArray name = QFile::encodeName(path());
        // A large file that is sparse, so it costs nothing to make; it holds
        // a port that must not be read.
        const QByteArray large_text = "[TAVELORIUM]\nsocket_port = 5000\n";
        if (kind == "zero") {
            QCOMPARE(::symlink("/dev/zero", name.constData()), 0);
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(path()));
        } else if (kind == "large") {
            write_file(large_text);
            // One byte past the limit; largest_file_is_read() covers the size that is just
            // allowed.
            QVERIFY(QFile::resize(path(), Prefs::MAX_FILE_SIZE + 1));
        } else {
            QCOMPARE(::symlink(QFile::encodeName(_dir.filePath("nowhere")).constData(),
                               name.constData()),
                     0);
        }
        // lstat describes the link itself, not what it points at, so replacing the link with a
        // regular file would show up, and a link to nowhere can be examined too.
        struct stat before {};
        QCOMPARE(::lstat(name.constData(), &before), 0);

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("Preferences file .*prefs.ini .*defaults"));
        Prefs store(path());
        QVERIFY(store.kept_aside());
        // The large file begins with a valid port of 5000, so getting the default shows that not
        // even its start was used.
        QCOMPARE(store.get_int(PrefsKey::SOCKET_PORT), TAV_LINK_PORT);

        // Settings still take effect for this run, but the file is not
        // written over, nor anything it leads to.
        QSignalSpy spy(&store, &Prefs::changed);
        QVERIFY(!store.set(PrefsKey::SHOW_TRAY, QStringLiteral("1")));
        QCOMPARE(spy.count(), 1);
        QVERIFY(store.get_bool(PrefsKey::SHOW_TRAY));
        struct stat after {};
        QCOMPARE(::lstat(name.constData(), &after), 0);
        // A new inode would mean that another file was moved into this place; the size and time
        // checked below would give away a write to the same one.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        // Writing through the dangling link would have created its target.
        QVERIFY(!QFile::exists(_dir.filePath("nowhere")));
        if (kind == "large") {
            QFile file(path());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.read(large_text.size()), large_text);
        }
#endif
    }

    void link_to_a_regular_file_is_read() {
#ifdef Q_OS_WIN
        QSKIP("QFile::link makes a shortcut on Windows, not a link");
#else
        // Dotfile managers keep prefs.ini elsewhere and link it in.
        const QString real = _dir.filePath(QStringLiteral("real.ini"));
        QFile file(real);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[TAVELORIUM]\nsocket_port = 5000\n");
        file.close();
        QVERIFY(QFile::link(real, path()));
        Prefs store(path());
        QVERIFY(!store.kept_aside());
        QCOMPARE(store.get_int(PrefsKey::SOCKET_PORT), 5000);
        // init() clears only the path of prefs.ini, so the target has to be removed here; the link
        // left behind goes at the next init().
        QFile::remove(real);
#endif
    }

    void largest_file_is_read() {
        QByteArray data = "[TAVELORIUM]\nsocket_port = 5000\n";
        // Pads the file to exactly MAX_FILE_SIZE. The text before it ends in a line break, so the
        // padding forms one long comment line and leaves the port untouched.
        data.append(QByteArray(Prefs::MAX_FILE_SIZE - data.size(), '#'));
        write_file(data);
        Prefs store(path());
        QVERIFY(!store.kept_aside());
        QCOMPARE(store.get_int(PrefsKey::SOCKET_PORT), 5000);
    }

    // The settings are the user's alone, from the first start and after
    // every write, also where an older version left the file readable.
    void only_the_user_reads_the_settings() {
#ifdef Q_OS_WIN
        QSKIP("file modes are POSIX; a user's %APPDATA% is that user's");
#else
        const auto mode = [this] {
            struct stat info {};
            return ::stat(QFile::encodeName(path()).constData(), &info) == 0 ? info.st_mode & 0777
                                                                             : 01000u;
        };
        {
            // No set() here: the mode has to be right on the file that the constructor creates.
            Prefs store(path());
            QCOMPARE(mode(), 0600u);
        }
        QVERIFY(::chmod(QFile::encodeName(path()).constData(), 0644) == 0);
        Prefs store(path());
        // The file was readable by others when the store opened, and must be 0600 once the value
        // is written.
        QVERIFY(store.set(PrefsKey::LANG, QStringLiteral("de")));
        QCOMPARE(mode(), 0600u);
#endif
    }

    // A write cut short leaves its file beside the store; an old one goes
    // at the next start, a young one (another instance writing) and other
    // names stay.
    void stray_writes_are_removed_at_start() {
        const QString old_write = path() + QStringLiteral(".Ab12Cd");
        const QString young_write = path() + QStringLiteral(".Zy98Xw");
        const QString backup = path() + QStringLiteral(".backup");
        for (const QString &name : {old_write, young_write, backup}) {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("lang=xx\n");
        }
        // setFileTime() works on an open file only, hence the second opening. The file is put back
        // an hour, while the other two keep the time they were just given.
        QFile old(old_write);
        QVERIFY(old.open(QIODevice::ReadWrite));
        QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                QFileDevice::FileModificationTime));
        old.close();
        // The sweep is part of the constructor, so no value needs to be set for it to happen.
        Prefs store(path());
        QVERIFY(!QFile::exists(old_write));
        QVERIFY(QFile::exists(young_write));
        QVERIFY(QFile::exists(backup));
        QFile::remove(young_write);
        QFile::remove(backup);
    }

    void non_ascii_values_survive() {
        Prefs store(path());
        // Covers accented Latin, Japanese and an emoji, which takes two UTF-16 units in a QString.
        // The commas must come back as part of the value as well.
        const QString names = QStringLiteral("Ström,音楽,😀");
        store.set(PrefsKey::DISALLOWED_PLAYERS, names);
        Prefs again(path());
        QCOMPARE(again.get_raw(PrefsKey::DISALLOWED_PLAYERS), std::optional<QString>(names));
    }
};

QTEST_GUILESS_MAIN(TestPrefs)
#include "tst_prefs.moc"
