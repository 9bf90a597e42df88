// A second desktop media player for the end-to-end test. Two mpv instances
// share the identifier "mpv" and so one row of the source list; this one
// publishes itself on the session bus under a name of its own:
//
//   tav-test-mpris-player NAME TITLE ARTIST [ART_FILE]
//
// It plays nothing; it reports "Playing", the given record, and toggles its
// state on PlayPause, as MPRIS players do.
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <cstdio>

namespace {

// Used both to register the object and as the sender path of its signals; the two must match, or
// clients could not tie a change to this player.
const QString PATH = QStringLiteral("/org/mpris/MediaPlayer2");

class Root : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(bool CanQuit READ no)
    Q_PROPERTY(bool CanRaise READ no)
    Q_PROPERTY(bool HasTrackList READ no)
    Q_PROPERTY(QStringList SupportedUriSchemes READ none)
    Q_PROPERTY(QStringList SupportedMimeTypes READ none)
public:
    Root(QObject *parent, QString name) : QDBusAbstractAdaptor(parent), _name(std::move(name)) {}
    QString identity() const { return _name; }
    bool no() const { return false; }
    QStringList none() const { return {}; }
public Q_SLOTS:
    void Raise() {}
    void Quit() { QCoreApplication::quit(); }

private:
    QString _name;
};

// Sits beside Root on the same parent object, so one path answers for both interfaces. Only the
// playback state changes after construction; the metadata and the other properties stay fixed.
class Player : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ status)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(bool CanPlay READ yes)
    Q_PROPERTY(bool CanPause READ yes)
    Q_PROPERTY(bool CanControl READ yes)
    Q_PROPERTY(bool CanGoNext READ yes)
    Q_PROPERTY(bool CanGoPrevious READ yes)
    Q_PROPERTY(bool CanSeek READ no)
    Q_PROPERTY(double Volume READ volume)
    Q_PROPERTY(qlonglong Position READ position)
public:
    Player(QObject *parent, QVariantMap meta)
        : QDBusAbstractAdaptor(parent), _meta(std::move(meta)) {}
    QString status() const {
        return _playing ? QStringLiteral("Playing") : QStringLiteral("Paused");
    }
    QVariantMap metadata() const { return _meta; }
    bool yes() const { return true; }
    bool no() const { return false; }
    double volume() const { return 1.0; }
    qlonglong position() const { return 0; }
public Q_SLOTS:
    void PlayPause() { set_playing(!_playing); }
    void Play() { set_playing(true); }
    void Pause() { set_playing(false); }
    void Stop() { set_playing(false); }
    void Next() {}
    void Previous() {}

private:
    // Stores the state before building the signal, since status() reads it for the payload. Qt
    // does not announce property changes of an adaptor by itself, so without this signal clients
    // that cache properties would keep the old status. It is sent even if the state stays the
    // same, as on Play while already playing.
    void set_playing(bool playing) {
        _playing = playing;
        QDBusMessage changed =
            QDBusMessage::createSignal(PATH, QStringLiteral("org.freedesktop.DBus.Properties"),
                                       QStringLiteral("PropertiesChanged"));
        // The signal's three arguments in order: the interface, the changed properties with their
        // new values, and the names of properties invalidated without a value, here none.
        changed << QStringLiteral("org.mpris.MediaPlayer2.Player")
                << QVariantMap{{QStringLiteral("PlaybackStatus"), status()}} << QStringList();
        QDBusConnection::sessionBus().send(changed);
    }
    QVariantMap _meta;
    bool _playing = true;
};

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as args[0], so three required arguments make a size of 4 and an
    // optional ART_FILE makes it 5.
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: tav-test-mpris-player NAME TITLE ARTIST [ART_FILE]\n");
        return 2;
    }
    // The value types matter to clients: the track id must travel as a D-Bus object path, and the
    // artist as a list even for one name.
    QVariantMap meta{
        {QStringLiteral("mpris:trackid"),
         QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/tavelorium/track/1")))},
        {QStringLiteral("xesam:title"), args[2]},
        {QStringLiteral("xesam:artist"), QStringList{args[3]}},
    };
    if (args.size() > 4)
        meta.insert(QStringLiteral("mpris:artUrl"), QUrl::fromLocalFile(args[4]).toString());
    QObject object;
    // The parent owns both adaptors and deletes them when main returns. They are attached before
    // registration, so the object is complete once it can be reached.
    new Root(&object, args[1]);
    new Player(&object, meta);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object goes first, so a client that notices the new name already finds the interfaces
    // behind it. Registering the name fails if another process owns it.
    if (!bus.registerObject(PATH, &object) ||
        !bus.registerService(QStringLiteral("org.mpris.MediaPlayer2.") + args[1])) {
        std::fprintf(stderr, "cannot publish on the session bus\n");
        return 1;
    }
    // Printed only once the name is on the bus, so whoever waits for this line can query the
    // player at once. Piped output is buffered, and without the flush the line could stay unseen
    // while the event loop runs.
    std::printf("READY\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "mpris_player.moc"
