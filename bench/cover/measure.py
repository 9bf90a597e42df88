"""Measures cover transfer; run by bench/cover/run inside the network lab, on
the app host, with a private /tmp and a session bus.

mpv plays a looping playlist of three tracks: one without a cover, one with a
100 kB cover and one with a 1 MB cover beside it. The application streams the
spectrum (the spectrum benchmark's feeder stands in for cava) to phone-sim,
which is told to skip to the next track once the previous cover is complete
and the spectrum has run alone for a while. From phone-sim's receive times:
each cover's time from its first chunk to its terminator, and the intervals
between spectrum frames while a cover is on the wire and while none is.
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

SIZES = {"100k": 100_000, "1m": 1_000_000}
CHUNK = 1400
PAUSE_MS = 5


def make_track(path, title):
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                    "sine=frequency=440:duration=600", "-metadata", f"title={title}", path],
                   check=True)


def mpris_script():
    for path in ["/usr/lib/mpv-mpris/mpris.so", "/etc/mpv/scripts/mpris.so"]:
        if os.path.exists(path):
            return path
    for arch in os.listdir("/usr/lib"):
        path = f"/usr/lib/{arch}/mpv-mpris/mpris.so"
        if os.path.exists(path):
            return path
    raise RuntimeError("mpv-mpris is not installed")


def analyse(lines):
    """Cover windows (size label, first chunk, terminator, chunks) and frame times."""
    frames = [lab.stamp(l) for l in lines
              if " VISUALIZER len=" in l or " VISUALIZER_ZERO len=" in l]
    first, chunks, windows = {}, {}, []
    for line in lines:
        m = re.search(r" COVER len=\d+ id=(\d+) (index=\d+|terminator) count=(\d+)", line)
        if not m:
            continue
        cover_id, what, count = m.group(1), m.group(2), int(m.group(3))
        first.setdefault(cover_id, lab.stamp(line))
        if what == "terminator":
            label = next((k for k, v in SIZES.items() if (v + CHUNK - 1) // CHUNK == count), None)
            if label:
                windows.append((label, first.pop(cover_id), lab.stamp(line), count))
        else:
            chunks[cover_id] = chunks.get(cover_id, 0) + 1
    return windows, frames


def gaps_within(frames, windows):
    inside, outside = [], []
    for a, b in zip(frames, frames[1:]):
        if any(start <= a and b <= end for _, start, end, _ in windows):
            inside.append(b - a)
        elif not any(a <= end and b >= start for _, start, end, _ in windows):
            outside.append(b - a)
    return inside, outside


def describe(gaps):
    if not gaps:
        return "no frames"
    p99 = lab.percentile(gaps, 0.99)
    gaps = sorted(gaps)
    return (f"{len(gaps)} intervals, mean {statistics.mean(gaps):.2f} ms "
            f"({1000 / statistics.mean(gaps):.1f} frames/s), median {statistics.median(gaps):.2f}, "
            f"99th pct {p99:.2f}, max {gaps[-1]:.2f} ms")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="bench-cover-") as work:
        tracks = []
        for label, size in [("none", 0)] + list(SIZES.items()):
            folder = os.path.join(work, label)
            os.makedirs(folder)
            track = os.path.join(folder, "track.mp3")
            make_track(track, f"Cover {label}")
            if size:
                with open(os.path.join(folder, "cover.jpg"), "wb") as f:
                    # A JPEG's mark, as the app sends nothing but images as covers.
                    f.write(b"\xff\xd8\xff" + os.urandom(size - 3))
            tracks.append(track)

        bin_dir = os.path.join(work, "bin")
        os.makedirs(bin_dir)
        os.symlink(f"{args.build}/bench/bin/bench-spectrum-feeder", os.path.join(bin_dir, "cava"))
        covers = os.path.join(work, "received")
        os.makedirs(covers)

        mpv = subprocess.Popen(["mpv", "--no-config", f"--script={mpris_script()}", "--no-video",
                                "--ao=null", "--idle=yes", "--loop-playlist=inf", "--no-terminal"]
                               + tracks, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(2)
        phone = lab.phone_sim(args.build, "--covers", covers)
        app = lab.start_app(args.build, PATH=bin_dir + os.pathsep + os.environ["PATH"],
                            XDG_CONFIG_HOME=os.path.join(work, "config"),
                            QT_QPA_PLATFORM="offscreen",
                            BENCH_FEED_LOG=os.path.join(work, "feed.log"))
        try:
            phone.wait_for("^PAIRED")
            phone.wait_for(" VISUALIZER len=")
            phone.drain(2)
            for _ in range(args.rounds):
                for _label in SIZES:
                    phone.tell("cmd COMMAND_NEXT")
                    phone.wait_for("^COVER_DONE", timeout=60)
                    phone.drain(1.5)
                phone.tell("cmd COMMAND_NEXT")  # back to the track without a cover
                phone.drain(1.5)
        finally:
            lab.stop_app(app, 20)
            phone.quit()
            mpv.terminate()
            mpv.wait(timeout=10)

    windows, frames = analyse(phone.lines)
    inside, outside = gaps_within(frames, windows)
    print(f"{args.rounds} rounds; spectrum fed at 60 frames/s, paced by the application to "
          f"one frame per 33 ms")
    for label, size in SIZES.items():
        times = [end - start for l, start, end, _ in windows if l == label]
        count = (size + CHUNK - 1) // CHUNK
        floor = count * PAUSE_MS
        if times:
            print(f"cover {size:>9,} bytes ({count} chunks): first chunk to terminator "
                  f"min {min(times):.1f} / median {statistics.median(times):.1f} / "
                  f"max {max(times):.1f} ms  (floor of the 5 ms pacing: {floor} ms; "
                  f"{size / statistics.median(times) * 1000 / 1e6:.3f} MB/s)")
        else:
            print(f"cover {size:>9,} bytes: not received completely")
    print(f"spectrum while no cover is sent: {describe(outside)}")
    print(f"spectrum while a cover is sent:  {describe(inside)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
