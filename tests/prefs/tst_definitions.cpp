/*
 * Checks which folders the program picks for its settings, runtime files and assets, by pointing
 * environment variables at a throwaway tree and comparing the path that comes back. The variables
 * belong to the whole process, so a test sets the ones it depends on before its first call, and
 * cleanup() unsets those that would mislead the next test. Functions ending in _data supply rows
 * for the test of the same name, which fetches the columns and builds the matching folders. Tests
 * for the other platform skip themselves.
 */
#include "prefs/definitions.h"
#include "prefs/platform_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

class TestDefinitions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void config_folder_follows_xdg_and_is_created() {
#ifdef Q_OS_WIN
        QSKIP("XDG_CONFIG_HOME is the Linux rule; see windows_config_folder");
#endif
        QTemporaryDir dir;
        // Neither deep nor config exists yet, so get_temp_dir() has to create the whole chain of
        // parents, not just the last folder.
        const QString base = dir.filePath(QStringLiteral("deep/config"));
        qputenv("XDG_CONFIG_HOME", base.toUtf8());
        const QString folder = get_temp_dir();
        QCOMPARE(folder, QDir::cleanPath(base + QStringLiteral("/tavelorium")));
        QVERIFY(QFileInfo(folder).isDir());
#ifndef Q_OS_WIN
        // The user's alone, and so again where an older version left it open.
        const auto mode = [&] {
            struct stat info {};
            // When stat fails the result is 01000, which lies outside the 0777 mask, so a missing
            // folder can't pass for one with some real mode.
            return ::stat(QFile::encodeName(folder).constData(), &info) == 0 ? info.st_mode & 0777
                                                                               : 01000u;
        };
        QCOMPARE(mode(), 0700u);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        // Called for its side effect alone: it has to reset the mode of a folder that already
        // exists, not just of one it creates.
        get_temp_dir();
        QCOMPARE(mode(), 0700u);
#endif
    }

    void empty_xdg_means_home_config() {
#ifdef Q_OS_WIN
        QSKIP("XDG_CONFIG_HOME is the Linux rule; see windows_config_folder");
#endif
        QTemporaryDir home;
        qputenv("HOME", home.path().toUtf8());
        // Set but empty is not the same as unset for getenv, yet the XDG rule treats both alike.
        // Taken literally, the empty value would give /tavelorium at the root of the file system.
        qputenv("XDG_CONFIG_HOME", "");
        QCOMPARE(get_temp_dir(),
                 QDir::cleanPath(home.path() + QStringLiteral("/.config/tavelorium")));
    }

    // The runtime folder holds the single-instance socket and the spectrum's
    // pipe: a folder another account made in its place must never be used.
    void runtime_folder_data() {
        QTest::addColumn<QString>("case_");
        QTest::newRow("its own") << "own";
        QTest::newRow("none set: a private one in the temporary folder") << "unset";
        QTest::newRow("taken by another account: the configuration folder") << "taken";
    }
    void runtime_folder() {
#ifdef Q_OS_WIN
        QSKIP("POSIX runtime folders and account ownership");
#else
        QFETCH(QString, case_);
        QTemporaryDir dir;
        const QString runtime = dir.filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(runtime));
        // This is mode 0700, which the XDG rules require of a runtime folder; mkpath() alone
        // leaves the mode to the umask.
        QVERIFY(
            QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString tmp = dir.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(tmp));
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("TMPDIR", tmp.toUtf8());
        const QString stand_in = tmp + QStringLiteral("/runtime-") +
                                 QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
        QString expected;
        if (case_ == QLatin1String("own")) {
            qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
            expected = runtime;
        } else {
            qunsetenv("XDG_RUNTIME_DIR");
            expected = stand_in;
            if (case_ == QLatin1String("taken")) {
                if (::geteuid() != 0)
                    QSKIP("needs root to give a folder to another account");
                QVERIFY(QDir().mkpath(stand_in));
                // The name is right but the owner is now 65534, while this branch runs as user 0.
                // Refusing the folder therefore has to rest on its owner, not on whether it
                // exists.
                QCOMPARE(::chown(QFile::encodeName(stand_in).constData(), 65534, 65534), 0);
                expected = get_temp_dir();
            }
        }
        QCOMPARE(get_runtime_dir(), expected);
        // Asks again once the first call has had its chance to create the folder, so a folder that
        // is already there must pass too.
        const QFileInfo info(get_runtime_dir());
        QCOMPARE(info.ownerId(), uint(::geteuid()));
