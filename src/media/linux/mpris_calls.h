#pragma once

#include <QString>

#include <functional>
#include <memory>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GCancellable GCancellable;
typedef struct _GVariant GVariant;

// Direct MPRIS calls to one player, each with a bounded wait. libplayerctl's
// own calls wait up to D-Bus's 25 seconds, and its metadata read ends the
// process when the player cannot answer; these report a failure instead.

struct VariantUnref {
    void operator()(GVariant *v) const;
};
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

// The well-known bus name of the player instance "mpv.instance42".
QString mpris_bus_name(const QString &instance);

// The player's "Metadata" property (a{sv}); null on any failure, with the
// reason in `error` when given. Waits on the calling thread's default context.
VariantPtr read_mpris_metadata(GDBusConnection *bus, const QString &bus_name, int timeout_ms,
                               GCancellable *cancellable, QString *error = nullptr);

// The same without waiting: `done` runs later on the calling thread's
// thread-default main context, with the metadata or null and the reason.
// When `cancellable` is cancelled, `done` still runs (with null).
void read_mpris_metadata_async(GDBusConnection *bus, const QString &bus_name, int timeout_ms,
                               GCancellable *cancellable,
                               std::function<void(VariantPtr metadata, const QString &error)> done);

// Asks for all properties of org.mpris.MediaPlayer2.Player at once
// (Properties.GetAll), the question libplayerctl asks, waiting up to D-Bus's
// 25 s, when it makes a player for the name. Without waiting: `done` gets an
// empty text when the player answered, else the reason, as above.
void read_mpris_player_properties_async(GDBusConnection *bus, const QString &bus_name,
                                        int timeout_ms, GCancellable *cancellable,
                                        std::function<void(const QString &error)> done);

// Calls a method of org.mpris.MediaPlayer2.Player ("PlayPause", "Next",
// "Previous") without waiting; `done` gets an empty text on success, else the
// reason, as above.
void call_mpris_player_method(GDBusConnection *bus, const QString &bus_name, const char *method,
                              int timeout_ms, GCancellable *cancellable,
                              std::function<void(const QString &error)> done);
