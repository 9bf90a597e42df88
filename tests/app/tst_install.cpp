// `cmake --install` into a temporary prefix gives a layout a Linux desktop
// finds, and the installed program finds its assets there; the desktop entry,
// the AppStream metainfo and the firewall rules describe what was installed.

#include "shell_support.h"

#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

// The seven languages besides English.
const QStringList TRANSLATED = {"de", "es", "fr", "ko", "pt_BR", "ru", "ja"};

// One group of a desktop entry or ufw profile: "key=value" lines, keys kept
// exactly as written ("Name[de]").
QMap<QString, QMap<QString, QString>> read_key_file(const QString &path) {
    // Stays empty when the file cannot be opened, so a caller sees missing groups and empty
    // values, and its own checks fail on them.
    QMap<QString, QMap<QString, QString>> groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return groups;
    QString group;
    // Text ahead of the first header is filed under the empty group name, so a stray line there
    // shows up as an extra group.
    for (const QString &raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            // Indexing creates the group even if no key follows, so a header without keys still
            // appears in keys(), which the ufw test compares as a whole.
            groups[group];
            continue;
        }
        // Only the first equals sign separates: "a=b=c" gives key "a" and value "b=c". Lines
        // without one, or with nothing before it, are dropped, and a repeated key keeps its last
        // value.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            groups[group].insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return groups;
}

// The program's own default for the link's port.
int default_port() {
    // The store is opened on a file in a directory created just now, so no setting of the user
    // running the test can change the number the firewall files are compared with.
    QTemporaryDir dir;
    Prefs store(dir.filePath(QStringLiteral("prefs.ini")));
    return store.get_int(PrefsKey::SOCKET_PORT);
}

// Runs an external checker and returns its standard output and error as one text, for use in the
// failure message. The exit code goes to *status only if the program finished. If it could not
// start or took over a minute, *status is left alone, so callers must set it to a failing value
// first.
QString run_validator(const QString &program, const QStringList &arguments, int *status) {
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(program, arguments);
    if (!validate.waitForFinished(60000))
        return QStringLiteral("did not finish");
    *status = validate.exitCode();
    return QString::fromUtf8(validate.readAll());
}

} // namespace

// Every test reads the one installation that initTestCase() puts into _prefix. If that step fails,
// Qt Test runs none of the others. The tests only look at the tree or start the program from it,
// so they do not depend on each other's order.
class TestInstall : public QObject {
    Q_OBJECT

private:
    // Owns the installed tree, which is deleted together with the test object.
    QTemporaryDir _prefix;
    // Comes from the build as a macro. The launcher, the metainfo and the icons are all expected
    // under this one name, so a change of the id needs no edit in the tests.
    QString _desktop_id = QStringLiteral(TAV_DESKTOP_ID_VALUE);

