// The style sheets cover every object name, `class` and `type` value the
// windows use, in both looks, and state no rule Qt would apply too widely.
// How they look on the real windows is checked with those windows.

#include "prefs/definitions.h"
#include "shell_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

QString read_asset(const QString &relative) {
    QFile file(QDir(ASSETS_DIR()).filePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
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
            QVERIFY(read_asset(QStringLiteral("styles/dark-theme.qss")).contains(selector));
            QVERIFY(read_asset(QStringLiteral("styles/light-theme.qss")).contains(selector));
        }
    }

    // Qt ignores a state on an ancestor ("X:disabled QLabel" styles every
    // QLabel in any X), so such rules would style far more than they say.
    void no_state_on_ancestors_data() {
        QTest::addColumn<QString>("file");
        for (const char *file :
             {"styles/global.qss", "styles/dark-theme.qss", "styles/light-theme.qss"})
            QTest::newRow(file) << QString::fromLatin1(file);
    }

    void no_state_on_ancestors() {
        QFETCH(QString, file);
        QString text = read_asset(file);
        QVERIFY(!text.isEmpty());
        text.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"),
                                       QRegularExpression::DotMatchesEverythingOption));
        // Each rule's block ends its selector list.
        text.replace(QRegularExpression(QStringLiteral("\\{[^}]*\\}")), QStringLiteral(","));
        QStringList offenders;
        for (const QString &selector : text.split(QLatin1Char(','))) {
            QStringList parts = selector.simplified()
                                    .replace(QLatin1Char('>'), QLatin1Char(' '))
                                    .split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (parts.isEmpty())
                continue;
            parts.removeLast();
            for (const QString &ancestor : parts) {
                if (ancestor.contains(QLatin1Char(':')))
                    offenders << selector.simplified();
            }
        }
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestStylesheets)
#include "tst_stylesheets.moc"
