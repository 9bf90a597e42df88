// The Debian package as it is built: by tools/build-deb.sh, clean for lintian,
// with the fields and files a user's system needs. Installing it, starting and
// pairing the installed program and purging it happen in Debian 12 and 13
// systems made for that (tests/package/package-in-systems), never in this
// machine's own package database.

#include "lab.h"

#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTest>


namespace {

// Builds the package once with the project's script, then checks the resulting file from outside
// through dpkg-deb, lintian and dpkg-query. The setup step leaves the package's path and its
// parsed listing in members that the later tests only read, so none of them can run without it.
// Every external command goes through one helper that returns exit status and text together, and
// the tests show that text when a check fails.
const QString PACKAGE = QStringLiteral("tavelorium-connect");
const QString INSTALLED_PROGRAM = QStringLiteral("/usr/bin/tavelorium-connect");

// A status of -1 means no normal exit was seen; output holds standard output and standard error
// interleaved.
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
    // Killing the program ends it by a signal, which Qt reports as a crash exit, so status keeps
    // its -1.
    if (!process.waitForFinished(timeout_ms)) {
        process.kill();
        process.waitForFinished(5000);
        result.output = QStringLiteral("did not finish in time\n");
    }
    // Appended rather than assigned, so the timeout notice stays ahead of whatever the program had
    // printed.
    result.output += QString::fromUtf8(process.readAll());
    if (process.exitStatus() == QProcess::NormalExit)
        result.status = process.exitCode();
    return result;
}

// Package names of a control field ("a (>= 1), b | c" gives a, b, c).
QSet<QString> package_names(const QString &field) {
    QSet<QString> names;
    for (const QString &alternatives : field.split(u',')) {
        for (const QString &item : alternatives.split(u'|')) {
            // Trimming comes first, since a leading space would make the first section empty. "
            // libfoo:any (>= 1)" becomes "libfoo:any" at the space and "libfoo" at the colon.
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
    // Set by initTestCase() from the build's output, and handed to each later dpkg-deb and lintian
    // call.
    QString _deb;
    // The package's own paths, as dpkg-deb lists them: "/usr/bin/..." and
    // whether each is a directory.
    QMap<QString, bool> _paths;
    // Its symbolic links and their targets.
    QMap<QString, QString> _links;

    static QString build_root() { return qEnvironmentVariable("TAV_BINARY_ROOT"); }

    // A failed dpkg-deb and an absent field both give an empty string, which the callers' checks
    // reject.
    QString field(const QString &name) {
        const Run read = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), _deb, name});
        return read.status == 0 ? read.output.trimmed() : QString();
    }

private Q_SLOTS:
    void initTestCase() {
        // A skip or failure in initTestCase() makes Qt Test leave out all the other tests, so they
        // need no tool checks of their own.
        for (const char *tool : {"dpkg-deb", "dpkg-query", "cpack", "lintian"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is missing (bash tools/setup.sh test installs "
                                                "what the test needs)")
                                     .arg(QString::fromLatin1(tool))));
        }

        const QString build = QDir(build_root()).filePath(QStringLiteral("deb-package"));
        // The limit is 3,000,000 ms, or 50 minutes, because this is a whole build.
        const Run built = run(QStringLiteral("bash"),
                              {lab::source_path(QStringLiteral("tools/build-deb.sh")), build},
                              3000 * 1000);
        QVERIFY2(built.status == 0, qPrintable(built.output.right(4000)));
        // The script has to print the package's path as its very last line, with nothing on
        // standard error after it. Without trimming, the final newline would make the last section
        // empty.
        _deb = built.output.trimmed().section(u'\n', -1);
        QVERIFY2(_deb.endsWith(QLatin1String(".deb")) && QFileInfo(_deb).isFile(),
                 qPrintable(built.output.right(2000)));

        const Run contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), _deb});
        QCOMPARE(contents.status, 0);
        // "drwxr-xr-x root/root 0 2026-12-15 12:00 ./usr/bin/"
        // "lrwxrwxrwx root/root 0 ... ./usr/share/.../Manrope-Medium.ttf -> ../../x"
        for (const QString &line : contents.output.split(u'\n', Qt::SkipEmptyParts)) {
            // Mode, owner, size, date and time are fields 0 to 4, so the path starts at 5. Empty
            // sections are skipped because padding spaces would shift that count.
            const QString entry = line.section(u' ', 5, -1, QString::SectionSkipEmpty);
            // Drops a link's target and the leading dot: "./usr/bin/" becomes "/usr/bin/".
            QString path = entry.section(QStringLiteral(" -> "), 0, 0).mid(1);
            if (line.startsWith(u'l'))
                _links.insert(path, entry.section(QStringLiteral(" -> "), 1));
            const bool directory = path.endsWith(u'/');
            if (directory)
                path.chop(1);
            // The root entry "./" is reduced to "/" and then to nothing, so it is not recorded.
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
        // Both releases' names are looked for in the same field; package_names() flattens
        // alternatives, so "a | b" satisfies both rows.
        QTest::newRow("Qt's SVG plugins (Debian 13)") << "Depends" << "qt6-svg-plugins";
        QTest::newRow("the font") << "Depends" << "fonts-manrope";
        QTest::newRow("a library: Qt Widgets") << "Depends" << "libqt6widgets6";
        QTest::newRow("a library: playerctl") << "Depends" << "libplayerctl2";
        QTest::newRow("Qt's own translations") << "Recommends" << "qt6-translations-l10n";
    }
    void control() {
        QFETCH(QString, field);
        QFETCH(QString, package);
        // The fetched local variable hides the method of the same name, hence this->.
        const QString value = this->field(field);
        QVERIFY2(package_names(value).contains(package), qPrintable(field + ": " + value));
    }

    void named_and_versioned() {
        QCOMPARE(field(QStringLiteral("Package")), PACKAGE);
        // Compared whole, so a revision suffix added to the version would fail here.
        QCOMPARE(field(QStringLiteral("Version")), QStringLiteral(TAV_VERSION));
        QVERIFY(!field(QStringLiteral("Maintainer")).isEmpty());
    }

    void lintian_reports_no_error_or_warning() {
        const Run lint = run(QStringLiteral("lintian"),
                             {QStringLiteral("--fail-on"), QStringLiteral("error,warning"), _deb},
                             600000);
        QVERIFY2(lint.status == 0, qPrintable(lint.output));
        // The multiline option lets ^ match at each line's start; without it only the first line
        // of the report would be examined.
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
        // Comparing the complete list also catches a second font file anywhere in the package.
        QCOMPARE(fonts, QStringList{font});
        QVERIFY2(_links.contains(font), "the font is not a link");
        // Relative, as Debian wants a link within /usr.
        const QString target = _links.value(font);
        QVERIFY2(!target.startsWith(u'/'), qPrintable(target));
        // Resolved as text alone, without touching the disk: from the font's folder,
        // "../../../fonts/x.ttf" would give "/usr/share/fonts/x.ttf".
        const QString resolved = QDir::cleanPath(QFileInfo(font).path() + u'/' + target);
        // This asks the package database of the machine running the test, so fonts-manrope must be
        // installed here. The colon in the expected prefix rules out packages whose names merely
        // begin the same way.
        const Run owner = run(QStringLiteral("dpkg-query"), {QStringLiteral("-S"), resolved});
        QVERIFY2(owner.status == 0 && owner.output.startsWith(QLatin1String("fonts-manrope:")),
                 qPrintable(resolved + ": " + owner.output));
    }
};

// No window is needed, so the test runs on a core application without a display.
QTEST_GUILESS_MAIN(TestDebPackage)
#include "tst_deb_package.moc"
