// The translation sources are complete and current, and every compiled file
// the build puts into assets/langs loads and carries them.

#include "shell_support.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

const QStringList LANGUAGES = {"de", "es", "fr", "ko", "pt_BR", "ru", "ja"};

// An empty type marks a finished entry. The tests treat any other value as a problem, whichever of
// the words it is.
struct Message {
    QString context;
    QString source;
    QString translation;
    QString type; // "", "unfinished", "vanished", "obsolete"
};

// Relies on the order of the elements: a message takes the context name read before it and is
// added when its translation element comes, so a message without that element is left out. A parse
// error also makes atEnd true, and the messages read up to there are returned.
QList<Message> read_ts(const QString &path, QString *language = nullptr) {
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("TS") && language) {
            *language = xml.attributes().value(QLatin1String("language")).toString();
        } else if (name == QLatin1String("context")) {
            context.clear();
        } else if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            current = Message{context, {}, {}, {}};
        } else if (name == QLatin1String("source")) {
            current.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            // The attribute is read before the text, because readElementText moves the reader on
            // to the end tag, where the attributes are gone.
            current.type = xml.attributes().value(QLatin1String("type")).toString();
            current.translation = xml.readElementText();
            messages << current;
        }
    }
    return messages;
}

QString ts_path(const QString &language) {
    return QDir(shell::source_root()).filePath(QStringLiteral("translations/") + language + ".ts");
}

// A source text is cut to 60 characters, and the type is shown only when there is one, as in
// [Menu] "Quit" (unfinished).
QString describe(const Message &m) {
    return QStringLiteral("[%1] \"%2\"%3")
        .arg(m.context, m.source.left(60), m.type.isEmpty() ? QString() : " (" + m.type + ")");
}

// Placeholders and paragraph breaks that a translation must keep.
QStringList structure(const QString &text) {
    QStringList parts;
    static const QRegularExpression placeholder(QStringLiteral("%L?\\d+|%n"));
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        parts << it.next().captured();
    // Sorted, so a translation may change the order: "%1 of %2" and "%2: %1" both give %1, %2 and
    // "0 paragraph breaks". A repeated placeholder counts each time.
    parts.sort();
    parts << QString::number(text.count(QStringLiteral("\n\n"))) + " paragraph breaks";
    return parts;
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sources_are_finished_data() {
        QTest::addColumn<QString>("language");
        for (const QString &language : LANGUAGES)
            QTest::newRow(qPrintable(language)) << language;
    }

    void sources_are_finished() {
        QFETCH(QString, language);
        QString declared;
        const QList<Message> messages = read_ts(ts_path(language), &declared);
        QVERIFY(!messages.isEmpty());
        QCOMPARE(declared, language);
        // Collected instead of failing at the first one, so a single run lists every message that
        // needs work.
        QStringList problems;
        for (const Message &m : messages) {
            // The two conditions catch different entries: one may carry no type and still hold
            // nothing but blanks.
            if (!m.type.isEmpty() || m.translation.trimmed().isEmpty())
                problems << describe(m);
            else if (structure(m.source) != structure(m.translation))
                problems << describe(m) + " placeholders or paragraphs differ";
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // Sets of context and source, so order and repetition play no part, while the same text in two
    // contexts counts twice. Each language is held against the first, which makes them equal to
    // one another too.
    void all_languages_hold_the_same_texts() {
        QSet<QPair<QString, QString>> first;
        for (const Message &m : read_ts(ts_path(LANGUAGES.first())))
            first.insert({m.context, m.source});
        for (const QString &language : LANGUAGES) {
            QSet<QPair<QString, QString>> texts;
            for (const Message &m : read_ts(ts_path(language)))
                texts.insert({m.context, m.source});
            QVERIFY2(texts == first, qPrintable(language));
        }
    }

    // New texts in src/ must be translated in the same change, and texts
    // that left the code must leave the .ts files (target tav_lupdate).
    void lupdate_finds_nothing_to_do() {
        QTemporaryDir work;
        QStringList copies;
        for (const QString &language : LANGUAGES) {
            const QString copy = work.filePath(language + ".ts");
            QVERIFY(QFile::copy(ts_path(language), copy));
            // QFile::copy takes over the permissions of the original, so a copy from a read-only
            // source tree could not be updated by lupdate without this.
            QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            copies << copy;
        }
        QProcess lupdate;
        // The argument "src" is a relative path, so the process has to start in the source root.
        lupdate.setWorkingDirectory(shell::source_root());
        // Merged, so that the failure text below also holds what the tool wrote to its error
        // output.
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        lupdate.start(QStringLiteral(TAV_LUPDATE),
                      QStringList{"-silent", "-locations", "none", "src", "-ts"} + copies);
        // False after 60 seconds, and also when the program could not be started.
        QVERIFY(lupdate.waitForFinished(60000));
        QVERIFY2(lupdate.exitCode() == 0, lupdate.readAll().constData());

        QStringList problems;
        for (const QString &copy : copies) {
            // lupdate marks a text that is new in the code as unfinished and one that left it as
            // vanished or obsolete, so a type in a copy shows where the code and the sources have
            // parted.
            for (const Message &m : read_ts(copy)) {
                if (!m.type.isEmpty())
                    problems << QFileInfo(copy).baseName() + ": " + describe(m);
            }
        }
        QVERIFY2(problems.isEmpty(),
                 qPrintable(QStringLiteral("run the tav_lupdate target and translate:\n") +
                            problems.join(QLatin1Char('\n'))));
    }

    void compiled_files_load_data() { sources_are_finished_data(); }

    void compiled_files_load() {
        QFETCH(QString, language);
        const QString qm =
            QDir(shell::binary_root()).filePath(QStringLiteral("assets/langs/") + language + ".qm");
        QTranslator translator;
        QVERIFY2(translator.load(qm), qPrintable(qm));
        // The language is stored inside the .qm file, so this catches a file that has the right
        // name but was compiled from another language.
        QCOMPARE(translator.language(), language);
        for (const Message &m : read_ts(ts_path(language))) {
            QCOMPARE(
                translator.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData()),
                m.translation);
        }
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
