#!/usr/bin/python3
# No single key ends the app, watched on the real process: started in mini
# player mode under Xvfb with real key presses (xdotool, through XTEST),
# Escape in the mini player brings the main window back, Escape in the main
# window leaves the app running (a second start still finds it and hands
# over), and Ctrl+Q ends it with status 0.
#
# usage: tst_window_keys.py PROGRAM  (under dbus-run-session and xvfb-run;
# the link stays off)

import os
import subprocess
import sys
import tempfile

from app_checks import check, failures, wait_for

PROGRAM = sys.argv[1]
def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout


def windows(pid):
    """The program's visible windows, as (id, width) pairs."""
    found = []
    for window in xdotool("search", "--onlyvisible", "--pid", str(pid)).split():
        for line in xdotool("getwindowgeometry", window).splitlines():
            if "Geometry:" in line:
                found.append((window, int(line.split()[-1].split("x")[0])))
    return found


def press(window, key):
    xdotool("windowfocus", "--sync", window)
    xdotool("key", key)


config = tempfile.mkdtemp()
os.makedirs(os.path.join(config, "tavelorium"))
with open(os.path.join(config, "tavelorium", "prefs.ini"), "w") as f:
    f.write("[TAVELORIUM]\nsocket_auto_connect = 0\nrun_as_player = 1\nlang = en\n\n")
runtime = tempfile.mkdtemp()
os.chmod(runtime, 0o700)
env = dict(os.environ, XDG_CONFIG_HOME=config, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb")

app = subprocess.Popen([PROGRAM], env=env)
try:
    mini = wait_for(lambda: windows(app.pid), 20)
    check(len(mini) == 1 and mini[0][1] < 600, "starts with the mini player alone")

    if mini:
        press(mini[0][0], "Escape")
    main = wait_for(lambda: [w for w in windows(app.pid) if w[1] >= 600], 20)
    check(bool(main) and app.poll() is None,
          "Escape in the mini player brings the main window back, the app runs on")

    if main:
        press(main[0][0], "Escape")
        # A second start hands over to a running first and ends at once;
        # with the first gone it would stay, being the first itself.
        second = subprocess.Popen([PROGRAM], env=env)
        try:
            status = second.wait(30)
        except subprocess.TimeoutExpired:
            second.kill()
            status = None
        check(status == 0 and app.poll() is None,
              "Escape in the main window leaves the app running")
        press(main[0][0], "ctrl+q")
    try:
        status = app.wait(30)
    except subprocess.TimeoutExpired:
        status = None
    check(status == 0, "Ctrl+Q ends it with status 0")
finally:
    if app.poll() is None:
        app.kill()

sys.exit(1 if failures else 0)
