// The Debian package as a user gets it: built by tools/build-deb.sh, clean for
// lintian, installed with apt, the installed program answering and pairing
// with phone-sim on the lab's hosts under Xvfb, then purged without a trace.
// It changes the machine's installed packages, so it runs as root only, and
// only where no copy of the package is installed already.

#include "lab.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

const QString PACKAGE = QStringLiteral("tavelorium-connect");
const QString INSTALLED_PROGRAM = QStringLiteral("/usr/bin/tavelorium-connect");

struct Run {
    int status = -1;
    QString output;
};

Run run(const QString &program, const QStringList &arguments, int timeout_ms = 120000,
        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(timeout_ms)) {
        process.kill();
        process.waitForFinished(5000);
        result.output = QStringLiteral("did not finish in time\n");
    }
    result.output += QString::fromUtf8(process.readAll());
    if (process.exitStatus() == QProcess::NormalExit)
        result.status = process.exitCode();
    return result;
}

// dpkg's word for the package on this machine: "ii" installed, "rc" removed
// with its configuration kept, empty when dpkg has never heard of it.
QString package_state() {
    const Run query =
        run(QStringLiteral("dpkg-query"),
            {QStringLiteral("-W"), QStringLiteral("-f=${db:Status-Abbrev}"), PACKAGE});
    return query.status == 0 ? query.output.trimmed() : QString();
}

// Package names of a control field ("a (>= 1), b | c" gives a, b, c).
QSet<QString> package_names(const QString &field) {
    QSet<QString> names;
    for (const QString &alternatives : field.split(u',')) {
        for (const QString &item : alternatives.split(u'|')) {
            const QString name = item.trimmed().section(u' ', 0, 0).section(u':', 0, 0);
            if (!name.isEmpty())
                names << name;
        }
    }
    return names;
}

} // namespace

class TestDebPackage : public QObject {
    Q_OBJECT

private:
    QString _deb;
    // The package's own paths, as dpkg-deb lists them: "/usr/bin/..." and
    // whether each is a directory.
    QMap<QString, bool> _paths;
    // Its symbolic links and their targets.
    QMap<QString, QString> _links;
    bool _installed_by_us = false;

    static QString build_root() { return qEnvironmentVariable("TAV_BINARY_ROOT"); }

    QString field(const QString &name) {
        const Run read = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), _deb, name});
        return read.status == 0 ? read.output.trimmed() : QString();
    }

