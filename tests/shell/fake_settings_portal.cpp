// A desktop settings portal of the tests' own, for a private session bus: it
// owns org.freedesktop.portal.Desktop and serves the appearance colour scheme.
//
//   fake_settings_portal [--value N|none] [--read-only] [--silent]
//
//   --value N     the "color-scheme" value served (default 0); "none": the
//                 portal does not know the setting
//   --read-only   only the first version's method, Read, whose answer wraps
//                 the value in a second variant
//   --silent      takes every call and never answers it
//
// Commands on standard input, one a line:
//   set N         changes the value and emits SettingChanged
//   other N       emits SettingChanged for another appearance key
// It reports "ready" once it owns the name, "answered <method>" or
// "holding <method>" per call, and ends when standard input closes.

#include <gio/gio.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr char SERVICE[] = "org.freedesktop.portal.Desktop";
constexpr char PATH[] = "/org/freedesktop/portal/desktop";
constexpr char INTERFACE[] = "org.freedesktop.portal.Settings";
constexpr char APPEARANCE[] = "org.freedesktop.appearance";
constexpr char KEY[] = "color-scheme";

constexpr char XML_CURRENT[] = R"(<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
    <method name="ReadOne"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
    <signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
  </interface>
</node>)";

constexpr char XML_FIRST_VERSION[] = R"(<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
    <signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
  </interface>
</node>)";

struct Portal {
    long value = 0; // negative: the setting is unknown
    bool read_only = false;
    bool silent = false;
    GDBusConnection *connection = nullptr;
    GMainLoop *loop = nullptr;
    std::vector<GDBusMethodInvocation *> held;
    std::string line;
};

Portal portal;

void report(const char *what, const char *detail = "") {
    std::printf("%s%s%s\n", what, *detail ? " " : "", detail);
    std::fflush(stdout);
}

void on_method(GDBusConnection *, const gchar *, const gchar *, const gchar *, const gchar *method,
               GVariant *parameters, GDBusMethodInvocation *invocation, gpointer) {
    if (portal.silent) {
        portal.held.push_back(invocation);
        report("holding", method);
        return;
    }
    const gchar *name_space = nullptr;
    const gchar *key = nullptr;
    g_variant_get(parameters, "(&s&s)", &name_space, &key);
    if (portal.value < 0 || std::strcmp(name_space, APPEARANCE) != 0 ||
        std::strcmp(key, KEY) != 0) {
        g_dbus_method_invocation_return_dbus_error(
            invocation, "org.freedesktop.portal.Error.NotFound", "Requested setting not found");
    } else {
        GVariant *value = g_variant_new_uint32(static_cast<guint32>(portal.value));
        if (std::strcmp(method, "Read") == 0)
            value = g_variant_new_variant(value);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
    }
    report("answered", method);
}

void emit_change(const char *key, long value) {
    g_dbus_connection_emit_signal(
        portal.connection, nullptr, PATH, INTERFACE, "SettingChanged",
        g_variant_new("(ssv)", APPEARANCE, key, g_variant_new_uint32(static_cast<guint32>(value))),
        nullptr);
    g_dbus_connection_flush_sync(portal.connection, nullptr, nullptr);
    report("emitted", key);
}

void run_command(const std::string &line) {
    char word[16] = {};
    long value = 0;
    if (std::sscanf(line.c_str(), "%15s %ld", word, &value) != 2)
        return;
    if (std::strcmp(word, "set") == 0) {
        portal.value = value;
        emit_change(KEY, value);
    } else if (std::strcmp(word, "other") == 0) {
        emit_change("accent-color", value);
    }
}

gboolean on_stdin(GIOChannel *, GIOCondition, gpointer) {
    char buffer[256];
    // Whatever has arrived, without waiting for more.
    const ssize_t count = read(0, buffer, sizeof buffer);
    if (count <= 0) {
        g_main_loop_quit(portal.loop);
        return G_SOURCE_REMOVE;
    }
    portal.line.append(buffer, static_cast<std::size_t>(count));
    for (std::size_t end; (end = portal.line.find('\n')) != std::string::npos;) {
        run_command(portal.line.substr(0, end));
        portal.line.erase(0, end + 1);
    }
    return G_SOURCE_CONTINUE;
}

void on_bus(GDBusConnection *connection, const gchar *, gpointer) {
    portal.connection = connection;
    GDBusNodeInfo *node =
        g_dbus_node_info_new_for_xml(portal.read_only ? XML_FIRST_VERSION : XML_CURRENT, nullptr);
    static const GDBusInterfaceVTable vtable = {on_method, nullptr, nullptr, {}};
    g_dbus_connection_register_object(connection, PATH, node->interfaces[0], &vtable, nullptr,
                                      nullptr, nullptr);
    g_dbus_node_info_unref(node);
}

void on_name(GDBusConnection *, const gchar *, gpointer) {
    report("ready");
}

void on_name_lost(GDBusConnection *, const gchar *, gpointer) {
    std::fprintf(stderr, "fake_settings_portal: lost or never got the portal's name\n");
    std::exit(1);
}

} // namespace

int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--value" && i + 1 < argc) {
            const std::string value = argv[++i];
            portal.value = value == "none" ? -1 : std::strtol(value.c_str(), nullptr, 10);
        } else if (arg == "--read-only") {
            portal.read_only = true;
        } else if (arg == "--silent") {
            portal.silent = true;
        } else {
            std::fprintf(stderr, "fake_settings_portal: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    portal.loop = g_main_loop_new(nullptr, FALSE);
    GIOChannel *input = g_io_channel_unix_new(0);
    g_io_add_watch(input, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), on_stdin, nullptr);
    // Replaces a portal that an earlier test case left behind.
    g_bus_own_name(G_BUS_TYPE_SESSION, SERVICE,
                   GBusNameOwnerFlags(G_BUS_NAME_OWNER_FLAGS_REPLACE |
                                      G_BUS_NAME_OWNER_FLAGS_ALLOW_REPLACEMENT),
                   on_bus, on_name, on_name_lost, nullptr, nullptr);
    g_main_loop_run(portal.loop);
    return 0;
}
