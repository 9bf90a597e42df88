"""Measures what players that never answer cost; run by bench/players/run
inside the network lab, on the app host, with a private /tmp and a session
bus.

Three cases, each with a fresh application paired to phone-sim:
  answering   one fake player that answers everything;
  silent      the same player, told to answer nothing more once it is the
              active player (a frozen browser tab, a player in a debugger);
  two silent  two players on the bus at start that never answer anything.
In each: the time from the application's start to the first hello phone-sim
receives; the round trip of the phone's "ping COMMAND_PLAY" and
"ping COMMAND_HI" (the command written to phone-sim until it prints the
PONG); and the GUI
thread's responsiveness, probed every 20 ms through the single-instance
socket, whose server runs on the GUI thread (connect, "activate", wait for the
server to close).
"""
import argparse
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "common"))
import lab  # noqa: E402

SYSTEM_PYTHON = "/usr/bin/python3"


class GuiProbe:
    """Round trips through the single-instance server, every 20 ms."""

    def __init__(self, path):
        self.path = path
        self.samples = []
        self.running = False

    def once(self):
        start = time.monotonic()
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
            s.settimeout(60)
            s.connect(self.path)
            s.sendall(b"activate")
            while s.recv(64):
                pass
        return (time.monotonic() - start) * 1000

    def _loop(self):
        while self.running:
            try:
                self.samples.append(self.once())
            except OSError:
                pass
            time.sleep(0.02)

    def start(self):
        self.running = True
        self.thread = threading.Thread(target=self._loop, daemon=True)
        self.thread.start()

    def stop(self):
        self.running = False
        self.thread.join()


def fake_player(script, name, *options):
    process = subprocess.Popen([SYSTEM_PYTHON, script, name, *options], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    lines = lab.Lines(process)
    lines.wait_for("^READY$", earlier=True)
    return lines


def run_case(args, label, work):
    players = []
    if label == "two silent":
        players = [fake_player(args.fake_player, f"silent{i}", "--hold") for i in (1, 2)]
    else:
        players = [fake_player(args.fake_player, "player", "--title", "Bench")]
    runtime = os.path.join(work, label.replace(" ", "-"))
    os.makedirs(runtime, mode=0o700)
    phone_lines = lab.phone_sim(args.build)
    phone_lines.wait_for("^LISTENING", earlier=True)
    started = time.time() * 1000
    app = lab.start_app(args.build, XDG_CONFIG_HOME=os.path.join(runtime, "config"),
                        XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="offscreen",
                        QT_LOGGING_RULES="tavelorium.*.info=true")
    result = {}
    try:
        result["hello"] = (lab.stamp(phone_lines.wait_for(r" secret=\d+ to=broadcast",
                                                          earlier=True)) - started)
        phone_lines.wait_for("^PAIRED", earlier=True)
        if label == "answering" or label == "silent":
            phone_lines.wait_for(r'"tr": "Bench"', earlier=True)
        if label == "silent":
            players[0].tell("hold")
            players[0].wait_for("^HOLDING$", earlier=True)
        probe = GuiProbe(os.path.join(runtime, "tavelorium-connect"))
        deadline = time.monotonic() + 10
        while not os.path.exists(probe.path) and time.monotonic() < deadline:
            time.sleep(0.05)
        probe.start()
        time.sleep(0.5)
        trips = {"COMMAND_PLAY": [], "COMMAND_HI": []}
        for i in range(args.pings):
            command = "COMMAND_PLAY" if i % 2 == 0 else "COMMAND_HI"
            seen = phone_lines.count(" PONG ")
            start = time.monotonic()
            phone_lines.tell(f"ping {command}")
            phone_lines.wait_count(" PONG ", seen + 1, timeout=60)
            trips[command].append((time.monotonic() - start) * 1000)
            time.sleep(0.1)
        time.sleep(0.5)
        probe.stop()
        result["trips"] = trips
        result["gui"] = probe.samples
    finally:
        lab.stop_app(app, 30)
        phone_lines.quit()
        for p in players:
            p.process.kill()
            p.process.wait()
    return result


def describe(values, unit="ms"):
    if not values:
        return "no samples"
    p99 = lab.percentile(values, 0.99)
    values = sorted(values)
    return (f"median {statistics.median(values):.2f} / 99th pct {p99:.2f} / "
            f"max {values[-1]:.2f} {unit} ({len(values)} samples)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--pings", type=int, default=40)
    parser.add_argument("--fake-player", required=True)
    args = parser.parse_args()

    results = {}
    with tempfile.TemporaryDirectory(prefix="bench-players-") as work:
        for label in ("answering", "silent", "two silent"):
            results[label] = run_case(args, label, work)

    for label, r in results.items():
        print(f"{label}:")
        print(f"  start to first hello: {r['hello']:.0f} ms")
        for command, trips in r["trips"].items():
            print(f"  ping {command} round trip: {describe(trips)}")
        print(f"  GUI thread round trip (single-instance socket): {describe(r['gui'])}")
    base = results["answering"]
    for label in ("silent", "two silent"):
        other = results[label]
        for command in base["trips"]:
            print(f"ping {command}, {label} / answering, median: "
                  f"{statistics.median(other['trips'][command]) / statistics.median(base['trips'][command]):.2f}x"
                  "  (goal: within 2x)")
        print(f"GUI longest stall, {label} / answering: "
              f"{max(other['gui']) / max(base['gui']):.2f}x "
              f"({max(other['gui']):.2f} vs {max(base['gui']):.2f} ms)  (goal: within 2x)")
    print(f"start to first hello with two silent players: {results['two silent']['hello']:.0f} ms"
          "  (goal: within 1000 ms)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
