// The 23 built-in icons (paths, sizes, viewBoxes, colours) and the themed
// icons the icon manager hands to buttons. A Qt without its SVG module (the
// Windows build's) carries them as PNGs at their own size and twice it.

#include "shell/icon_manager.h"
#include "shell/resources.h"
#include "shell_support.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QResource>
#include <QSet>
#include <QTest>
#ifdef TAV_TEST_SVG_ICONS
#include <QSvgRenderer>
#include <QXmlStreamReader>
#endif

#include <memory>

namespace {

// Checks the icons compiled into the resource system and the manager that puts them on buttons. A
// directory walk is compared with a fixed list, a data-driven case opens each listed icon for
// size, colour and storage, and other cases take an IconManager through theme switches, a
// destroyed button and an unknown name. Colour is judged by rendering: ink() averages the opaque
// pixels and is_white() or is_dark_grey() classifies the mean. initTestCase() has to register the
// resources first, since the icon paths all lie under ":/icons". TAV_TEST_SVG_ICONS chooses
// between parsing SVG source and measuring pairs of PNGs.
const QString ROOT = QStringLiteral(":/icons/assets/icons/");
const QString SUFFIX = QStringLiteral("." TAV_ICON_SUFFIX);

// Mean colour of the clearly opaque pixels of an icon at 24 px.
QColor ink(const QIcon &icon) {
    // The pixmap may come out smaller than asked for, as a 12 px PNG is not scaled up, so the
    // loops take their bounds from the image and not from 24.
    const QImage image = icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Anti-aliased edges and empty ground have low alpha. Leaving out everything below 200
            // of 255 keeps transparent pixels, which read as black, from pulling a white icon's
            // mean towards dark.
            if (c.alpha() < 200)
                continue;
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    }
    // Nothing opaque was found: an invalid colour avoids dividing by zero and fails both
    // classifiers below, so an empty icon can't pass for a dark one.
    if (n == 0)
        return {};
    return QColor(int(r / n), int(g / n), int(b / n));
}

bool is_white(const QColor &c) {
    return c.isValid() && c.red() > 240 && c.green() > 240 && c.blue() > 240;
}
// The validity test carries weight here, because an invalid QColor reads 0 in each channel and
// would otherwise count as dark. The light theme's #222 is 34 per channel, well under 60.
bool is_dark_grey(const QColor &c) {
    return c.isValid() && c.red() < 60 && c.green() < 60 && c.blue() < 60;
}

#ifdef TAV_TEST_SVG_ICONS
// Attribute values exactly as written in the file, not parsed into numbers or colours. They stay
// empty if the file can't be opened, so the comparisons in icon() then fail.
struct SvgFacts {
    QString width, height, view_box;
    QSet<QString> colours;
};

// Walks the start tags once. On malformed XML atEnd() turns true and the facts gathered so far are
// returned; icon() checks separately that the renderer accepts the file.
SvgFacts read_svg(const QString &path) {
    SvgFacts facts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return facts;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("svg")) {
            facts.width = attributes.value(QLatin1String("width")).toString();
            facts.height = attributes.value(QLatin1String("height")).toString();
            facts.view_box = attributes.value(QLatin1String("viewBox")).toString();
        }
        // Values are collected verbatim, so "white" and "#fff" would count as two colours and fail
        // the comparison with a set of one. An absent attribute and "none" paint nothing and are
        // left out.
        for (const char *key : {"fill", "stroke", "color", "stop-color"}) {
            const QString value = attributes.value(QLatin1String(key)).toString();
            if (!value.isEmpty() && value != QLatin1String("none"))
                facts.colours.insert(value);
        }
        // Colours inside a style attribute aren't read by the loop above. This marker makes the
        // set differ from the single expected colour, so an icon that uses one fails.
        if (attributes.hasAttribute(QLatin1String("style")))
            facts.colours.insert(QStringLiteral("<style attribute>"));
    }
    return facts;
}
#endif

} // namespace

