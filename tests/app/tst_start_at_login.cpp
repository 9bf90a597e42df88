// Start at login from end to end, as a user meets it: the settings' switch
// writes the autostart entry, the entry's command is read back the way GLib's
// desktop support reads it and started in a session of the test's own (an X
// server, a session bus with a tray host, the lab's app host for a network),
// and the app it starts sits in the tray with no window while the link
// searches. Switched off, the entry goes.

#include "autostart_switch.h"
#include "lab.h"
#include "prefs/definitions.h"
#include "prefs/prefs.h"
#include "shell/locale_manager.h"
#include "shell/resources.h"
#include "shell_support.h"
#include "ui/main_settings_dialog.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gio/gdesktopappinfo.h>

#include <algorithm>

namespace {

const QString watcher_service = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString item_interface = QStringLiteral("org.kde.StatusNotifierItem");

// The tray host's half that applications talk to, as desktop panels provide
// it: a tray host is registered, and each item that registers is listed until
// its owner leaves the bus.
class TrayWatcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registered_items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ host_registered)
    Q_PROPERTY(int ProtocolVersion READ protocol_version)

public:
    TrayWatcher() {
        _owners.setConnection(QDBusConnection::sessionBus());
        _owners.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        connect(&_owners, &QDBusServiceWatcher::serviceUnregistered, this,
                [this](const QString &service) {
                    _owners.removeWatchedService(service);
                    const QStringList registered = items;
                    for (const QString &item : registered) {
                        if (item.startsWith(service + u'/')) {
                            items.removeOne(item);
                            Q_EMIT StatusNotifierItemUnregistered(item);
                        }
                    }
                });
    }

    bool publish() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                                  QDBusConnection::ExportAllSlots |
                                      QDBusConnection::ExportAllSignals |
                                      QDBusConnection::ExportAllProperties) &&
               bus.registerService(watcher_service);
    }

    QStringList registered_items() const { return items; }
    bool host_registered() const { return true; }
    int protocol_version() const { return 0; }

    // Registered items as "<bus name>/<object path>".
    QStringList items;

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString &service) {
        // An item names its bus name, or only a path on the caller's own.
        const QString owner = service.startsWith(u'/') ? message().service() : service;
        const QString path =
            service.startsWith(u'/') ? service : QStringLiteral("/StatusNotifierItem");
        const QString item = owner + path;
        if (items.contains(item))
            return;
        items << item;
        _owners.addWatchedService(owner);
        Q_EMIT StatusNotifierItemRegistered(item);
    }
    void RegisterStatusNotifierHost(const QString &) { Q_EMIT StatusNotifierHostRegistered(); }

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString &item);
    void StatusNotifierItemUnregistered(const QString &item);
    void StatusNotifierHostRegistered();
    void StatusNotifierHostUnregistered();

private:
    QDBusServiceWatcher _owners;
};

// An X server of the test's own; -displayfd picks a free display without the
// races of guessing one.
class XServer {
public:
    bool start() {
        _process.start(QStringLiteral("Xvfb"),
                       {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                        // Clients come and go (xwininfo): no reset when the last leaves.
                        "-noreset"});
        if (!_process.waitForStarted(10000))
            return false;
        QByteArray out;
        while (!out.contains('\n') && _process.waitForReadyRead(30000))
            out += _process.readAllStandardOutput();
        bool ok = false;
        const int number = out.trimmed().toInt(&ok);
        if (ok)
            display = u':' + QString::number(number);
        return ok;
    }
    ~XServer() {
        _process.terminate();
        _process.waitForFinished(10000);
    }
    QString display;

private:
    QProcess _process;
};

// Top-level windows the X server shows, "<id> <name>". With no window manager
// every window a client maps is a child of the root.
QStringList mapped_windows(const QString &display) {
    const auto run = [&display](const QStringList &arguments) {
        QProcess xwininfo;
        xwininfo.start(QStringLiteral("xwininfo"), QStringList{"-display", display} + arguments);
        xwininfo.waitForFinished(30000);
        return QString::fromLocal8Bit(xwininfo.readAllStandardOutput());
    };
    static const QRegularExpression child(QStringLiteral("^\\s+(0x[0-9a-f]+) (.*)$"),
                                          QRegularExpression::MultilineOption);
    QStringList mapped;
    auto children = child.globalMatch(run({"-root", "-children"}));
    while (children.hasNext()) {
        const QRegularExpressionMatch window = children.next();
        if (run({"-id", window.captured(1)}).contains(QStringLiteral("Map State: IsViewable")))
            mapped << window.captured(1) + u' ' + window.captured(2);
    }
    return mapped;
}

