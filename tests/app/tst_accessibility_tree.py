#!/usr/bin/python3
# What a screen reader finds: the real program under Xvfb on a private
# session bus with its own accessibility bus, read over AT-SPI. Every
# icon-only control has a name, in the language chosen (English and German),
# the menu bar's separator is a separator, and the player settings opened
# from the mini player's toolbar are a window of their own.
#
# usage: tst_accessibility_tree.py PROGRAM  (run under dbus-run-session and
# xvfb-run; the link stays off)

import os
import subprocess
import sys
import tempfile
import time

import pyatspi

from app_checks import check, failures, wait_for

PROGRAM = sys.argv[1]
def nodes(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from nodes(child)


def find_app(deadline):
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Tavelorium Connect":
                windows = [w for w in (app.getChildAtIndex(i) for i in range(app.childCount)) if w]
                if windows:
                    return app
        time.sleep(0.2)
    return None


def start(mini, lang):
    config = tempfile.mkdtemp()
    os.makedirs(os.path.join(config, "tavelorium"))
    with open(os.path.join(config, "tavelorium", "prefs.ini"), "w") as prefs:
        prefs.write("[TAVELORIUM]\nrun_as_player=%d\nsocket_auto_connect=0\nshow_tray=0\n"
                    "lang=%s\n" % (1 if mini else 0, lang))
    env = dict(os.environ, XDG_CONFIG_HOME=config, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_QPA_PLATFORM="xcb")
    return subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


# By role, not by role name: at-spi2-core 2.52 (Debian 13) calls a push button
# "button", 2.46 (Debian 12) "push button".
def named(app, role):
    return [n.name for n in nodes(app) if n.getRole() == role]


MAIN = {
    "en": ["Lower port number", "Higher port number", "Mini Player Mode", "Previous track",
           "Play or pause", "Next track"],
    "de": ["Portnummer verringern", "Portnummer erhöhen", "Mini-Player-Modus",
           "Vorheriger Titel", "Wiedergabe oder Pause", "Nächster Titel"],
}
MINI = {
    "en": ["Quit Tavelorium Connect", "Player settings", "Back to the main window"],
    "de": ["Tavelorium Connect beenden", "Player-Einstellungen", "Zurück zum Hauptfenster"],
}


def run(mini, lang, look):
    app_process = start(mini, lang)
    try:
        app = find_app(time.monotonic() + 30)
        check(app is not None, "%s: the program is on the accessibility bus" % lang)
        if app is not None:
            look(app, lang)
    finally:
        app_process.terminate()
        app_process.wait(10)


def main_window(app, lang):
    buttons = wait_for(lambda: named(app, pyatspi.ROLE_PUSH_BUTTON))
    for name in MAIN[lang]:
        check(name in buttons, "%s: a button named %r" % (lang, name))
    check("" not in buttons, "%s: no button without a name (%r)" % (lang, buttons))
    spin = [n for n in nodes(app) if n.getRole() == pyatspi.ROLE_SPIN_BUTTON]
    check(bool(spin) and all(n.name for n in spin), "%s: the port box has a name" % lang)
    items = named(app, pyatspi.ROLE_MENU_ITEM)
    check("|" not in items, "%s: no menu item named '|' (%r)" % (lang, items))
    check(bool(named(app, pyatspi.ROLE_SEPARATOR)), "%s: the menu bar has a separator" % lang)


def mini_player(app, lang):
    windows = [app.getChildAtIndex(i) for i in range(app.childCount)]
    mini_name = {"en": "Mini player", "de": "Mini-Player"}[lang]
    check(any(w.name == mini_name for w in windows if w),
          "%s: the mini player window is named %r (%r)" % (lang, mini_name,
                                                           [w.name for w in windows if w]))
    buttons = {n.name: n for n in nodes(app) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON}
    for name in MINI[lang] + MAIN[lang][3:]:
        check(name in buttons, "%s: a mini player button named %r" % (lang, name))
    settings = buttons.get(MINI[lang][1])
    if settings is None:
        return
    action = settings.queryAction()
    action.doAction(0)

    def settings_window():
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is not None and w.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_WINDOW, pyatspi.ROLE_FRAME) \
                    and w.name not in (mini_name, "Tavelorium Connect") \
                    and any(n.getRole() == pyatspi.ROLE_CHECK_BOX for n in nodes(w)):
                return w
        return None

    window = wait_for(settings_window)
    check(window is not None, "%s: the player settings are a window" % lang)
    if window is not None:
        switches = [n.name for n in nodes(window) if n.getRole() == pyatspi.ROLE_CHECK_BOX]
        check(len(switches) > 0 and all(switches),
              "%s: every switch of the player settings has a name (%r)" % (lang, switches))


bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    # The launcher has claimed its name once it answers with the bus address.
    check(wait_for(lambda: subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"], stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL).returncode == 0), "the accessibility bus is up")
    for lang in ("en", "de"):
        run(False, lang, main_window)
        run(True, lang, mini_player)
finally:
    bus.terminate()
    bus.wait(10)

print("%d failure(s)" % len(failures))
sys.exit(1 if failures else 0)
