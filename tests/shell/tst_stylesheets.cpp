// The style sheets parse, cover every object name, `class` and `type` value
// the windows use, and give the two looks their colours. A gallery of those
// widgets is saved as build/shots/gallery-<theme>.png for a person to check.

#include "prefs/definitions.h"
#include "shell/style_sheet.h"
#include "shell/icon_manager.h"
#include "shell/resources.h"
#include "shell_support.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

QString read_asset(const QString &relative) {
    QFile file(QDir(ASSETS_DIR()).filePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString sheet(bool dark) {
    return compose_style_sheet(QDir(ASSETS_DIR()).filePath(QStringLiteral("styles")), dark)
        .value_or(QString());
}

QStringList g_style_warnings;
QtMessageHandler g_previous_handler = nullptr;

void catch_style_warnings(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (text.contains(QLatin1String("style"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("parse"), Qt::CaseInsensitive))
        g_style_warnings << text;
    if (g_previous_handler)
        g_previous_handler(type, context, text);
}

QFrame *frame_with_class(const char *klass, QWidget *parent = nullptr) {
    auto *frame = new QFrame(parent);
    frame->setProperty("class", QString::fromLatin1(klass));
    return frame;
}

QPushButton *button_with_class(const QString &text, const char *klass) {
    auto *button = new QPushButton(text);
    button->setProperty("class", QString::fromLatin1(klass));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel *heading(const QString &text) {
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(16);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setMinimumHeight(32);
    return label;
}

QFrame *divider() {
    auto *line = frame_with_class("divider");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setMaximumHeight(1);
    return line;
}

QFrame *option_row(const char *klass, const QString &title, QWidget *control) {
    auto *row = frame_with_class(klass);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(15, 0, 15, 0);
    layout->setSpacing(15);
    auto *label = new QLabel(
        QStringLiteral(
            "<style>p {font-weight: 500;} i {color: #999; font-style: normal;}</style><p>") +
        title + QStringLiteral("</p>"));
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    layout->addWidget(control);
    return row;
}

// The main window's parts, as the windows build them.
class Gallery : public QMainWindow {
public:
    QPushButton *connect_button = nullptr;
    QPushButton *cancel_button = nullptr;
    QPushButton *port_inc = nullptr;
    QMenu *sources_menu = nullptr;

    Gallery() {
        resize(980, 720);
        auto *bar = menuBar();
        bar->setNativeMenuBar(false);
        bar->addAction(QStringLiteral("Mini Player Mode"));
        bar->addAction(QStringLiteral("Settings"));
        QMenu *help = bar->addMenu(QStringLiteral("Help"));
        help->addAction(QStringLiteral("Legal Information"));
        help->addAction(QStringLiteral("About"));
        help->addAction(QStringLiteral("Help..."));
        bar->addAction(QStringLiteral("|"))->setEnabled(false);
        bar->addAction(QStringLiteral("Close App  ×"));

        auto *central = new QWidget;
        auto *columns = new QHBoxLayout(central);
        columns->setContentsMargins(20, 10, 20, 20);
        columns->setSpacing(20);
        columns->addLayout(left_column(), 1);
        columns->addLayout(right_column(), 1);
        setCentralWidget(central);
    }

private:
    QVBoxLayout *left_column() {
        auto *column = new QVBoxLayout;
        column->addWidget(heading(QStringLiteral("Connecting an Android Device")));
        auto *card = frame_with_class("group");
        auto *card_layout = new QVBoxLayout(card);

        auto *port_row = new QHBoxLayout;
        auto *port_label = new QLabel(QStringLiteral("Connection port"));
        port_row->addWidget(port_label, 1);
        auto *port = new QSpinBox;
        port->setRange(1024, 65535);
        port->setValue(49251);
        port->setButtonSymbols(QAbstractSpinBox::NoButtons);
        port->setGroupSeparatorShown(false);
        port->setMinimumSize(100, 34);
        port_row->addWidget(port);
        auto *port_dec = button_with_class(QString(), "");
        port_inc = button_with_class(QString(), "");
        for (QPushButton *step : {port_dec, port_inc}) {
            step->setFixedSize(34, 34);
            port_row->addWidget(step);
        }
        icon_manager().register_button(port_dec, QStringLiteral("icon-sub"));
        icon_manager().register_button(port_inc, QStringLiteral("icon-plus"));
        card_layout->addLayout(port_row);

        auto *device_heading = new QLabel(QStringLiteral("Paired Device IP Address"));
        device_heading->setStyleSheet(QStringLiteral("padding:0; color: #777;"));
        card_layout->addWidget(device_heading);
        card_layout->addWidget(new QLabel(QStringLiteral("192.168.1.23")));
        auto *status_heading = new QLabel(QStringLiteral("Connection status"));
        status_heading->setStyleSheet(QStringLiteral("padding:0; color: #777;"));
        card_layout->addWidget(status_heading);
        auto *status = new QLabel(QStringLiteral("Searching for device..."));
        status->setStyleSheet(QStringLiteral("font-weight: 600;"));
        card_layout->addWidget(status);
        column->addWidget(card);

        auto *error = new QLabel(QStringLiteral("Socket port is not valid"));
        error->setWordWrap(true);
        error->setStyleSheet(QStringLiteral(
            "padding:18px 18px; margin-bottom:7px; background:rgba(222, 85, 65, 0.1); "
            "border-radius:22px; color:rgba(222, 85, 65, 1);"));
        column->addWidget(error);

        QFont button_font(QStringLiteral("Manrope"));
        button_font.setPointSize(14);
        button_font.setWeight(QFont::Medium);
        connect_button = button_with_class(QStringLiteral("Connect device"), "main-button ");
        cancel_button = button_with_class(QStringLiteral("Cancel connecting"),
                                          "main-button main-button_cancel");
        for (QPushButton *b : {connect_button, cancel_button}) {
            b->setFont(button_font);
            column->addWidget(b);
        }

        column->addWidget(heading(QStringLiteral("Settings rows")));
        auto *settings = frame_with_class("group");
        auto *settings_layout = new QVBoxLayout(settings);
        settings_layout->setContentsMargins(0, 0, 0, 0);
        settings_layout->setSpacing(0);
        auto *languages = new QComboBox;
        languages->addItems(
            {QStringLiteral("Deutsch"), QStringLiteral("English"), QStringLiteral("日本語")});
        languages->setCurrentIndex(1);
        settings_layout->addWidget(
            option_row("select-option", QStringLiteral("Language"), languages));
        settings_layout->addWidget(divider());
        auto *check = new QCheckBox;
        check->setChecked(true);
        settings_layout->addWidget(option_row(
            "switch-option", QStringLiteral("Show Previous/Next <i>controls</i>"), check));
        settings_layout->addWidget(divider());
        auto *disabled_row = option_row(
            "switch-option", QStringLiteral("Minimize window to tray when clicking \"Close\""),
            new QCheckBox);
        disabled_row->setEnabled(false);
        settings_layout->addWidget(disabled_row);
        column->addWidget(settings);

        auto *footer = new QHBoxLayout;
        auto *info = new QLabel(QStringLiteral("All changes are saved automatically"));
        info->setStyleSheet(QStringLiteral("color: #999; font-weight: 600;"));
        footer->addWidget(info, 1);
        auto *close = button_with_class(QStringLiteral("Close"), "btn-outline");
        close->setStyleSheet(QStringLiteral("min-height: 36px; font-weight: 600;"));
        close->setMinimumWidth(100);
        footer->addWidget(close);
        column->addLayout(footer);
        column->addStretch(1);
        return column;
    }

    QVBoxLayout *right_column() {
        auto *column = new QVBoxLayout;
        auto *title_line = new QHBoxLayout;
        title_line->addWidget(heading(QStringLiteral("Audio Controller")));
        title_line->addStretch(1);
        auto *open_player = button_with_class(QString(), "btn-flat");
        open_player->setFixedHeight(34);
        open_player->setIconSize(QSize(22, 22));
        icon_manager().register_button(open_player, QStringLiteral("icon-mini"));
        title_line->addWidget(open_player);
        column->addLayout(title_line);

        auto *player = new QFrame;
        player->setObjectName(QStringLiteral("player_container"));
        player->setMinimumHeight(250);
        auto *player_layout = new QVBoxLayout(player);
        auto *cover = new QLabel;
        cover->setPixmap(QPixmap(QDir(ASSETS_DIR()).filePath(QStringLiteral("icons/cover.png")))
                             .scaled(150, 150, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        cover->setAlignment(Qt::AlignCenter);
        player_layout->addWidget(cover, 1);
        auto *artist = new QLabel(QStringLiteral("Unknown"));
        artist->setStyleSheet(QStringLiteral("color: rgba(255,255,255,150);"));
        artist->setAlignment(Qt::AlignCenter);
        auto *song = new QLabel(QStringLiteral("Unknown"));
        song->setStyleSheet(QStringLiteral("color: white;"));
        song->setAlignment(Qt::AlignCenter);
        player_layout->addWidget(artist);
        player_layout->addWidget(song);
        auto *controls = new QHBoxLayout;
        controls->addStretch(1);
        for (const char *icon : {"icon-prev", "icon-play", "icon-next"}) {
            auto *b = button_with_class(QString(), "btn-flat");
            b->setFixedSize(52, 52);
            b->setIcon(QIcon(QStringLiteral(":/icons/assets/icons/") + icon + ".svg"));
            b->setIconSize(QSize(32, 32));
            controls->addWidget(b);
        }
        controls->addStretch(1);
        player_layout->addLayout(controls);
        column->addWidget(player, 1);

        auto *sources_line = new QHBoxLayout;
        sources_line->addWidget(heading(QStringLiteral("Sources")));
        sources_line->addStretch(1);
        auto *mode = button_with_class(QStringLiteral("Switching Mode"), "btn-flat");
        mode->setStyleSheet(QStringLiteral("font-weight: 500; padding: 0 10px;"));
        mode->setFixedHeight(34);
        sources_menu = new QMenu(mode);
        auto *modes = new QActionGroup(sources_menu);
        for (const char *text :
             {"Auto select", "After closing the active - switch to the first one in the list",
              "Don't switch to another player after closing active"}) {
            QAction *action = sources_menu->addAction(QString::fromLatin1(text));
            action->setCheckable(true);
            modes->addAction(action);
        }
        sources_menu->actions().first()->setChecked(true);
        mode->setMenu(sources_menu);
        sources_line->addWidget(mode);
        column->addLayout(sources_line);

        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setFixedHeight(158);
        auto *list = frame_with_class("group");
        auto *list_layout = new QVBoxLayout(list);
        list_layout->setContentsMargins(0, 0, 0, 0);
        list_layout->setSpacing(0);
        auto *radios = new QButtonGroup(list);
        const struct {
            const char *name;
            bool active, blocked;
        } rows[] = {{"Spotify", true, false}, {"mpv", false, false}, {"Firefox", false, true}};
        bool first = true;
        for (const auto &r : rows) {
            if (!first)
                list_layout->addWidget(divider());
            first = false;
            auto *row = new QWidget;
            row->setAttribute(Qt::WA_StyledBackground);
            row->setProperty("type", QStringLiteral("source_item"));
            row->setFixedHeight(52);
            auto *row_layout = new QHBoxLayout(row);
            row_layout->setContentsMargins(12, 8, 12, 8);
            auto *radio = new QRadioButton(QString::fromLatin1(r.name));
            radio->setChecked(r.active);
            radio->setEnabled(!r.blocked);
            radios->addButton(radio);
            row_layout->addWidget(radio);
            row_layout->addStretch(1);
            auto *block = button_with_class(
                r.blocked ? QStringLiteral("Allow") : QStringLiteral("Disallow"), "btn-flat");
            block->setFixedHeight(34);
            block->setStyleSheet(
                QStringLiteral("padding-left: 10px; padding-right: 10px; font-weight: 500;"));
            row_layout->addWidget(block);
            list_layout->addWidget(row);
        }
        scroll->setWidget(list);
        column->addWidget(scroll);

        auto *legal = new QTextBrowser;
        legal->setObjectName(QStringLiteral("text_browser"));
        legal->setStyleSheet(
            QStringLiteral("#text_browser {padding-left: 10px; background: transparent;}"));
        legal->setFrameShape(QFrame::NoFrame);
        legal->setHtml(read_asset(QStringLiteral("license.html")));
        legal->setFixedHeight(120);
        column->addWidget(legal);
        return column;
    }
};

QColor pixel(QWidget *widget, QPoint at) {
    return widget->grab().toImage().pixelColor(at);
}

bool is_greyish(const QColor &c) {
    return qAbs(c.red() - c.green()) < 16 && qAbs(c.green() - c.blue()) < 16;
}

} // namespace

class TestStylesheets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        register_resources();
        QApplication::setStyle(QStringLiteral("fusion"));
        QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles, true);
        QVERIFY(!sheet(true).isEmpty());
        g_previous_handler = qInstallMessageHandler(catch_style_warnings);
    }

    void cleanupTestCase() {
        qInstallMessageHandler(g_previous_handler);
        qApp->setStyleSheet(QString());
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

    void looks_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << true;
        QTest::newRow("light") << false;
    }

    void looks() {
        QFETCH(bool, dark);
        g_style_warnings.clear();
        icon_manager().set_dark_theme(dark);
        qApp->setStyleSheet(sheet(dark));

        Gallery gallery;
        gallery.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gallery));
        QVERIFY2(g_style_warnings.isEmpty(), qPrintable(g_style_warnings.join(QLatin1Char('\n'))));

        // Window ground: dark or light.
        const QColor ground = pixel(&gallery, QPoint(gallery.width() - 3, gallery.height() - 3));
        QVERIFY2(dark ? ground.lightness() < 40 : ground.lightness() > 225,
                 qPrintable(ground.name()));

        // The connect button's two looks, selected through one `class` text each.
        const QColor accent =
            pixel(gallery.connect_button, gallery.connect_button->rect().center());
        QVERIFY2(!is_greyish(accent) && accent.red() > 140, qPrintable(accent.name()));
        const QColor cancel =
            pixel(gallery.cancel_button, gallery.cancel_button->rect().center() + QPoint(0, 18));
        QVERIFY2(is_greyish(cancel), qPrintable(cancel.name()));

        QVERIFY(gallery.grab().save(
            QDir(shell::shots_dir())
                .filePath(QStringLiteral("gallery-%1.png")
                              .arg(dark ? QLatin1String("dark") : QLatin1String("light")))));
        gallery.sources_menu->popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(gallery.sources_menu));
        QVERIFY(gallery.sources_menu->grab().save(
            QDir(shell::shots_dir())
                .filePath(QStringLiteral("menu-%1.png")
                              .arg(dark ? QLatin1String("dark") : QLatin1String("light")))));
        gallery.sources_menu->hide();
        QVERIFY2(g_style_warnings.isEmpty(), qPrintable(g_style_warnings.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestStylesheets)
#include "tst_stylesheets.moc"
