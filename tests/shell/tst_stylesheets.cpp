// The style sheets cover every object name, `class` and `type` value the
// windows use, in both looks, and state no rule Qt would apply too widely.
// How they look on the real windows is checked with those windows.

#include "prefs/definitions.h"
#include "shell_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "widgets/qt_option_title.h"

namespace {

// Reads the style sheets as plain text and checks them without creating a window. One group of
// cases looks for the selectors the windows depend on, another takes colours out of the rules and
// measures their contrast, and a third searches the selector lists for states on ancestors. An
// unreadable file gives an empty string here, which the cases turn into a failure of their own.
// rule_value() is a small splitter rather than a full parser: it matches selectors and property
// names exactly as text.
QString read_asset(const QString &relative) {
    QFile file(QDir(ASSETS_DIR()).filePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The value of `property` that the last rule naming `selector` sets.
QString rule_value(const QString &sheet, const QString &selector, const QString &property) {
    QString text = sheet;
    // Comments go first, because a brace, comma or semicolon inside one would upset the splitting
    // below. The lazy match stops at the first end mark, and the option lets it run over line
    // breaks.
    text.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"),
                                   QRegularExpression::DotMatchesEverythingOption));
    QString value;
    for (const QString &rule : text.split(QLatin1Char('}'))) {
        // The piece after the last closing brace has no opening one and is no rule.
        const qsizetype open = rule.indexOf(QLatin1Char('{'));
        if (open < 0)
            continue;
        QStringList selectors;
        // Simplifying joins selectors that are wrapped over lines, so the comparison can be exact.
        // "QDialog" matches a rule for "QDialog, QMenu" but not one for "QDialog QLabel".
        for (const QString &one : rule.left(open).split(QLatin1Char(',')))
            selectors << one.simplified();
        if (!selectors.contains(selector))
            continue;
        for (const QString &declaration : rule.mid(open + 1).split(QLatin1Char(';'))) {
            // Splits at the first colon: "color: #222" gives "color" and "#222". The whole name is
            // compared, so asking for "color" doesn't pick up "background-color".
            const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
            if (colon > 0 && declaration.left(colon).trimmed() == property)
                value = declaration.mid(colon + 1).trimmed();
        }
    }
    // Later rules overwrite earlier ones, as they would for equal selectors in Qt. The result is
    // empty when no rule sets the property, and contrast() then fails on an invalid colour.
    return value;
}

} // namespace