class TestIconManager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { register_resources(); }

    // Works in both directions: a file missing from the resources and a file not listed here both
    // fail. Both lists are sorted because the iterator promises no order.
    void collection_holds_exactly_the_icons() {
        QStringList found;
        QDirIterator it(QStringLiteral(":/icons/assets/icons"), QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The walk also yields the theme directories themselves, which are skipped. What
            // remains is stored relative to ROOT, for example "theme_dark/icon-ban" plus the
            // suffix.
            if (it.fileInfo().isFile())
                found << path.mid(ROOT.size());
        }
        found.sort();
        QStringList themed = {"icon-ban",         "icon-check",        "icon-mini", "icon-plus",
                              "icon-star-filled", "icon-star-regular", "icon-sub"};
        QStringList names = {"icon-chevron-down", "icon-close",    "icon-maxi",
                             "icon-next",         "icon-pause",    "icon-play",
                             "icon-prev",         "icon-settings", "icon-shutdown"};
        for (const QString &theme : {QStringLiteral("theme_dark/"), QStringLiteral("theme_light/")})
            for (const QString &name : themed)
                names << theme + name;
        // 9 icons without a theme plus 7 themed ones in 2 folders make 9 + 14 = 23.
        QCOMPARE(names.size(), 23);
        QStringList expected;
        for (const QString &name : names) {
            expected << name + SUFFIX;
#ifndef TAV_TEST_SVG_ICONS
            // With PNGs each name stands for two files, so 46 are expected instead of 23.
            expected << name + "@2x" + SUFFIX;
#endif
        }
        expected.sort();
        QCOMPARE(found, expected);
    }

    // Sizes are kept as text because the SVG branch compares them with the raw width and height
    // attributes; the other checks convert them to numbers. An icon added to the list above needs
    // a row here too, or its contents go unchecked.
    void icon_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("view_box");
        QTest::addColumn<QString>("colour");
        const auto row = [](const QString &name, const char *size, const char *box,
                            const char *colour) {
            QTest::newRow(qPrintable(name))
                << name << QString::fromLatin1(size) << QString::fromLatin1(box)
                << QString::fromLatin1(colour);
        };
        row("icon-play", "72", "0 0 24 24", "white");
        row("icon-pause", "72", "0 0 24 24", "white");
        row("icon-next", "72", "-8 -8 48 48", "white");
        row("icon-prev", "72", "-8 -8 48 48", "white");
        row("icon-maxi", "24", "-2 -2 28 28", "white");
        row("icon-settings", "24", "0 0 32 32", "white");
        row("icon-shutdown", "24", "0 0 20 20", "white");
        row("icon-close", "24", "0 0 24 24", "white");
        row("icon-chevron-down", "12", "0 0 12 12", "#999");
        const char *sixteen[] = {"icon-sub", "icon-plus"};
        const char *twenty_four[] = {"icon-mini", "icon-check", "icon-ban", "icon-star-regular",
                                     "icon-star-filled"};
        // std::pair decays both literals to const char *, so the two entries share one type
        // although the strings differ in length. Each pass adds 2 + 5 rows, which with the 9 above
        // gives 23.
        for (const auto &[folder, colour] :
             {std::pair{"theme_dark/", "white"}, std::pair{"theme_light/", "#222"}}) {
            for (const char *name : sixteen)
                row(QString::fromLatin1(folder) + name, "24", "0 0 16 16", colour);
            for (const char *name : twenty_four)
                row(QString::fromLatin1(folder) + name, "24", "0 0 24 24", colour);
        }
    }

    void icon() {
        QFETCH(QString, name);
        QFETCH(QString, size);
        QFETCH(QString, view_box);
        QFETCH(QString, colour);
        const QString path = ROOT + name + SUFFIX;

#ifdef TAV_TEST_SVG_ICONS
        const SvgFacts facts = read_svg(path);
        QCOMPARE(facts.width, size);
        QCOMPARE(facts.height, size);
        QCOMPARE(facts.view_box, view_box);
        QCOMPARE(facts.colours, QSet<QString>{colour});

        QSvgRenderer renderer(path);
        QVERIFY(renderer.isValid());
        QCOMPARE(renderer.defaultSize(), QSize(size.toInt(), size.toInt()));
#else
        Q_UNUSED(view_box);
        const int side = size.toInt();
        // QImage::size() counts pixels, so a row of "24" needs a 24 x 24 file here and a 48 x 48
        // one for "@2x".
        QCOMPARE(QImage(path).size(), QSize(side, side));
        const QString double_path = ROOT + name + "@2x" + SUFFIX;
        QCOMPARE(QImage(double_path).size(), QSize(2 * side, 2 * side));
        QCOMPARE(QResource(double_path).compressionAlgorithm(), QResource::NoCompression);
#endif
        // The resource compiler may compress an entry; this requires the bytes to be stored as
        // they are.
        QCOMPARE(QResource(path).compressionAlgorithm(), QResource::NoCompression);

        // Something is drawn, in the listed colour.
        const QColor drawn = ink(QIcon(path));
        QVERIFY2(drawn.isValid(), "nothing drawn");
        // The last branch is for "#999": 0x99 is 153, so a mean red from 142 to 164 passes. Only
        // red is compared there.
        if (colour == QLatin1String("white"))
            QVERIFY(is_white(drawn));
        else if (colour == QLatin1String("#222"))
            QVERIFY(is_dark_grey(drawn));
        else
            QVERIFY(qAbs(drawn.red() - 0x99) < 12);
    }

    // The first check comes before any call to set_dark_theme(), so it also pins the default: a
    // new manager hands out the dark theme's white icons.
    void themed_icon_follows_theme() {
        IconManager icons;
        QPushButton plus;
        icons.register_button(&plus, QStringLiteral("icon-plus"));
        QVERIFY(is_white(ink(plus.icon())));

        icons.set_dark_theme(false);
        QCOMPARE(icons.theme(), QStringLiteral("light"));
        QVERIFY(is_dark_grey(ink(plus.icon())));

        // Registered after the light theme applied: light at once.
        QPushButton mini;
        icons.register_button(&mini, QStringLiteral("icon-mini"));
        QVERIFY(is_dark_grey(ink(mini.icon())));

        icons.set_dark_theme(true);
        // Both buttons must turn white again, whichever theme was in force when they were
        // registered.
        QVERIFY(is_white(ink(plus.icon())));
        QVERIFY(is_white(ink(mini.icon())));
        QCOMPARE(IconManager::icon_path(icons.theme(), QStringLiteral("icon-mini")),
                 QStringLiteral(":/icons/assets/icons/theme_dark/icon-mini") + SUFFIX);
    }

    // The button is deleted between registration and the theme switch. A manager that still held
    // its pointer would touch freed memory in set_dark_theme(); the surviving button shows that
    // the rest are still updated.
    void destroyed_button_drops_out() {
        IconManager icons;
        auto gone = std::make_unique<QPushButton>();
        QPushButton kept;
        icons.register_button(gone.get(), QStringLiteral("icon-sub"));
        icons.register_button(&kept, QStringLiteral("icon-sub"));
        gone.reset();
        icons.set_dark_theme(false);
        QVERIFY(is_dark_grey(ink(kept.icon())));
    }

    void missing_icon_is_empty() {
        IconManager icons;
        QPushButton button;
        // The button starts with a real icon, so a null icon afterwards proves that registering
        // the unknown name cleared it.
        button.setIcon(QIcon(ROOT + QStringLiteral("icon-play") + SUFFIX));
        icons.register_button(&button, QStringLiteral("icon-does-not-exist"));
        QVERIFY(button.icon().isNull());
    }

    // A sheet of every icon at 24 px on a dark and a light ground, for a
    // person to look at (build/shots/icons-24.png).
    void contact_sheet() {
        QStringList paths;
        QDirIterator it(QStringLiteral(":/icons/assets/icons"), {"*" + SUFFIX}, QDir::Files,
                        QDirIterator::Subdirectories);
        // A PNG's double-size image is drawn through its own size's.
        while (it.hasNext())
            if (const QString path = it.next(); !path.endsWith("@2x" + SUFFIX))
                paths << path;
        paths.sort();
        // Each icon gets a 40 px column with a margin of (40 - 24) / 2 = 8 px, so 23 icons make a
        // sheet of 920 x 80.
        const int cell = 40, size = 24, columns = int(paths.size());
        QImage sheet(columns * cell, 2 * cell, QImage::Format_ARGB32);
        QPainter painter(&sheet);
        // A new QImage has undefined contents. The two fills together cover it completely, the
        // dark ground in the upper row and the light one in the lower.
        painter.fillRect(0, 0, sheet.width(), cell, QColor(0x1b, 0x1b, 0x20));
        painter.fillRect(0, cell, sheet.width(), cell, QColor(0xf3, 0xf3, 0xf7));
        for (int i = 0; i < paths.size(); ++i) {
            const QPixmap pixmap = QIcon(paths[i]).pixmap(size, size);
            for (int row = 0; row < 2; ++row)
                painter.drawPixmap(i * cell + (cell - size) / 2, row * cell + (cell - size) / 2,
                                   pixmap);
        }
        // Painting has to be finished before the image is saved.
        painter.end();
        QVERIFY(sheet.save(QDir(shell::shots_dir()).filePath(QStringLiteral("icons-24.png"))));
    }
};

QTEST_MAIN(TestIconManager)
#include "tst_icon_manager.moc"
