#include "prefs/definitions.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestDefinitions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void config_folder_follows_xdg_and_is_created() {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("deep/config"));
        qputenv("XDG_CONFIG_HOME", base.toUtf8());
        const QString folder = get_temp_dir();
        QCOMPARE(folder, QDir::cleanPath(base + QStringLiteral("/tavelorium")));
        QVERIFY(QFileInfo(folder).isDir());
    }

    void empty_xdg_means_home_config() {
        QTemporaryDir home;
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", "");
        QCOMPARE(get_temp_dir(),
                 QDir::cleanPath(home.path() + QStringLiteral("/.config/tavelorium")));
    }

    void src_dir_layouts_data() {
        QTest::addColumn<QString>("assets_at"); // relative to the temporary root, or empty
        QTest::addColumn<QString>("expected");  // relative to the temporary root
        QTest::newRow("beside the binary") << QStringLiteral("bin/assets") << QStringLiteral("bin");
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
        const QString exe = root.filePath(QStringLiteral("bin/tavelorium-connect"));
        QCOMPARE(src_dir_for_executable(exe), QDir::cleanPath(root.path() + u'/' + expected));
    }

    void src_dir_can_be_forced() {
        qputenv("TAVELORIUM_SRC_DIR", "/opt/x/../tav");
        QCOMPARE(SRC_DIR(), QStringLiteral("/opt/tav"));
        QCOMPARE(ASSETS_DIR(), QStringLiteral("/opt/tav/assets"));
        QCOMPARE(ROOT_DIR(), QStringLiteral("/opt"));
        qunsetenv("TAVELORIUM_SRC_DIR");
    }
};

QTEST_GUILESS_MAIN(TestDefinitions)
#include "tst_definitions.moc"
