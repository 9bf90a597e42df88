#include "shell/appearance_portal.h"

#include "shell/shell_log.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <gio/gio.h>

#include <cstring>
#include <optional>

namespace {

constexpr char PORTAL_SERVICE[] = "org.freedesktop.portal.Desktop";
constexpr char PORTAL_PATH[] = "/org/freedesktop/portal/desktop";
constexpr char SETTINGS_INTERFACE[] = "org.freedesktop.portal.Settings";
constexpr char APPEARANCE_NAMESPACE[] = "org.freedesktop.appearance";
constexpr char COLOR_SCHEME_KEY[] = "color-scheme";

// The first version of the portal only has Read, whose answer wraps the value
// in one more variant than ReadOne's does; peel off however many there are.
std::optional<quint32> uint_inside(GVariant *value) {
    GVariant *inner = g_variant_ref(value);
    while (g_variant_is_of_type(inner, G_VARIANT_TYPE_VARIANT)) {
        GVariant *next = g_variant_get_variant(inner);
        g_variant_unref(inner);
        inner = next;
    }
    std::optional<quint32> number;
    if (g_variant_is_of_type(inner, G_VARIANT_TYPE_UINT32))
        number = g_variant_get_uint32(inner);
    g_variant_unref(inner);
    return number;
}

ColorScheme scheme_inside(GVariant *value) {
    const std::optional<quint32> number = uint_inside(value);
    return number ? AppearancePortal::from_portal_value(*number) : ColorScheme::Unknown;
}

// Mirrors where GLib looks for the session bus, minus its last resort: with
// neither an address nor a per-user bus socket it would spawn dbus-launch and
// wait for it, on this thread.
bool session_bus_known() {
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}

QString message_of(const GError *error) {
    return error ? QString::fromUtf8(error->message) : QString();
}

// What a pending call hands back to its callback. Cancelled calls still report
// back after the portal object is gone, so they hold a guard, not the object.
struct Pending {
    QPointer<AppearancePortal> portal;
    bool read_one = true;
};

} // namespace

struct AppearancePortal::Bus {
    GCancellable *cancel = g_cancellable_new();
    GDBusConnection *connection = nullptr;
    guint subscription = 0;

    ~Bus() {
        g_cancellable_cancel(cancel);
        // No callback of this subscription runs once it is gone, even one
        // already queued on the main context.
        if (subscription != 0)
            g_dbus_connection_signal_unsubscribe(connection, subscription);
        if (connection)
            g_object_unref(connection);
        g_object_unref(cancel);
    }

    static void on_bus(GObject *, GAsyncResult *result, gpointer data) {
        std::unique_ptr<Pending> pending(static_cast<Pending *>(data));
        GError *error = nullptr;
        GDBusConnection *connection = g_bus_get_finish(result, &error);
        AppearancePortal *portal = pending->portal;
        if (!portal || !connection) {
            if (portal) {
                qCInfo(lcShell).noquote()
                    << "no session bus for the settings portal:" << message_of(error);
                portal->_settle();
            }
            if (connection)
                g_object_unref(connection);
            g_clear_error(&error);
            return;
        }
        Bus &bus = *portal->_bus;
        bus.connection = connection;
        // Subscribed before asking, so that no change falls between the answer
        // and the subscription.
        bus.subscription = g_dbus_connection_signal_subscribe(
            connection, PORTAL_SERVICE, SETTINGS_INTERFACE, "SettingChanged", PORTAL_PATH,
            APPEARANCE_NAMESPACE, G_DBUS_SIGNAL_FLAGS_NONE, &Bus::on_changed, portal, nullptr);
        read(*portal, true);
    }

    static void read(AppearancePortal &portal, bool read_one) {
        Bus &bus = *portal._bus;
        g_dbus_connection_call(bus.connection, PORTAL_SERVICE, PORTAL_PATH, SETTINGS_INTERFACE,
                               read_one ? "ReadOne" : "Read",
                               g_variant_new("(ss)", APPEARANCE_NAMESPACE, COLOR_SCHEME_KEY),
                               G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, -1, bus.cancel,
                               &Bus::on_read, new Pending{&portal, read_one});
    }

    static void on_read(GObject *source, GAsyncResult *result, gpointer data) {
        std::unique_ptr<Pending> pending(static_cast<Pending *>(data));
        GError *error = nullptr;
        GVariant *reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        AppearancePortal *portal = pending->portal;
        if (!portal) {
            if (reply)
                g_variant_unref(reply);
            g_clear_error(&error);
            return;
        }
        if (!reply) {
            const bool older_portal =
                pending->read_one &&
                g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD);
            if (older_portal) {
                read(*portal, false);
            } else {
                qCInfo(lcShell).noquote()
                    << "the settings portal gave no colour scheme:" << message_of(error);
                portal->_settle();
            }
            g_clear_error(&error);
            return;
        }
        GVariant *value = g_variant_get_child_value(reply, 0);
        portal->_apply(scheme_inside(value));
        g_variant_unref(value);
        g_variant_unref(reply);
        portal->_settle();
    }

    static void on_changed(GDBusConnection *, const gchar *, const gchar *, const gchar *,
                           const gchar *, GVariant *parameters, gpointer data) {
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)")))
            return;
        const gchar *name_space = nullptr;
        const gchar *key = nullptr;
        GVariant *value = nullptr;
        g_variant_get(parameters, "(&s&sv)", &name_space, &key, &value);
        if (std::strcmp(name_space, APPEARANCE_NAMESPACE) == 0 &&
            std::strcmp(key, COLOR_SCHEME_KEY) == 0)
            static_cast<AppearancePortal *>(data)->_apply(scheme_inside(value));
        g_variant_unref(value);
    }
};

AppearancePortal::AppearancePortal(QObject *parent)
    : QObject(parent), _bus(std::make_unique<Bus>()) {
    if (!session_bus_known()) {
        qCInfo(lcShell) << "no session bus: the colour scheme comes from the palette";
        _settled = true;
        return;
    }
    // Connecting happens on GDBus's own worker thread; the result comes back
    // through this thread's main context.
    g_bus_get(G_BUS_TYPE_SESSION, _bus->cancel, &Bus::on_bus, new Pending{this, true});
}

AppearancePortal::~AppearancePortal() = default;

void AppearancePortal::_apply(ColorScheme scheme) {
    if (scheme == _scheme)
        return;
    _scheme = scheme;
    Q_EMIT colorSchemeChanged(scheme);
}

void AppearancePortal::_settle() {
    if (_settled)
        return;
    _settled = true;
    Q_EMIT settledChanged();
}