class TestStylesheets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void both_looks_compose() {
        QVERIFY(!shell::app_style_sheet(true).isEmpty());
        QVERIFY(!shell::app_style_sheet(false).isEmpty());
    }

    void styles_every_name_data() {
        QTest::addColumn<QString>("selector");
        for (const char *klass : {"btn-flat", "btn-outline", "group", "divider", "select-option",
                                  "switch-option", "main-button", "main-button_cancel"})
            QTest::newRow(klass) << QStringLiteral("[class~=\"%1\"]").arg(QLatin1String(klass));
        QTest::newRow("source_item") << QStringLiteral("[type=\"source_item\"]");
        QTest::newRow("player_container") << QStringLiteral("#player_container");
        QTest::newRow("text_browser") << QStringLiteral("#text_browser");
    }

    void styles_every_name() {
        QFETCH(QString, selector);
        QVERIFY(read_asset(QStringLiteral("styles/global.qss")).contains(selector));
        // Each look gives colours to what has colours of its own.
        if (selector.contains(QLatin1String("btn-")) || selector.contains(QLatin1String("group")) ||
            selector.contains(QLatin1String("divider")) ||
            selector.contains(QLatin1String("main-button_"))) {
            // The rows that get here are btn-flat, btn-outline, group, divider and
            // main-button_cancel. The underscore in the condition keeps plain main-button out, so
            // it needs no rule in the two looks.
            QVERIFY(read_asset(QStringLiteral("styles/dark-theme.qss")).contains(selector));
            QVERIFY(read_asset(QStringLiteral("styles/light-theme.qss")).contains(selector));
        }
    }

    // Qt ignores a state on an ancestor ("X:disabled QLabel" styles every
    // QLabel in any X), so such rules would style far more than they say.
    // Quieter text still reads at 4.5:1 on the window and on the cards, the
    // focus ring stands out at 3:1, in each look.
    void contrast_data() {
        // Foreground and background each pack a selector and a property into one string, separated
        // by "|", which contrast() takes apart again.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("foreground");
        QTest::addColumn<QString>("background");
        QTest::addColumn<double>("at_least");
        const QString window = QStringLiteral("QDialog");
        const QString card = QStringLiteral("QFrame[class~=\"group\"]");
        for (const char *file : {"styles/dark-theme.qss", "styles/light-theme.qss"}) {
            const QString look = QString::fromLatin1(file).section(u'/', 1);
            // Each file gives 2 backgrounds with 2 texts and 1 focus ring, so 6 rows, and 12 for
            // both looks.
            for (const QString &background : {window, card}) {
                for (const QString &text : {QStringLiteral("QLabel[class~=\"muted\"]"),
                                            QStringLiteral("QLabel[class~=\"accent-heading\"]")})
                    QTest::newRow(qPrintable(look + u' ' + text + u" on " + background))
                        << QString::fromLatin1(file) << text + u"|color"
                        << background + u"|background-color" << 4.5;
                QTest::newRow(qPrintable(look + u" focus ring on " + background))
                    << QString::fromLatin1(file) << QStringLiteral("QPushButton:focus|border-color")
                    << background + u"|background-color" << 3.0;
            }
        }
    }

    void contrast() {
        QFETCH(QString, file);
        QFETCH(QString, foreground);
        QFETCH(QString, background);
        QFETCH(double, at_least);
        const QString sheet = read_asset(file);
        // "QDialog|background-color" is split into the selector "QDialog" and the property
        // "background-color". Both colours come from the same look's file; a value set only in
        // global.qss isn't found.
        const QColor fg(rule_value(sheet, foreground.section(u'|', 0, 0),
                                   foreground.section(u'|', 1)));
        const QColor bg(rule_value(sheet, background.section(u'|', 0, 0),
                                   background.section(u'|', 1)));
        // A renamed selector or a removed property ends here, not in a contrast figure worked out
        // from a colour that isn't there.
        QVERIFY2(fg.isValid() && bg.isValid(), qPrintable(fg.name() + u' ' + bg.name()));
        const double ratio = contrast_ratio(fg, bg);
        QVERIFY2(ratio >= at_least, qPrintable(QStringLiteral("%1 on %2: %3")
                                                   .arg(fg.name(), bg.name())
                                                   .arg(ratio, 0, 'f', 2)));
    }

    void no_state_on_ancestors_data() {
        QTest::addColumn<QString>("file");
        for (const char *file :
             {"styles/global.qss", "styles/dark-theme.qss", "styles/light-theme.qss"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }

    void no_state_on_ancestors() {
        QFETCH(QString, file);
        QString text = read_asset(file);
        // Without this check a file that can't be read would have no selectors, so no offenders,
        // and would pass.
        QVERIFY(!text.isEmpty());
        text.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"),
                                       QRegularExpression::DotMatchesEverythingOption));
        // Each rule's block ends its selector list.
        text.replace(QRegularExpression(QStringLiteral("\\{[^}]*\\}")), QStringLiteral(","));
        QStringList offenders;
        for (const QString &selector : text.split(QLatin1Char(','))) {
            // The child sign is treated like a space, so "X:disabled > QLabel" becomes
            // "X:disabled" and "QLabel", and both kinds of nesting are checked alike.
            QStringList parts = selector.simplified()
                                    .replace(QLatin1Char('>'), QLatin1Char(' '))
                                    .split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // The comma that replaced the last block leaves an empty piece behind it.
            if (parts.isEmpty())
                continue;
            // The last part is the widget being styled, where a state is allowed: "QDialog
            // QPushButton:hover" passes, "QDialog:disabled QLabel" doesn't.
            parts.removeLast();
            for (const QString &ancestor : parts) {
                if (ancestor.contains(QLatin1Char(':')))
                    offenders << selector.simplified();
            }
        }
        // All offending selectors are gathered before failing, so one run names them all, one to a
        // line.
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestStylesheets)
#include "tst_stylesheets.moc"