// The command a desktop starts for the entry, read with GLib's desktop entry
// support: the key file's escapes, the field codes ("%%" is a '%'; the entry
// needs no others) and the Exec quoting are undone in that order.
QStringList entry_command(const QString &path, QString &error) {
    GDesktopAppInfo *info =
        g_desktop_app_info_new_from_filename(QFile::encodeName(path).constData());
    if (!info) {
        error = QStringLiteral("GLib rejects the entry (or finds no program in it)");
        return {};
    }
    const auto release = qScopeGuard([info] { g_object_unref(info); });
    if (g_desktop_app_info_get_is_hidden(info) ||
        !g_desktop_app_info_get_boolean(info, "X-GNOME-Autostart-enabled")) {
        error = QStringLiteral("the entry is turned off");
        return {};
    }
    const QString exec = QString::fromUtf8(g_app_info_get_commandline(G_APP_INFO(info)));
    QString expanded;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        if (exec.at(i) == u'%') {
            if (i + 1 >= exec.size() || exec.at(i + 1) != u'%') {
                error = QStringLiteral("a field code in ") + exec;
                return {};
            }
            ++i;
        }
        expanded += exec.at(i);
    }
    gint argc = 0;
    gchar **argv = nullptr;
    GError *parse_error = nullptr;
    if (!g_shell_parse_argv(expanded.toUtf8().constData(), &argc, &argv, &parse_error)) {
        error = QString::fromUtf8(parse_error->message);
        g_error_free(parse_error);
        return {};
    }
    QStringList command;
    for (gint i = 0; i < argc; ++i)
        command << QString::fromUtf8(argv[i]);
    g_strfreev(argv);
    return command;
}

// A call on the private bus. (QDBusInterface would introspect first and keep
// what it learnt in a cache Qt never frees.)
QDBusMessage call(const QString &service, const QString &path, const QString &interface,
                  const QString &method, const QVariantList &arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 30000);
}

