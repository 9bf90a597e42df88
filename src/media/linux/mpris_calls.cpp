/*
 * Sends D-Bus requests to one MPRIS player and turns each reply, or the lack of one, into a result
 * the caller can test. The metadata reads, blocking or not, send the same Properties.Get request
 * and pass the reply through one unwrapping step, so both accept and reject the same replies. The
 * calls where only the arrival of an answer counts share a second helper that discards the reply's
 * content. The asynchronous calls keep no state between them: each carries its callback on the
 * heap until GIO delivers the result.
 */
#include "media/linux/mpris_calls.h"

#include "media/linux/gerror_message.h"

#include <gio/gio.h>

namespace {

constexpr const char *MPRIS_PATH = "/org/mpris/MediaPlayer2";
constexpr const char *PLAYER_INTERFACE = "org.mpris.MediaPlayer2.Player";

// Returns a floating reference, which the D-Bus call it is passed to takes over, so callers must
// not unref it.
GVariant *metadata_request() {
    return g_variant_new("(ss)", PLAYER_INTERFACE, "Metadata");
}

// The a{sv} inside a Properties.Get reply "(v)"; null when it is not one.
VariantPtr unwrap_metadata(GVariant *reply, QString *error) {
    if (!reply)
        return nullptr;
    GVariant *boxed = nullptr;
    // "v" hands out a new reference to the inner value, so `boxed` stays valid after the reply is
    // released.
    g_variant_get(reply, "(v)", &boxed);
    g_variant_unref(reply);
    // The reply type "(v)" only guarantees some variant: a player that answers with a string
    // passes the call's own type check and is turned away here.
    if (boxed && g_variant_is_of_type(boxed, G_VARIANT_TYPE_VARDICT))
        return VariantPtr(boxed);
    if (boxed)
        g_variant_unref(boxed);
    if (error)
        *error = QStringLiteral("Metadata is not a dictionary");
    return nullptr;
}

// Carries a callback through GIO's untyped user-data pointer. The completion handler takes
// ownership, so it is freed once the callback has run.
template <typename Done> struct Pending { Done done; };

} // namespace

void VariantUnref::operator()(GVariant *v) const {
    g_variant_unref(v);
}

QString mpris_bus_name(const QString &instance) {
    return QStringLiteral("org.mpris.MediaPlayer2.") + instance;
}

VariantPtr read_mpris_metadata(GDBusConnection *bus, const QString &bus_name, int timeout_ms,
                               GCancellable *cancellable, QString *error) {
    GError *failure = nullptr;
    GVariant *reply = g_dbus_connection_call_sync(
        bus, bus_name.toUtf8().constData(), MPRIS_PATH, "org.freedesktop.DBus.Properties", "Get",
        metadata_request(), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, timeout_ms,
        cancellable, &failure);
    if (!reply) {
        const QString message = take_message(failure);
        if (error)
            *error = message;
        return nullptr;
    }
    return unwrap_metadata(reply, error);
}

void read_mpris_metadata_async(
    GDBusConnection *bus, const QString &bus_name, int timeout_ms, GCancellable *cancellable,
    std::function<void(VariantPtr metadata, const QString &error)> done) {
    using Done = std::function<void(VariantPtr, const QString &)>;
    auto *pending = new Pending<Done>{std::move(done)};
    g_dbus_connection_call(
        bus, bus_name.toUtf8().constData(), MPRIS_PATH, "org.freedesktop.DBus.Properties", "Get",
        metadata_request(), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, timeout_ms,
        cancellable,
        [](GObject *source, GAsyncResult *result, gpointer data) {
            // GIO completes a call exactly once, also after a timeout or cancellation, so this is
            // the one place that frees `pending`.
            std::unique_ptr<Pending<Done>> owned(static_cast<Pending<Done> *>(data));
            GError *failure = nullptr;
            GVariant *reply =
                g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &failure);
            QString error;
            VariantPtr metadata;
            if (reply)
                metadata = unwrap_metadata(reply, &error);
            else
                error = take_message(failure);
            owned->done(std::move(metadata), error);
        },
        pending);
}

namespace {

// A call whose answer only matters for whether it came.
void call_for_answer(GDBusConnection *bus, const QString &bus_name, const char *interface,
                     const char *method, GVariant *parameters, int timeout_ms,
                     GCancellable *cancellable, std::function<void(const QString &error)> done) {
    using Done = std::function<void(const QString &)>;
    auto *pending = new Pending<Done>{std::move(done)};
    g_dbus_connection_call(
        bus, bus_name.toUtf8().constData(), MPRIS_PATH, interface, method, parameters, nullptr,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, timeout_ms, cancellable,
        [](GObject *source, GAsyncResult *result, gpointer data) {
            std::unique_ptr<Pending<Done>> owned(static_cast<Pending<Done> *>(data));
            GError *failure = nullptr;
            GVariant *reply =
                g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &failure);
            if (reply) {
                g_variant_unref(reply);
                owned->done(QString());
            } else {
                owned->done(take_message(failure));
            }
        },
        pending);
}

} // namespace

void read_mpris_player_properties_async(GDBusConnection *bus, const QString &bus_name,
                                        int timeout_ms, GCancellable *cancellable,
                                        std::function<void(const QString &error)> done) {
    call_for_answer(bus, bus_name, "org.freedesktop.DBus.Properties", "GetAll",
                    g_variant_new("(s)", PLAYER_INTERFACE), timeout_ms, cancellable,
                    std::move(done));
}

void call_mpris_player_method(GDBusConnection *bus, const QString &bus_name, const char *method,
                              int timeout_ms, GCancellable *cancellable,
                              std::function<void(const QString &error)> done) {
    // Null parameters send an empty argument list, so this only suits methods that take no
    // arguments.
    call_for_answer(bus, bus_name, PLAYER_INTERFACE, method, nullptr, timeout_ms, cancellable,
                    std::move(done));
}