private Q_SLOTS:
    void initTestCase() {
        if (geteuid() != 0)
            QSKIP("installs a package: runs as root only");
        for (const char *tool : {"apt-get", "dpkg-deb", "dpkg-query", "cpack", "lintian"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is missing (bash tools/setup.sh test installs "
                                                "what the test needs)")
                                     .arg(QString::fromLatin1(tool))));
        }
        if (!package_state().isEmpty())
            QSKIP(qPrintable(
                QStringLiteral("%1 is already known to dpkg (%2): the test installs and purges "
                               "a copy of its own only where there is none")
                    .arg(PACKAGE, package_state())));

        const QString build = QDir(build_root()).filePath(QStringLiteral("deb-package"));
        const Run built = run(QStringLiteral("bash"),
                              {lab::source_path(QStringLiteral("tools/build-deb.sh")), build},
                              3000 * 1000);
        QVERIFY2(built.status == 0, qPrintable(built.output.right(4000)));
        _deb = built.output.trimmed().section(u'\n', -1);
        QVERIFY2(_deb.endsWith(QLatin1String(".deb")) && QFileInfo(_deb).isFile(),
                 qPrintable(built.output.right(2000)));

        const Run contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), _deb});
        QCOMPARE(contents.status, 0);
        // "drwxr-xr-x root/root 0 2026-12-15 12:00 ./usr/bin/"
        // "lrwxrwxrwx root/root 0 ... ./usr/share/.../Manrope-Medium.ttf -> ../../x"
        for (const QString &line : contents.output.split(u'\n', Qt::SkipEmptyParts)) {
            const QString entry = line.section(u' ', 5, -1, QString::SectionSkipEmpty);
            QString path = entry.section(QStringLiteral(" -> "), 0, 0).mid(1);
            if (line.startsWith(u'l'))
                _links.insert(path, entry.section(QStringLiteral(" -> "), 1));
            const bool directory = path.endsWith(u'/');
            if (directory)
                path.chop(1);
            if (!path.isEmpty())
                _paths.insert(path, directory);
        }
        QVERIFY(_paths.contains(INSTALLED_PROGRAM));
    }

    void control_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("package");
        // Run as a child process, never linked.
        QTest::newRow("cava") << "Depends" << "cava";
        // The icons' plugins: the program links nothing of it, so
        // dpkg-shlibdeps cannot see it.
        QTest::newRow("Qt's SVG plugins (Debian 12)") << "Depends" << "libqt6svg6";
        QTest::newRow("Qt's SVG plugins (Debian 13)") << "Depends" << "qt6-svg-plugins";
        QTest::newRow("the font") << "Depends" << "fonts-manrope";
        QTest::newRow("a library: Qt Widgets") << "Depends" << "libqt6widgets6";
        QTest::newRow("a library: playerctl") << "Depends" << "libplayerctl2";
        QTest::newRow("Qt's own translations") << "Recommends" << "qt6-translations-l10n";
    }
    void control() {
        QFETCH(QString, field);
        QFETCH(QString, package);
        const QString value = this->field(field);
        QVERIFY2(package_names(value).contains(package), qPrintable(field + ": " + value));
    }

    void named_and_versioned() {
        QCOMPARE(field(QStringLiteral("Package")), PACKAGE);
        QCOMPARE(field(QStringLiteral("Version")), QStringLiteral(TAV_VERSION));
        QVERIFY(!field(QStringLiteral("Maintainer")).isEmpty());
    }

    void lintian_reports_no_error_or_warning() {
        const Run lint = run(QStringLiteral("lintian"),
                             {QStringLiteral("--fail-on"), QStringLiteral("error,warning"), _deb},
                             600000);
        QVERIFY2(lint.status == 0, qPrintable(lint.output));
        static const QRegularExpression tag(QStringLiteral("^[EW]: "),
                                            QRegularExpression::MultilineOption);
        QVERIFY2(!tag.match(lint.output).hasMatch(), qPrintable(lint.output));
    }

    void documents_and_the_system_font() {
        for (const char *path : {"/usr/share/doc/tavelorium-connect/copyright",
                                 "/usr/share/doc/tavelorium-connect/changelog.gz",
                                 "/usr/share/man/man1/tavelorium-connect.1.gz"})
            QVERIFY2(_paths.contains(QString::fromLatin1(path)), path);
        // One Manrope on the machine: the package's is a link to fonts-manrope's.
        QStringList fonts;
        for (auto it = _paths.cbegin(); it != _paths.cend(); ++it) {
            if (it.key().endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive))
                fonts << it.key();
        }
        const QString font =
            QStringLiteral("/usr/share/tavelorium-connect/assets/fonts/Manrope-Medium.ttf");
        QCOMPARE(fonts, QStringList{font});
        QVERIFY2(_links.contains(font), "the font is not a link");
        // Relative, as Debian wants a link within /usr.
        const QString target = _links.value(font);
        QVERIFY2(!target.startsWith(u'/'), qPrintable(target));
        const QString resolved = QDir::cleanPath(QFileInfo(font).path() + u'/' + target);
        const Run owner = run(QStringLiteral("dpkg-query"), {QStringLiteral("-S"), resolved});
        QVERIFY2(owner.status == 0 && owner.output.startsWith(QLatin1String("fonts-manrope:")),
                 qPrintable(resolved + ": " + owner.output));
    }

    void installs_with_apt() {
        // apt reads a local package only by a path it cannot take for a name.
        const Run install = run(QStringLiteral("apt-get"),
                                {QStringLiteral("install"), QStringLiteral("-y"),
                                 QStringLiteral("--no-remove"),
                                 // What the package needs must be in its Depends.
                                 QStringLiteral("--no-install-recommends"),
                                 QFileInfo(_deb).absoluteFilePath()},
                                600000);
        _installed_by_us = !package_state().isEmpty();
        QVERIFY2(install.status == 0, qPrintable(install.output));
        QCOMPARE(package_state(), QStringLiteral("ii"));
        for (auto it = _paths.cbegin(); it != _paths.cend(); ++it)
            QVERIFY2(QFileInfo(it.key()).exists() || QFileInfo(it.key()).isSymLink(),
                     qPrintable(it.key()));
    }

    void installed_program_tells_its_version() {
        const Run version = run(INSTALLED_PROGRAM, {QStringLiteral("--version")});
        QCOMPARE(version.status, 0);
        QCOMPARE(version.output, QStringLiteral("Tavelorium Connect " TAV_VERSION "\n"));
    }

    // A short start as a user's: the X display of the test's xvfb-run, the
    // link on the lab's app host, phone-sim pairing from the phone host.
    void installed_program_pairs_in_the_lab() {
        if (!lab::in_lab())
            QSKIP("needs tests/netlab");
        QTemporaryDir config;
        QProcessEnvironment env = lab::app_environment(config.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        env.remove(QStringLiteral("TAVELORIUM_SRC_DIR"));
        lab::Process phone;
        QVERIFY(lab::start_phone(phone));
        lab::Process app;
        app.start(lab::host_ns("APP"), INSTALLED_PROGRAM, {QStringLiteral("--verbose")}, env);
        QVERIFY2(!app.wait_for(QStringLiteral("tavelorium.link: status 20"), 1, 30000).isEmpty(),
                 qPrintable(app.lines().join(u'\n')));
        QVERIFY(!phone.wait_for(QStringLiteral("^PAIRED"), 1, 10000).isEmpty());
        QVERIFY2(!app.matching(QStringLiteral("^tavelorium.app: assets "
                                              "/usr/share/tavelorium-connect/assets$"))
                      .isEmpty(),
                 qPrintable(app.lines().join(u'\n')));
        // For a person to look at: the window as the installed files draw it.
        run(QStringLiteral("import"),
            {QStringLiteral("-window"), QStringLiteral("root"),
             QDir(build_root()).filePath(QStringLiteral("deb-package/installed-app.png"))});
        app.terminate();
        QVERIFY(app.wait_finished(10000));
        QCOMPARE(app.process().exitCode(), 0);
    }

    void purge_leaves_nothing() {
        QVERIFY(_installed_by_us);
        const Run remove = run(QStringLiteral("apt-get"),
                               {QStringLiteral("remove"), QStringLiteral("-y"), PACKAGE}, 600000);
        QVERIFY2(remove.status == 0, qPrintable(remove.output));
        // Removed, the administrator's ufw profile in /etc is kept until purged.
        QCOMPARE(package_state(), QStringLiteral("rc"));
        const Run purge = run(QStringLiteral("apt-get"),
                              {QStringLiteral("purge"), QStringLiteral("-y"), PACKAGE}, 600000);
        QVERIFY2(purge.status == 0, qPrintable(purge.output));
        _installed_by_us = false;
        QVERIFY2(package_state().isEmpty() || package_state() == QLatin1String("un"),
                 qPrintable(package_state()));

        for (auto it = _paths.cbegin(); it != _paths.cend(); ++it) {
            const QFileInfo left(it.key());
            if (!left.exists() && !left.isSymLink())
                continue;
            // Folders that other packages share (/usr/share/icons/...) stay.
            QVERIFY2(it.value(), qPrintable("left behind: " + it.key()));
            const Run owner = run(QStringLiteral("dpkg-query"), {QStringLiteral("-S"), it.key()});
            QVERIFY2(owner.status == 0, qPrintable("left behind: " + it.key()));
        }
        QDirIterator info(QStringLiteral("/var/lib/dpkg/info"), {PACKAGE + ".*"});
        QVERIFY2(!info.hasNext(), qPrintable(info.hasNext() ? info.next() : QString()));
    }

    void cleanupTestCase() {
        // A failure half way must not leave the package on the machine.
        if (_installed_by_us)
            run(QStringLiteral("apt-get"), {QStringLiteral("purge"), QStringLiteral("-y"), PACKAGE},
                600000);
    }
};

QTEST_GUILESS_MAIN(TestDebPackage)
#include "tst_deb_package.moc"
