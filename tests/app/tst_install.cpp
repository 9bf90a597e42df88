// `cmake --install` into a temporary prefix gives a layout a Linux desktop
// finds, and the installed program finds its assets there.

#include "shell_support.h"

#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestInstall : public QObject {
    Q_OBJECT

private:
    QTemporaryDir _prefix;
    QString _desktop_id = QStringLiteral(TAV_DESKTOP_ID_VALUE);

    QString installed(const QString &relative) const {
        return QDir(_prefix.path()).filePath(relative);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(_prefix.isValid());
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(TAV_CMAKE_COMMAND),
                      {QStringLiteral("--install"), shell::binary_root(),
                       QStringLiteral("--prefix"), _prefix.path()});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitCode() == 0, install.readAll().constData());
    }

    void files_data() {
        QTest::addColumn<QString>("path");
        for (const char *path :
             {"bin/tavelorium-connect", "share/tavelorium-connect/assets/fonts/Manrope-Medium.ttf",
              "share/tavelorium-connect/assets/icons/logo_64.png",
              "share/tavelorium-connect/assets/icons/logo_440.png",
              "share/tavelorium-connect/assets/icons/logo_transparent.png",
              "share/tavelorium-connect/assets/icons/cover.png",
              "share/tavelorium-connect/assets/styles/global.qss",
              "share/tavelorium-connect/assets/styles/dark-theme.qss",
              "share/tavelorium-connect/assets/styles/light-theme.qss",
              "share/tavelorium-connect/assets/license.html",
              "share/tavelorium-connect/assets/langs/de.qm",
              "share/tavelorium-connect/assets/langs/pt_BR.qm"})
            QTest::newRow(path) << QString::fromLatin1(path);
        for (const char *pixels : {"16", "32", "48", "64", "128", "256", "512"}) {
            const QString size = QString::fromLatin1(pixels);
            const QString path =
                "share/icons/hicolor/" + size + "x" + size + "/apps/" + _desktop_id + ".png";
            QTest::newRow(qPrintable(path)) << path;
        }
        QTest::newRow("scalable icon")
            << "share/icons/hicolor/scalable/apps/" + _desktop_id + ".svg";
        QTest::newRow("desktop file") << "share/applications/" + _desktop_id + ".desktop";
        QTest::newRow("metainfo") << "share/metainfo/" + _desktop_id + ".metainfo.xml";
    }

    void files() {
        QFETCH(QString, path);
        QVERIFY2(QFileInfo(installed(path)).isFile(), qPrintable(path));
    }

    void nothing_but_assets_in_the_assets_folder() {
        const QStringList entries =
            QDir(installed(QStringLiteral("share/tavelorium-connect/assets")))
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        QCOMPARE(entries, QStringList({"fonts", "icons", "langs", "license.html", "styles"}));
    }

    void desktop_file_names_what_was_installed() {
        QSettings desktop(installed("share/applications/" + _desktop_id + ".desktop"),
                          QSettings::IniFormat);
        desktop.beginGroup(QStringLiteral("Desktop Entry"));
        QCOMPARE(desktop.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
        QCOMPARE(desktop.value(QStringLiteral("Exec")).toString(),
                 QStringLiteral("tavelorium-connect"));
        QCOMPARE(desktop.value(QStringLiteral("Icon")).toString(), _desktop_id);
        QVERIFY(!desktop.value(QStringLiteral("Name")).toString().isEmpty());
    }

    void metainfo_is_valid() {
        const QString appstream = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
        if (appstream.isEmpty())
            QSKIP("appstreamcli is not installed");
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(appstream, {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                   QStringLiteral("--pedantic"),
                                   installed("share/metainfo/" + _desktop_id + ".metainfo.xml")});
        QVERIFY(validate.waitForFinished(60000));
        QVERIFY2(validate.exitCode() == 0, validate.readAll().constData());
    }

    void installed_program_finds_its_assets() {
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("TAVELORIUM_SRC_DIR"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tavelorium.app.info=true"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(installed(QStringLiteral("bin/tavelorium-connect")), {});
        QVERIFY(program.waitForStarted(5000));
        QByteArray log;
        const QByteArray expected =
            "assets " +
            QFile::encodeName(installed(QStringLiteral("share/tavelorium-connect/assets")));
        QTRY_VERIFY2_WITH_TIMEOUT((log += program.readAll()).contains(expected), log.constData(),
                                  15000);
        program.terminate();
        QVERIFY(program.waitForFinished(5000));
        QCOMPARE(program.exitCode(), 0);
        log += program.readAll();
        QVERIFY2(!log.contains("style sheets missing"), log.constData());
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