QVariant bus_property(const QString &service, const QString &path, const QString &interface,
                      const QString &name) {
    const QDBusMessage reply =
        call(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
             QStringLiteral("Get"), {interface, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qvariant_cast<QDBusVariant>(reply.arguments().first()).variant();
}

// The link's state as the app last logged it ("tavelorium.link: status N ...").
int last_link_status(const QString &out) {
    static const QRegularExpression status(QStringLiteral("tavelorium\\.link: status (\\d+)"));
    int last = -1;
    auto lines = status.globalMatch(out);
    while (lines.hasNext())
        last = lines.next().captured(1).toInt();
    return last;
}

// The sizes of a StatusNotifierItem's pixmaps (width, height, ARGB bytes);
// an invalid size for one whose bytes do not fill it.
QList<QSize> pixmap_sizes(const QDBusArgument &pixmaps) {
    QList<QSize> sizes;
    pixmaps.beginArray();
    while (!pixmaps.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray bytes;
        pixmaps.beginStructure();
        pixmaps >> width >> height >> bytes;
        pixmaps.endStructure();
        const bool filled =
            width > 0 && height > 0 && bytes.size() == qsizetype(width) * height * 4;
        sizes << (filled ? QSize(width, height) : QSize());
    }
    pixmaps.endArray();
    return sizes;
}

struct MenuEntry {
    int id;
    QString label;
};

// A com.canonical.dbusmenu layout: (id, properties, children as variants).
void read_menu(const QDBusArgument &layout, QList<MenuEntry> &entries) {
    int id = 0;
    QVariantMap properties;
    layout.beginStructure();
    layout >> id >> properties;
    entries.append({id, properties.value(QStringLiteral("label")).toString()});
    layout.beginArray();
    while (!layout.atEnd()) {
        QDBusVariant child;
        layout >> child;
        read_menu(qvariant_cast<QDBusArgument>(child.variant()), entries);
    }
    layout.endArray();
    layout.endStructure();
}

} // namespace

class TestStartAtLogin : public QObject {
    Q_OBJECT

    QTemporaryDir _root;
    QString _entry;
    // The entry names this link to the built program: a folder name with the
    // characters the entry must escape shows the escapes undone as written.
    // ('%' stays out: GLib looks for the program before it expands "%%".)
    QString _program;

private Q_SLOTS:
    void initTestCase() {
        for (const char *tool : {"Xvfb", "xwininfo"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);
        QVERIFY(_root.isValid());
        const QDir root(_root.path());
        QVERIFY(root.mkpath(QStringLiteral("config")));
        qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toUtf8());
        QCOMPARE(prefs().path(), root.filePath(QStringLiteral("config/tavelorium/prefs.ini")));
        register_resources();
        locale_manager().load_lang();
        _entry = root.filePath(QStringLiteral("config/autostart/" TAV_DESKTOP_ID ".desktop"));

        const QString folder = root.filePath(QStringLiteral("My $HOME `apps` \"quoted\" \\ here"));
        QVERIFY(root.mkpath(folder));
        _program = QDir(folder).filePath(QStringLiteral("tavelorium-connect"));
        QVERIFY(QFile::link(shell::app_binary(), _program));
        // The dialog runs in this test, whose own binary the entry would start;
        // APPIMAGE is how the app is told the program to start is another file.
        qputenv("APPIMAGE", _program.toUtf8());

        // Neither the tray preference nor automatic search: what the start
        // shows and does comes from the entry's option alone.
        prefs().set(PrefsKey::LANG, QStringLiteral("en"));
        prefs().set(PrefsKey::SHOW_TRAY, QStringLiteral("0"));
        prefs().set(PrefsKey::AUTO_SOCKET_CONNECT, QStringLiteral("0"));
    }

    void round_trip() {
        // On: the entry is there, and a desktop would start it.
        QVERIFY(!QFile::exists(_entry));
        QVERIFY(click_autostart_switch(true));
        QVERIFY(QFile::exists(_entry));
        QString error;
        const QStringList command = entry_command(_entry, error);
        QVERIFY2(!command.isEmpty(), qPrintable(error));
        QCOMPARE(command, (QStringList{_program, QStringLiteral("--background")}));

        // The session the login starts it in: a tray host on the session bus
        // (this test's private one) and an X server.
        TrayWatcher watcher;
        QVERIFY(watcher.publish());
        XServer x;
        QVERIFY(x.start());
        QCOMPARE(mapped_windows(x.display), QStringList{});

        // Qt takes a runtime folder only when no one else may enter it.
        QDir(_root.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(_root.filePath(QStringLiteral("run")), QFileDevice::ReadOwner |
                                                                         QFileDevice::WriteOwner |
                                                                         QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"APPIMAGE", "TAVELORIUM_SRC_DIR", "WAYLAND_DISPLAY",
                                 "XDG_CURRENT_DESKTOP", "QT_QPA_PLATFORMTHEME"})
            env.remove(QString::fromLatin1(name));
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", x.display);
        env.insert("HOME", _root.path());
        env.insert("XDG_RUNTIME_DIR", _root.filePath(QStringLiteral("run")));
        env.insert("QT_LOGGING_RULES", "tavelorium.*.info=true");
        lab::Process app;
        app.start(QString(), command.first(), command.mid(1), env);
        QVERIFY2(app.process().state() == QProcess::Running,
                 qPrintable(app.process().errorString()));
        const auto read = [&app] { return app.lines().join(u'\n'); };
        const auto dump = qScopeGuard([&] {
            if (QTest::currentTestFailed())
                qWarning().noquote() << "app output:\n" << read();
        });

        // In the tray, searching for the phone (on the lab's LAN its hellos
        // have a way out, so it keeps searching), no window.
        QTRY_VERIFY_WITH_TIMEOUT(read().contains("started in the background, in the tray") &&
                                     last_link_status(read()) == 1 && watcher.items.size() == 1,
                                 60000);
        const QString item = watcher.items.first();
        const QString item_service = item.section(u'/', 0, 0);
        const QString item_path = item.mid(item_service.size());
        const auto icon = [&](const char *name) {
            return bus_property(item_service, item_path, item_interface, QString::fromLatin1(name));
        };
        QCOMPARE(icon("Status").toString(), QStringLiteral("Active"));
        QCOMPARE(icon("Title").toString(), QLatin1String(APP_DISPLAY_NAME));
        // The logo, as ARGB pixels of one size or more.
        const QList<QSize> sizes = pixmap_sizes(qvariant_cast<QDBusArgument>(icon("IconPixmap")));
        QVERIFY(!sizes.isEmpty());
        QVERIFY(!sizes.contains(QSize()));
        QCOMPARE(mapped_windows(x.display), QStringList{});
        QCOMPARE(app.process().state(), QProcess::Running);
        QCOMPARE(last_link_status(read()), 1);

        // The tray's menu brings the main window up: what the check above
        // looks for would have been seen.
        const QString menu_path = icon("Menu").value<QDBusObjectPath>().path();
        const QString menu = QStringLiteral("com.canonical.dbusmenu");
        const QDBusMessage layout = call(item_service, menu_path, menu, QStringLiteral("GetLayout"),
                                         {0, -1, QStringList{}});
        QVERIFY2(layout.type() == QDBusMessage::ReplyMessage, qPrintable(layout.errorMessage()));
        QList<MenuEntry> entries;
        read_menu(qvariant_cast<QDBusArgument>(layout.arguments().at(1)), entries);
        const auto show = std::find_if(entries.cbegin(), entries.cend(), [](const MenuEntry &e) {
            return e.label == QStringLiteral("Show Tavelorium");
        });
        QVERIFY(show != entries.cend());
        const QDBusMessage clicked =
            call(item_service, menu_path, menu, QStringLiteral("Event"),
                 {show->id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
        QVERIFY2(clicked.type() == QDBusMessage::ReplyMessage, qPrintable(clicked.errorMessage()));
        QTRY_VERIFY_WITH_TIMEOUT(mapped_windows(x.display).size() == 1, 60000);
        QVERIFY2(mapped_windows(x.display).first().contains(QLatin1String(APP_DISPLAY_NAME)),
                 qPrintable(mapped_windows(x.display).join(u'\n')));

        // Ended as a session ends it: cleanly, and its icon leaves the tray.
        app.terminate();
        QTRY_VERIFY_WITH_TIMEOUT(app.process().state() == QProcess::NotRunning, 30000);
        QCOMPARE(app.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.process().exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(watcher.items, QStringList{}, 30000);

        // Off: the entry is gone.
        QVERIFY(click_autostart_switch(false));
        QVERIFY(!QFile::exists(_entry));
    }
};

QTEST_MAIN(TestStartAtLogin)
#include "tst_start_at_login.moc"
