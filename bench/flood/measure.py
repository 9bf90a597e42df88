"""Measures the phone link under a stranger's flood; run by bench/flood/run
inside the network lab, on the app host, with a private /tmp and a session bus.

For each rate (0, 100 and 1000 datagrams a second) and each run: the stranger
host starts sending 8-byte PINGs to the application's port at that rate, then
the application starts (the spectrum benchmark's feeder stands in for cava,
so spectrum frames flow as in use), then phone-sim pairs with it and sends
PINGs wrapping an unused type (answered without touching any player), one
every 200 ms, the first ones right at the third direct hello. From
phone-sim's send and receive times: each ping's round trip, the pings never
answered, and the pairing time from the phone's pairing request to the
application's third direct hello.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "common"))
import lab  # noqa: E402

RATES = [0, 100, 1000]
PING_GAP = 0.2

STRANGER = r"""
import socket, sys, time
ip, port, rate = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
data = bytes([8, 0, 11, 0, 0x5a, 0x5a, 0x5a, 0x5a])
start = time.monotonic()
n = 0
print("FLOODING", flush=True)
while True:
    n += 1
    due = start + n / rate
    delay = due - time.monotonic()
    if delay > 0:
        time.sleep(delay)
    try:
        s.sendto(data, (ip, port))
    except OSError:
        pass
"""


def one_run(build, work, rate, pings):
    stranger = None
    if rate:
        stranger = subprocess.Popen(
            ["ip", "netns", "exec", os.environ["TAV_NETLAB_STRANGER_NS"], "python3", "-c",
             STRANGER, os.environ["TAV_NETLAB_APP_IP"], str(lab.link_port(build)), str(rate)],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        lab.Lines(stranger).wait_for("^FLOODING")
        time.sleep(1)
    app = lab.start_app(build, PATH=os.path.join(work, "bin") + os.pathsep + os.environ["PATH"],
                        XDG_CONFIG_HOME=os.path.join(work, f"config-{rate}-{time.monotonic_ns()}"),
                        QT_QPA_PLATFORM="offscreen",
                        BENCH_FEED_LOG=os.path.join(work, "feed.log"))
    phone = lab.phone_sim(build, "--pair-wait", "0")
    try:
        phone.wait_for("^PAIRED", timeout=60)
        for seq in range(1, pings + 1):
            phone.tell(f"ping 9 {seq}")
            phone.drain(PING_GAP)
        phone.drain(2)
    finally:
        phone.quit()
        lab.stop_app(app, 20)
        if stranger:
            stranger.kill()
            stranger.wait()

    lines = phone.lines
    request = next(lab.stamp(l) for l in lines if l.startswith("SENT CONNECT_FROM_MOB"))
    hellos = [lab.stamp(l) for l in lines
              if " CONNECT_FROM_PC " in l and "to=unicast" in l and l.startswith("RECV")]
    pairing = (hellos[2] - request) if len(hellos) >= 3 else None
    sent, answered = {}, {}
    for line in lines:
        m = re.match(r"SENT PING TYPE_9 .* hex=08000900([0-9a-f]{4}) ", line)
        if m:
            sent[m.group(1)] = lab.stamp(line)
        m = re.search(r" PONG .* hex=01000900([0-9a-f]{4}) ", line)
        if m and m.group(1) in sent and m.group(1) not in answered:
            answered[m.group(1)] = lab.stamp(line) - sent[m.group(1)]
    order = list(sent)
    first_three = sum(1 for key in order[:3] if key in answered)
    steady = [answered[key] for key in order[3:] if key in answered]
    return pairing, list(answered.values()), steady, len(sent) - len(answered), first_three



def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--pings", type=int, default=60)
    args = parser.parse_args()

    results = {}
    with tempfile.TemporaryDirectory(prefix="bench-flood-") as work:
        os.makedirs(os.path.join(work, "bin"))
        os.symlink(f"{args.build}/bench/bin/bench-spectrum-feeder",
                   os.path.join(work, "bin", "cava"))
        for rate in RATES:
            pairings, rtts, steady, lost, first = [], [], [], 0, 0
            for _ in range(args.runs):
                pairing, answered, later, missing, first_three = one_run(args.build, work, rate,
                                                                         args.pings)
                if pairing is not None:
                    pairings.append(pairing)
                rtts += answered
                steady += later
                lost += missing
                first += first_three
            results[rate] = (pairings, rtts, lost, first, steady)

    print(f"{args.runs} runs per rate; {args.pings} pings per run, one every "
          f"{PING_GAP * 1000:.0f} ms, from the third direct hello on; the stranger sends "
          f"8-byte PINGs to the application's port")
    header = f"{'stranger datagrams/s':<42}" + "".join(f"{rate:>10}" for rate in RATES)
    print(header)

    def row(label, cell):
        print(f"{label:<42}" + "".join(f"{cell(results[rate]):>10}" for rate in RATES))

    row("ping round trip, all: median (ms)",
        lambda r: f"{statistics.median(r[1]):.1f}" if r[1] else "-")
    row("ping round trip, all: p99 (ms)",
        lambda r: f"{lab.percentile(r[1], 0.99):.1f}" if r[1] else "-")
    row("  after the first 3: median (ms)",
        lambda r: f"{statistics.median(r[4]):.1f}" if r[4] else "-")
    row("  after the first 3: p99 (ms)",
        lambda r: f"{lab.percentile(r[4], 0.99):.1f}" if r[4] else "-")
    row("pings unanswered", lambda r: f"{r[2]}/{args.runs * args.pings}")
    row("first 3 pings (sent at pairing) answered", lambda r: f"{r[3]}/{args.runs * 3}")
    row("pairing median (ms)", lambda r: f"{statistics.median(r[0]):.0f}" if r[0] else "-")
    row("pairing max (ms)", lambda r: f"{max(r[0]):.0f}" if r[0] else "-")
    row("pairings completed", lambda r: f"{len(r[0])}/{args.runs}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
