"""Measures spectrum streaming; run by bench/spectrum/run inside the network
lab, on the app host, with a private /tmp and a session bus.

The application (with the numbered-frame feeder in place of cava, paired with
a benchmark phone on the phone host) and the reference loop (fed by a second
feeder, sending to a second phone port) stream side by side, so both are
measured over the same window under the same conditions: CPU time per second
of each, and the delay of every frame from its feeder's write to the phone's
receive. Afterwards the application's CPU while connected with the capture
stopped (source type 3) shows what streaming itself costs it.
"""
import argparse
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

# The reference loop's phone; the application's listens on the link's default port.
REFERENCE_PORT = 49252


def thread_cpu_ns(pid):
    """CPU time of each thread of a process, from the scheduler's statistics:
    {(tid, name): ns}."""
    result = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as f:
                name = f.read().strip()
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                result[(int(task), name)] = int(f.read().split()[0])
        except OSError:
            pass  # a thread that just ended
    return result


class CpuWindow:
    """CPU per second of wall time of some processes between start and stop."""

    def __init__(self, pids):
        self.pids = pids
        self.before = {pid: thread_cpu_ns(pid) for pid in pids}
        self.started = time.monotonic()

    def stop(self):
        wall = time.monotonic() - self.started
        self.per_thread = {}
        for pid in self.pids:
            before = self.before[pid]
            self.per_thread[pid] = {key: (ns - before.get(key, 0)) / 1e6 / wall
                                    for key, ns in thread_cpu_ns(pid).items()}
        return self

    def total(self, pid):
        return sum(self.per_thread[pid].values())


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
    def __init__(self, build, log, port, pair):
        """Without `port`, the phone takes the link's default port."""
        args = ["ip", "netns", "exec", os.environ["TAV_NETLAB_PHONE_NS"],
                f"{build}/bench/bin/bench-spectrum-phone", "--log", log]
        if port is not None:
            args += ["--port", str(port)]
        if not pair:
            args.append("--no-pair")
        self.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def wait_for(self, word):
        for line in self.process.stdout:
            if line.startswith(word):
                return line.strip()
        raise RuntimeError(f"the phone ended before saying {word}")

    def tell(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def quit(self):
        if self.process.poll() is None:
            self.tell("quit")
            self.process.wait(timeout=10)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--seconds", type=float, default=30)
    args = parser.parse_args()
    build = args.build

    with tempfile.TemporaryDirectory(prefix="bench-spectrum-") as work:
        # The application finds the feeder under cava's name on its search path.
        bin_dir = os.path.join(work, "bin")
        os.makedirs(bin_dir)
        os.symlink(f"{build}/bench/bin/bench-spectrum-feeder", os.path.join(bin_dir, "cava"))
        app_feed, app_recv = os.path.join(work, "feed-app.log"), os.path.join(work, "recv-app.log")
        ref_feed, ref_recv = os.path.join(work, "feed-ref.log"), os.path.join(work, "recv-ref.log")
        fifo = os.path.join(work, "reference.fifo")
        os.mkfifo(fifo)
        config = os.path.join(work, "reference.conf")
        with open(config, "w") as f:
            f.write(f"[output]\nmethod = raw\nraw_target = {fifo}\nbit_format = 8bit\n")

        processes = []
        app_phone = Phone(build, app_recv, None, pair=True)
        ref_phone = Phone(build, ref_recv, REFERENCE_PORT, pair=False)
        try:
            app = subprocess.Popen(
                [f"{build}/bin/tavelorium-connect"],
                env=dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"],
                         XDG_CONFIG_HOME=os.path.join(work, "config"), QT_QPA_PLATFORM="offscreen",
                         BENCH_FEED_LOG=app_feed),
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            processes.append(app)
            reference = subprocess.Popen([f"{build}/bench/bin/bench-spectrum-reference", fifo,
                                          os.environ["TAV_NETLAB_PHONE_IP"], str(REFERENCE_PORT)])
            processes.append(reference)
            feeder = subprocess.Popen([f"{build}/bench/bin/bench-spectrum-feeder", "-p", config],
                                      env=dict(os.environ, BENCH_FEED_LOG=ref_feed))
            processes.append(feeder)

            app_phone.wait_for("PAIRED")
            app_phone.wait_for("STREAMING")
            ref_phone.wait_for("STREAMING")
            time.sleep(2)

            window_from = time.monotonic_ns()
            window = CpuWindow([app.pid, reference.pid])
            time.sleep(args.seconds)
            window.stop()
            window_to = time.monotonic_ns()

            app_phone.tell("stop")
            time.sleep(2)
            idle_window = CpuWindow([app.pid])
            time.sleep(min(args.seconds, 10))
            idle_window.stop()
        finally:
            for process in reversed(processes):
                if process.poll() is None:
                    process.send_signal(signal.SIGTERM)
                    process.wait(timeout=20)
            app_phone.quit()
            ref_phone.quit()

        app_delays = delays_ms(app_feed, app_recv, window_from, window_to)
        ref_delays = delays_ms(ref_feed, ref_recv, window_from, window_to)

    streaming = window.total(app.pid)
    idle = idle_window.total(app.pid)
    reference_cpu = window.total(reference.pid)

    def line(label, value, unit=""):
        print(f"{label:<60} {value}{unit}")

    print(f"both streaming side by side for {args.seconds:g} s, 60 frames/s from each feeder; "
          f"datagrams received: application {len(app_delays)}, reference {len(ref_delays)}")
    line("application CPU per second of streaming", f"{streaming:.2f}", " ms/s")
    for (tid, name), used in sorted(window.per_thread[app.pid].items(), key=lambda item: -item[1]):
        if used >= 0.05:
            line(f"  thread {tid} ({name})", f"{used:.2f}", " ms/s")
    line("application CPU per second, connected, capture stopped", f"{idle:.2f}", " ms/s")
    line("reference loop CPU per second of streaming", f"{reference_cpu:.2f}", " ms/s")
    line("ratio application / reference", f"{streaming / reference_cpu:.2f}", "x  (goal: <= 2)")
    line("ratio (application - its idle) / reference", f"{(streaming - idle) / reference_cpu:.2f}", "x")
    line("delay pipe -> phone, application, median",
         f"{statistics.median(app_delays) if app_delays else float('nan'):.3f}", " ms")
    line("delay pipe -> phone, application, 99th percentile",
         f"{percentile(app_delays, 0.99):.3f}", " ms  (goal: < 2)")
    line("delay pipe -> phone, reference loop, median",
         f"{statistics.median(ref_delays) if ref_delays else float('nan'):.3f}", " ms")
    line("delay pipe -> phone, reference loop, 99th percentile",
         f"{percentile(ref_delays, 0.99):.3f}", " ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
