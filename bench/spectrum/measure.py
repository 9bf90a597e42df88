"""Measures spectrum streaming; run by bench/spectrum/run inside the network
lab, on the app host, with a private /tmp and a session bus.

1. The application, with the numbered-frame feeder in place of cava, paired
   with the benchmark phone: its CPU time while streaming, then while
   connected with the capture stopped (source type 3), and the delay of every
   frame from the feeder's write to the phone's receive.
2. The reference loop fed the same way: its CPU time and delays.
"""
import argparse
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time


def cpu_ns(pid):
    """CPU time of all threads of a process, from the scheduler's statistics."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:
            pass  # a thread that just ended
    return total


def cpu_per_second(pid, seconds):
    """Milliseconds of CPU per second of wall time over the next `seconds`."""
    start_cpu, start_wall = cpu_ns(pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_ns(pid) - start_cpu) / 1e6 / (time.monotonic() - start_wall)


def read_pairs(path):
    pairs = {}
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                sequence, at = line.split()
                pairs[int(sequence)] = int(at)
    return pairs


def delays_ms(feed_log, recv_log, start_ns, end_ns):
    """Sorted delays in ms of the frames the feeder wrote within the window."""
    sent = read_pairs(feed_log)
    return sorted((at - sent[seq]) / 1e6 for seq, at in read_pairs(recv_log).items()
                  if seq in sent and start_ns <= sent[seq] <= end_ns)


def percentile(values, fraction):
    if not values:
        return float("nan")
    return values[min(len(values) - 1, int(round(fraction * (len(values) - 1))))]


class Phone:
    def __init__(self, build, log, pair=True):
        args = ["ip", "netns", "exec", os.environ["TAV_NETLAB_PHONE_NS"],
                f"{build}/bench/bin/bench-spectrum-phone", "--log", log]
        if not pair:
            args.append("--no-pair")
        self.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def wait_for(self, word, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            line = self.process.stdout.readline()
            if not line:
                break
            if line.startswith(word):
                return line.strip()
        raise RuntimeError(f"phone never said {word}")

    def tell(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def quit(self):
        self.tell("quit")
        self.process.wait(timeout=10)


def wait_for_file(path, timeout=10):
    deadline = time.monotonic() + timeout
    while not os.path.exists(path) and time.monotonic() < deadline:
        time.sleep(0.05)


def measure_app(build, work, seconds):
    os.makedirs(work)
    bin_dir = os.path.join(work, "bin")
    os.makedirs(bin_dir)
    os.symlink(f"{build}/bench/bin/bench-spectrum-feeder", os.path.join(bin_dir, "cava"))
    feed_log = os.path.join(work, "feed-app.log")
    recv_log = os.path.join(work, "recv-app.log")
    env = dict(os.environ,
               PATH=bin_dir + os.pathsep + os.environ["PATH"],
               XDG_CONFIG_HOME=os.path.join(work, "config"),
               QT_QPA_PLATFORM="offscreen",
               BENCH_FEED_LOG=feed_log)
    phone = Phone(build, recv_log)
    app = subprocess.Popen([f"{build}/bin/tavelorium-connect"], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        phone.wait_for("PAIRED")
        phone.wait_for("STREAMING")
        time.sleep(2)
        measured_from = time.monotonic_ns()
        streaming = cpu_per_second(app.pid, seconds)
        measured_to = time.monotonic_ns()
        phone.tell("stop")
        time.sleep(2)
        idle = cpu_per_second(app.pid, min(seconds, 10))
    finally:
        app.send_signal(signal.SIGTERM)
        app.wait(timeout=20)
        phone.quit()
    return streaming, idle, delays_ms(feed_log, recv_log, measured_from, measured_to)


def measure_reference(build, work, seconds):
    os.makedirs(work)
    fifo = os.path.join(work, "reference.fifo")
    os.mkfifo(fifo)
    config = os.path.join(work, "reference.conf")
    with open(config, "w") as f:
        f.write(f"[output]\nmethod = raw\nraw_target = {fifo}\nbit_format = 8bit\n")
    feed_log = os.path.join(work, "feed-reference.log")
    recv_log = os.path.join(work, "recv-reference.log")
    phone = Phone(build, recv_log, pair=False)
    time.sleep(0.5)
    loop = subprocess.Popen([f"{build}/bench/bin/bench-spectrum-reference", fifo,
                             os.environ["TAV_NETLAB_PHONE_IP"], "49251"])
    feeder = subprocess.Popen([f"{build}/bench/bin/bench-spectrum-feeder", "-p", config],
                              env=dict(os.environ, BENCH_FEED_LOG=feed_log))
    try:
        phone.wait_for("STREAMING")
        time.sleep(2)
        measured_from = time.monotonic_ns()
        cpu = cpu_per_second(loop.pid, seconds)
        measured_to = time.monotonic_ns()
    finally:
        feeder.send_signal(signal.SIGTERM)
        feeder.wait(timeout=10)
        loop.wait(timeout=10)
        phone.quit()
    return cpu, delays_ms(feed_log, recv_log, measured_from, measured_to)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--seconds", type=float, default=30)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="bench-spectrum-") as work:
        streaming, idle, app_delays = measure_app(args.build, os.path.join(work, "app"), args.seconds)
        reference, ref_delays = measure_reference(args.build, os.path.join(work, "reference"), args.seconds)

    def line(label, value, unit=""):
        print(f"{label:<58} {value}{unit}")

    print(f"streaming for {args.seconds:g} s at 60 frames/s from the feeder, "
          f"{len(app_delays)} datagrams received from the application")
    line("application CPU per second of streaming", f"{streaming:.2f}", " ms/s")
    line("application CPU per second, connected, capture stopped", f"{idle:.2f}", " ms/s")
    line("application CPU per second spent on streaming (difference)", f"{streaming - idle:.2f}", " ms/s")
    line("reference loop CPU per second of streaming", f"{reference:.2f}", " ms/s")
    line("ratio application / reference (whole application)", f"{streaming / reference:.2f}", "x  (goal: <= 2)")
    line("ratio application / reference (streaming part)", f"{(streaming - idle) / reference:.2f}", "x")
    line("delay pipe -> phone, application, median",
         f"{statistics.median(app_delays) if app_delays else float('nan'):.3f}", " ms")
    line("delay pipe -> phone, application, 99th percentile",
         f"{percentile(app_delays, 0.99):.3f}", " ms  (goal: < 2)")
    line("delay pipe -> phone, reference loop, median",
         f"{statistics.median(ref_delays) if ref_delays else float('nan'):.3f}", " ms")
    line("delay pipe -> phone, reference loop, 99th percentile", f"{percentile(ref_delays, 0.99):.3f}", " ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