#endif
    }
    // Windows: a portable copy keeps its settings in the folder above its own
    // when it can write there; an installed copy (its uninstaller beside it),
    // or one in a folder it cannot write to (Program Files), uses APPDATA.
    // A configuration home named in the environment comes before all of it.
    void windows_config_folder_data() {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("home_named");
        QTest::addColumn<QString>("expected"); // relative to the temporary root
        QTest::newRow("portable copy") << false << true << false << QStringLiteral("apps");
        QTest::newRow("installed copy in a writable folder")
            << true << true << false << QStringLiteral("roaming/tavelorium");
        QTest::newRow("folder that takes no files")
            << false << false << false << QStringLiteral("roaming/tavelorium");
        QTest::newRow("home named, portable copy")
            << false << true << true << QStringLiteral("home/tavelorium");
        QTest::newRow("home named, installed copy")
            << true << true << true << QStringLiteral("home/tavelorium");
    }
    void windows_config_folder() {
#ifndef Q_OS_WIN
        QSKIP("the Windows rules");
#else
        QFETCH(bool, installed);
        QFETCH(bool, writable);
        QFETCH(bool, home_named);
        QFETCH(QString, expected);
        QTemporaryDir root;
        const QDir dir(root.path());
        // The root folder a read-only case points at is a file: nothing can be made in it.
        QString src = dir.filePath(QStringLiteral("apps/Tavelorium Connect"));
        if (!writable) {
            QFile blocker(dir.filePath(QStringLiteral("blocked")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            src = dir.filePath(QStringLiteral("blocked/Tavelorium Connect"));
        } else {
            QVERIFY(dir.mkpath(src));
        }
        // The rows never combine installed with not writable: src doesn't exist in that case, and
        // the uninstaller could not be created in it.
        if (installed) {
            QFile uninstaller(QDir(src).filePath(QStringLiteral("Uninstall.exe")));
            QVERIFY(uninstaller.open(QIODevice::WriteOnly));
        }
        // Makes the test binary act as a copy living in src. For the portable row that is
        // apps/Tavelorium Connect, so the settings belong in apps itself, with no tavelorium
        // folder below it.
        qputenv("TAVELORIUM_SRC_DIR", QFile::encodeName(src));
        qputenv("APPDATA", QFile::encodeName(
                               QDir::toNativeSeparators(dir.filePath(QStringLiteral("roaming")))));
        if (home_named)
            qputenv(platform_paths::CONFIG_HOME_VARIABLE,
                    QFile::encodeName(QDir::toNativeSeparators(dir.filePath(QStringLiteral("home")))));
        else
            qunsetenv(platform_paths::CONFIG_HOME_VARIABLE);

        const QString folder = get_temp_dir();
        QCOMPARE(folder, QDir::cleanPath(dir.filePath(expected)));
        QVERIFY(QFileInfo(folder).isDir());
        // The probe that found the portable folder writable leaves nothing there.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("apps")))
                     .entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList());
#endif
    }

    // QtTest runs this after each test and data row, also after a failed check has left the test
    // early. A TMPDIR left set would name a deleted folder, and the next QTemporaryDir would be
    // made below it.
    void cleanup() {
        qunsetenv("XDG_RUNTIME_DIR");
        qunsetenv("TMPDIR");
        qunsetenv("TAVELORIUM_SRC_DIR");
#ifdef Q_OS_WIN
        qunsetenv(platform_paths::CONFIG_HOME_VARIABLE);
#endif
    }

    void src_dir_layouts_data() {
        QTest::addColumn<QString>("assets_at"); // relative to the temporary root, or empty
        QTest::addColumn<QString>("expected");  // relative to the temporary root
        QTest::newRow("beside the binary") << QStringLiteral("bin/assets") << QStringLiteral("bin");
        // The assets lie one level above bin, so the answer is the root itself, written as an
        // empty relative path.
        QTest::newRow("build tree") << QStringLiteral("assets") << QString();
        QTest::newRow("installed") << QStringLiteral("share/tavelorium-connect/assets")
                                   << QStringLiteral("share/tavelorium-connect");
        QTest::newRow("nothing found") << QString() << QStringLiteral("bin");
    }
    void src_dir_layouts() {
        QFETCH(QString, assets_at);
        QFETCH(QString, expected);
        QTemporaryDir root;
        QDir(root.path()).mkpath(QStringLiteral("bin"));
        if (!assets_at.isEmpty())
            QDir(root.path()).mkpath(assets_at);
        // The executable is never created, so the lookup has to work from its path and the folders
        // around it.
        const QString exe = root.filePath(QStringLiteral("bin/tavelorium-connect"));
        // cleanPath() also drops the trailing slash that an empty expected leaves behind.
        QCOMPARE(src_dir_for_executable(exe), QDir::cleanPath(root.path() + u'/' + expected));
    }

    void src_dir_can_be_forced() {
        // None of these folders needs to exist: the .. is resolved in the text, /opt/x/../tav
        // becoming /opt/tav, and the asset and root folders follow from that result.
        qputenv("TAVELORIUM_SRC_DIR", "/opt/x/../tav");
        QCOMPARE(SRC_DIR(), QStringLiteral("/opt/tav"));
        QCOMPARE(ASSETS_DIR(), QStringLiteral("/opt/tav/assets"));
        QCOMPARE(ROOT_DIR(), QStringLiteral("/opt"));
        qunsetenv("TAVELORIUM_SRC_DIR");
    }
};

QTEST_GUILESS_MAIN(TestDefinitions)
#include "tst_definitions.moc"