    // The path must not begin with a slash: QDir::filePath() returns an absolute path unchanged,
    // and the check would then look at the real system instead of the prefix.
    QString installed(const QString &relative) const {
        return QDir(_prefix.path()).filePath(relative);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(_prefix.isValid());
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        // Installs from the existing build tree, so the project has to be built beforehand. The
        // --prefix argument overrides the prefix chosen at configure time and keeps the
        // installation inside the temporary directory.
        install.start(QStringLiteral(TAV_CMAKE_COMMAND),
                      {QStringLiteral("--install"), shell::binary_root(),
                       QStringLiteral("--prefix"), _prefix.path()});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitCode() == 0, install.readAll().constData());
    }

    // Makes one row per expected file and uses the path as the row's name, so each missing file is
    // reported separately and the remaining rows still run.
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
        // The icon theme keeps each size in its own folder: "48" becomes
        // share/icons/hicolor/48x48/apps/ followed by the id and ".png". Only the file's presence
        // is tested, not the picture's real dimensions.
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
        QTest::newRow("firewalld service") << "lib/firewalld/services/tavelorium-connect.xml";
        QTest::newRow("ufw profile") << "etc/ufw/applications.d/tavelorium-connect";
    }

    void files() {
        QFETCH(QString, path);
        QVERIFY2(QFileInfo(installed(path)).isFile(), qPrintable(path));
    }

    // Compares the complete listing, so an extra file at the top of the folder fails just as a
    // missing one does. The expected names must stay in alphabetical order because the listing is
    // sorted by name. The contents of the subfolders are not examined.
    void nothing_but_assets_in_the_assets_folder() {
        const QStringList entries =
            QDir(installed(QStringLiteral("share/tavelorium-connect/assets")))
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        QCOMPARE(entries, QStringList({"fonts", "icons", "langs", "license.html", "styles"}));
    }

    void desktop_file_names_what_was_installed() {
        // QSettings is enough for the plain values read here. It would turn a value with an
        // unquoted comma into a list, for which toString() is empty; read_key_file() keeps values
        // as written.
        QSettings desktop(installed("share/applications/" + _desktop_id + ".desktop"),
                          QSettings::IniFormat);
        desktop.beginGroup(QStringLiteral("Desktop Entry"));
        QCOMPARE(desktop.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
        // The whole value is compared, so adding a path or an argument such as %U to the launcher
        // means changing this line as well.
        QCOMPARE(desktop.value(QStringLiteral("Exec")).toString(),
                 QStringLiteral("tavelorium-connect"));
        // Has to equal the base name of the icon files checked in files_data(), since a desktop
        // looks the icon up in the theme by this name.
        QCOMPARE(desktop.value(QStringLiteral("Icon")).toString(), _desktop_id);
        QVERIFY(!desktop.value(QStringLiteral("Name")).toString().isEmpty());
    }

    void desktop_file_is_valid() {
        const QString validator =
            QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed (desktop-file-utils)");
        int status = -1;
        const QString output = run_validator(
            validator, {installed("share/applications/" + _desktop_id + ".desktop")}, &status);
        // The validator can print warnings and still exit with 0, so silence is demanded too.
        QVERIFY2(status == 0 && output.trimmed().isEmpty(), qPrintable(output));
    }

    // Qt's X11 windows carry the application name as their class, which is
    // how docks match the running program to its launcher.
    void desktop_file_names_the_window_class_and_speaks_every_language() {
        const auto entry =
            read_key_file(installed("share/applications/" + _desktop_id + ".desktop"))
                .value(QStringLiteral("Desktop Entry"));
        QCOMPARE(entry.value(QStringLiteral("StartupWMClass")),
                 QStringLiteral("Tavelorium Connect"));
        for (const QString &key :
             {QStringLiteral("Name"), QStringLiteral("Comment"), QStringLiteral("Keywords")}) {
            QVERIFY2(!entry.value(key).isEmpty(), qPrintable(key));
            // Localized keys carry the language in brackets, for example "Comment[de]", and each
            // one must be present and not empty. A language added to TRANSLATED is therefore
            // required here and in the metainfo test at once.
            for (const QString &lang : TRANSLATED) {
                const QString localized = key + QLatin1Char('[') + lang + QLatin1Char(']');
                QVERIFY2(!entry.value(localized).isEmpty(), qPrintable(localized));
                // The product name stays; descriptions and search words do not.
                if (key != QLatin1String("Name"))
                    QVERIFY2(entry.value(localized) != entry.value(key), qPrintable(localized));
            }
        }
        // The desktop entry format ends each item of a list with a semicolon, the last one
        // included.
        QVERIFY(entry.value(QStringLiteral("Keywords")).endsWith(QLatin1Char(';')));
    }

    void metainfo_is_valid() {
        const QString appstream = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
        if (appstream.isEmpty())
            QSKIP("appstreamcli is not installed");
        // --no-net: the screenshot addresses are never fetched.
        int status = -1;
        const QString output = run_validator(
            appstream,
            {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"),
             installed("share/metainfo/" + _desktop_id + ".metainfo.xml")},
            &status);
        // Unlike the desktop file's check, only the exit code decides here; the output serves as
        // the failure message.
        QVERIFY2(status == 0, qPrintable(output));
    }

    // What the metainfo promises: the installed program and launcher, the
    // README's screenshots, and its texts in every language.
    void metainfo_describes_what_was_installed() {
        QFile file(installed("share/metainfo/" + _desktop_id + ".metainfo.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QStringList binaries, ids, images;
        QMap<QString, int> summaries, paragraphs, captions; // per xml:lang, "" for English
        // Names of the elements open at the moment, outermost first. Joined with slashes they tell
        // equal tags apart: a <p> counts only as component/description/p. Each start tag adds a
        // name and each end tag must remove one, or all later paths would be wrong.
        QStringList path;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement()) {
                path.removeLast();
                continue;
            }
            if (!xml.isStartElement())
                continue;
            path << xml.name().toString();
            const QString where = path.join(QLatin1Char('/'));
            const QString lang = xml.attributes().value(QStringLiteral("xml:lang")).toString();
            // readElementText() moves the reader onto the element's own end tag, so the branch at
            // the top of the loop never sees that tag. The branches that only count leave the
            // reader on the start tag, and their end tag is handled there as usual.
            if (where == QLatin1String("component/provides/binary"))
                binaries << xml.readElementText();
            else if (where == QLatin1String("component/provides/id"))
                ids << xml.readElementText();
            else if (where == QLatin1String("component/screenshots/screenshot/image"))
                images << xml.readElementText();
            else if (where == QLatin1String("component/summary"))
                ++summaries[lang];
            else if (where == QLatin1String("component/description/p"))
                ++paragraphs[lang];
            else if (where == QLatin1String("component/screenshots/screenshot/caption"))
                ++captions[lang];
            else
                continue;
            if (xml.isEndElement())
                path.removeLast(); // readElementText stopped on the end tag
        }
        // A parse error also ends the loop, so this comes before the lists and counts, which would
        // then be incomplete.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

        // Requires exactly one entry, which also makes the constFirst() below valid. The same
        // holds for the ids.
        QCOMPARE(binaries, QStringList{QStringLiteral("tavelorium-connect")});
        QVERIFY(QFileInfo(installed("bin/" + binaries.constFirst())).isExecutable());
        QCOMPARE(ids, QStringList{_desktop_id + ".desktop"});
        QVERIFY(QFileInfo(installed("share/applications/" + ids.constFirst())).isFile());

        QFile readme(QDir(shell::source_root()).filePath(QStringLiteral("README.md")));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        QSet<QString> pictures;
        // Captures the target of a Markdown link or image: "](docs/a.png)" yields "docs/a.png".
        // Targets outside docs/, or with a title after the path, do not match.
        const QRegularExpression picture(QStringLiteral(R"(\]\((docs/[^)\s]+\.png)\))"));
        for (const auto &match : picture.globalMatch(QString::fromUtf8(readme.readAll())))
            pictures << match.captured(1);
        // Without this, a README in which nothing matched and a metainfo without images would
        // compare as two equal empty sets.
        QVERIFY(!pictures.isEmpty());
        QSet<QString> shown;
        for (const QString &image : images) {
            const QUrl url(image);
            QVERIFY2(url.isValid() && url.scheme().startsWith(QLatin1String("http")),
                     qPrintable(image));
            // Keeps the last two parts of the address: a path ending in "/main/docs/a.png" gives
            // "docs/a.png", the form captured from the README. Pictures therefore have to lie
            // directly in docs/, as one from a deeper folder would lose its "docs/" here.
            const QString file_name = url.path().section(QLatin1Char('/'), -2);
            QVERIFY2(QFileInfo(QDir(shell::source_root()).filePath(file_name)).isFile(),
                     qPrintable(image));
            shown << file_name;
        }
        // Works in both directions: a picture added to or removed from either the README or the
        // metainfo must be changed in the other too. Order and repetition do not matter in sets.
        QCOMPARE(shown, pictures);

        for (const QString &lang : TRANSLATED) {
            // English texts carry no xml:lang and are counted under the empty string. With three
            // English paragraphs, for example, each language needs three of its own. Captions are
            // totalled over all screenshots together.
            QVERIFY2(summaries.value(lang) == 1, qPrintable(lang));
            QVERIFY2(paragraphs.value(lang) == paragraphs.value(QString()), qPrintable(lang));
            QVERIFY2(captions.value(lang) == captions.value(QString()), qPrintable(lang));
        }
    }

    // The shape firewalld accepts: <service> with a short name, a description
    // and the link's port, and nothing it does not know.
    void firewalld_service_opens_the_link_port() {
        QFile file(installed(QStringLiteral("lib/firewalld/services/tavelorium-connect.xml")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name().toString(), QStringLiteral("service"));
        const QSet<QString> known = {"short",  "description", "port",    "protocol", "source-port",
                                     "module", "destination", "include", "helper"};
        QMap<QString, int> seen;
        QStringList ports;
        // Visits the direct children of <service> and stops at its end tag. Each pass must read
        // its child to the end, or the next call would stop at that child's end tag and finish the
        // loop early.
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            QVERIFY2(known.contains(name), qPrintable(name));
            ++seen[name];
            if (name == QLatin1String("port")) {
                ports << xml.attributes().value(QStringLiteral("protocol")).toString() + "/" +
                             xml.attributes().value(QStringLiteral("port")).toString();
                xml.skipCurrentElement();
            } else {
                // Every child other than <port> must contain text and no nested elements; a nested
                // one raises a reader error.
                QVERIFY2(!xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement)
                              .trimmed()
                              .isEmpty(),
                         qPrintable(name));
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(seen.value(QStringLiteral("short")), 1);
        QCOMPARE(seen.value(QStringLiteral("description")), 1);
        // Exactly one port is allowed, and it must be UDP. Changing the program's default port
        // fails this test and the ufw one until both firewall files follow.
        QCOMPARE(ports, QStringList{"udp/" + QString::number(default_port())});
    }

    void ufw_profile_opens_the_link_port() {
        const auto profile =
            read_key_file(installed(QStringLiteral("etc/ufw/applications.d/tavelorium-connect")));
        // The file must hold this one profile and nothing else. The comparison has to come before
        // first(), which may not be called on an empty map.
        QCOMPARE(profile.keys(), QStringList{QStringLiteral("Tavelorium Connect")});
        const auto app = profile.first();
        QVERIFY(!app.value(QStringLiteral("title")).isEmpty());
        QVERIFY(!app.value(QStringLiteral("description")).isEmpty());
        // ufw writes the number before the protocol, the reverse of the order used for the
        // firewalld check.
        QCOMPARE(app.value(QStringLiteral("ports")), QString::number(default_port()) + "/udp");
    }

    // Starts the installed binary with settings and runtime directories of its own, waits for the
    // log line that names the assets folder, then asks it to quit and checks for a clean exit.
    void installed_program_finds_its_assets() {
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A value set in the environment of the test run must not reach the program, which is to
        // find its assets from the installed location.
        env.remove(QStringLiteral("TAVELORIUM_SRC_DIR"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        // Switches on the info messages of this logging category, so that the line awaited below
        // is printed whatever the default level is.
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
        // The condition is evaluated again and again, and each time it appends the new output to
        // the log. The text is therefore found even when it arrives in several pieces.
        QTRY_VERIFY2_WITH_TIMEOUT((log += program.readAll()).contains(expected), log.constData(),
                                  15000);
        program.terminate();
        QVERIFY(program.waitForFinished(5000));
        QCOMPARE(program.exitCode(), 0);
        // Collects what was written after the last poll, up to and including shutdown, so the
        // check below covers the whole run.
        log += program.readAll();
        QVERIFY2(!log.contains("style sheets missing"), log.constData());
    }
};

// The test itself needs no display, as it only handles files and processes. The program it starts
// inherits the display settings from the surrounding environment.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
