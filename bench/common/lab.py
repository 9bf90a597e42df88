"""What the benchmarks in the network lab share: the programs' output read
line by line, phone-sim on the phone host, the application on the app host,
and the figures taken from their lines.

The measure.py scripts import it with bench/common on their path.
"""
import os
import queue
import re
import signal
import subprocess
import threading
import time


class Lines:
    """A child's standard output, line by line, on a queue; `lines` holds
    those read so far."""

    def __init__(self, process):
        self.process = process
        self.lines = []
        self.queue = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.queue.put(line.rstrip("\n"))
        self.queue.put(None)

    def wait_for(self, pattern, timeout=30, earlier=False):
        """The next line that matches; with `earlier`, a line read before
        counts too."""
        regex = re.compile(pattern)
        if earlier:
            for line in self.lines:
                if regex.search(line):
                    return line
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                line = self.queue.get(timeout=0.05)
            except queue.Empty:
                continue
            if line is None:
                break
            self.lines.append(line)
            if regex.search(line):
                return line
        raise RuntimeError(f"never printed {pattern}")

    def drain(self, seconds):
        """Reads whatever comes for `seconds`."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            try:
                line = self.queue.get(timeout=0.05)
            except queue.Empty:
                continue
            if line is None:
                return
            self.lines.append(line)

    def count(self, pattern):
        """Lines so far that match, after reading what has come."""
        while True:
            try:
                line = self.queue.get_nowait()
            except queue.Empty:
                break
            if line is None:
                break
            self.lines.append(line)
        regex = re.compile(pattern)
        return sum(1 for line in self.lines if regex.search(line))

    def wait_count(self, pattern, n, timeout=30):
        deadline = time.monotonic() + timeout
        while self.count(pattern) < n:
            if time.monotonic() > deadline:
                raise RuntimeError(f"never saw {n} of {pattern}")
            try:
                line = self.queue.get(timeout=0.01)
            except queue.Empty:
                continue
            if line is None:
                raise RuntimeError("the program ended")
            self.lines.append(line)

    def tell(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def quit(self):
        """Asks the program to quit; kills it if it does not."""
        try:
            self.tell("quit")
            self.process.wait(timeout=10)
        except (BrokenPipeError, subprocess.TimeoutExpired):
            self.process.kill()


def link_port(build):
    """The link's default port, as the build was configured (TAV_LINK_PORT)."""
    with open(os.path.join(build, "CMakeCache.txt")) as cache:
        for line in cache:
            if line.startswith("TAV_LINK_PORT:"):
                return int(line.split("=", 1)[1])
    raise RuntimeError(f"{build} was configured without TAV_LINK_PORT")


def phone_sim(build, *args):
    """tools/phone-sim on the lab's phone host, its summary on standard error
    dropped."""
    return Lines(subprocess.Popen(
        ["ip", "netns", "exec", os.environ["TAV_NETLAB_PHONE_NS"], f"{build}/bin/phone-sim",
         *args],
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True))


def start_app(build, **env):
    """The application on this (the app) host, with `env` added to the
    environment; what it prints is dropped."""
    return subprocess.Popen([f"{build}/bin/tavelorium-connect"], env=dict(os.environ, **env),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop_app(app, timeout):
    """SIGTERM, the orderly end; SIGKILL if it takes longer than `timeout`."""
    app.send_signal(signal.SIGTERM)
    try:
        app.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        app.kill()
        app.wait()


def stamp(line):
    """phone-sim's own time of a line (t=...), in milliseconds."""
    return float(re.search(r"\bt=([0-9.]+)", line).group(1))


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(round(p * (len(values) - 1))))]
