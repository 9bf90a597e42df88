/*
 * Detects an X11 compositing manager by polling. The constructor probes once and starts a timer;
 * each tick probes again and emits changed() only when the result differs from _available. On a
 * platform other than xcb no timer starts, and _available keeps its initial true.
 */
#include "shell/translucency.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// A compositor that comes or goes is noticed within this time; the question
// is one short request to the X server.
constexpr int RECHECK_MS = 2000;

xcb_connection_t *x11_connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The screen number of DISPLAY (":0.1" is screen 1).
int default_screen() {
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.lastIndexOf(':');
    // Searching from the colon skips dots in a host name: "a.b:0.1" gives screen 1, while "a.b:0"
    // has no dot after the colon and gives 0.
    const int dot = display.indexOf('.', colon < 0 ? 0 : colon);
    if (dot < 0)
        return 0;
    bool ok = false;
    const int screen = display.mid(dot + 1).toInt(&ok);
    return ok ? screen : 0;
}

} // namespace

Translucency::Translucency(QObject *parent) : QObject(parent) {
    if (!x11_connection())
        return;
    _available = _probe();
    _timer = new QTimer(this);
    _timer->setInterval(RECHECK_MS);
    connect(_timer, &QTimer::timeout, this, &Translucency::_recheck);
    _timer->start();
}

Translucency::~Translucency() = default;

bool Translucency::_probe() const {
    xcb_connection_t *connection = x11_connection();
    if (!connection)
        return true;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(default_screen());
    // The argument 1 asks for the atom only if it exists, so the probe does not create the name
    // itself. The caller owns the reply and must free it.
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()),
        nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false; // never interned: no compositor has ever claimed it
    xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    // A failed request gives a null reply and counts as no compositor; free() accepts the null.
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return owned;
}

void Translucency::_recheck() {
    const bool now = _probe();
    if (now == _available)
        return;
    _available = now;
    Q_EMIT changed(now);
}

Translucency &translucency() {
    // The instance becomes a child of the application object and is deleted with it, so the
    // reference is good only while the application lives.
    static Translucency *instance = new Translucency(qApp);
    return *instance;
}
