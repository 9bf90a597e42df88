"""Start-up and idle figures of the app against a one-window Qt program.

Runs on the lab's app host (see run): its own X server, session bus, sound
server and a phone-sim on the phone host.
"""
import argparse
import os
import signal
import socket
import statistics
import subprocess
import tempfile
import time

TITLE = "Tavelorium Connect"


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def cpu_and_switches(pid):
    """CPU seconds and context switches of every thread of the process."""
    hz = os.sysconf("SC_CLK_TCK")
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / hz
    switches = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
        except FileNotFoundError:
            pass
    return cpu, switches


def thread_switches(pid):
    """Context switches per thread name."""
    out = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
            # Threads started without a name of their own carry the program's.
            name = "GUI thread" if int(tid) == pid else f"{name}[{tid}]"
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                n = sum(int(line.split()[1]) for line in f
                        if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")))
            out[name] = out.get(name, 0) + n
        except FileNotFoundError:
            pass
    return out


def idle(pid, seconds):
    cpu0, sw0 = cpu_and_switches(pid)
    threads0 = thread_switches(pid)
    time.sleep(seconds)
    cpu1, sw1 = cpu_and_switches(pid)
    threads1 = thread_switches(pid)
    busiest = sorted(((threads1[n] - threads0.get(n, 0)) / seconds, n) for n in threads1)[-3:]
    idle.busiest = ", ".join(f"{n} {rate:.0f}/s" for rate, n in reversed(busiest))
    return (cpu1 - cpu0) / seconds * 1000.0, (sw1 - sw0) / seconds


def wait_for_x_server(display, seconds=20):
    """Until the server takes connections: its socket file appears before that."""
    path = f"/tmp/.X11-unix/X{display.lstrip(':')}"
    deadline = time.time() + seconds
    while time.time() < deadline:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
            try:
                s.connect(path)
                return
            except OSError:
                time.sleep(0.05)
    raise RuntimeError(f"no X server on {display}")


def config_dir(auto_connect):
    home = tempfile.mkdtemp(prefix="tav-bench-config.")
    os.makedirs(f"{home}/tavelorium")
    with open(f"{home}/tavelorium/prefs.ini", "w") as f:
        f.write("[TAVELORIUM]\n")
        f.write(f"socket_auto_connect = {1 if auto_connect else 0}\n")
        f.write("show_tray = 0\n")
    return home


def start_watched(build, program, env):
    """program: a path, or a list of a path and its arguments."""
    argv = program if isinstance(program, list) else [program]
    out = subprocess.run([f"{build}/bench/bin/bench-startup-watch", TITLE, *argv],
                         env=env, capture_output=True, text=True, timeout=60)
    fields = dict(kv.split("=") for kv in out.stdout.split())
    if "shown_ms" not in fields:
        raise RuntimeError(f"{program}: no window ({out.stdout.strip()} {out.stderr.strip()})")
    return float(fields["shown_ms"]), int(fields["pid"])


def stop(pid):
    try:
        os.kill(pid, signal.SIGTERM)
        for _ in range(50):
            if os.waitpid(pid, os.WNOHANG)[0]:
                return
            time.sleep(0.1)
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    except (ProcessLookupError, ChildProcessError):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--settle", type=float, default=3.0)
    parser.add_argument("--idle", type=float, default=10.0)
    args = parser.parse_args()
    build = args.build

    work = tempfile.mkdtemp(prefix="tav-bench.")
    env = dict(os.environ)
    display = ":93"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                             "-noreset"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env["DISPLAY"] = display
    env["QT_QPA_PLATFORM"] = "xcb"
    wait_for_x_server(display)

    runtime = f"{work}/run"
    os.makedirs(runtime, mode=0o700)
    os.makedirs(f"{work}/home")
    env.update(XDG_RUNTIME_DIR=runtime, HOME=f"{work}/home",
               PULSE_SERVER=f"unix:{runtime}/pulse/native")
    pulse = subprocess.Popen(["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n",
                              "--load=module-native-protocol-unix",
                              "--load=module-null-sink sink_name=tav_bench"],
                             env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(50):
        if subprocess.run(["pactl", "set-default-sink", "tav_bench"], env=env,
                          capture_output=True).returncode == 0:
            break
        time.sleep(0.1)

    programs = {"empty Qt window": f"{build}/bench/bin/bench-startup-empty",
                "its texts only": [f"{build}/bench/bin/bench-startup-text",
                                   f"{build}/assets/fonts/Manrope-Medium.ttf"],
                "Tavelorium Connect": f"{build}/bin/tavelorium-connect"}
    shown = {name: [] for name in programs}
    rss = {name: [] for name in programs}
    for _ in range(args.runs):
        for name, program in programs.items():
            run_env = dict(env, XDG_CONFIG_HOME=config_dir(auto_connect=False))
            ms, pid = start_watched(build, program, run_env)
            time.sleep(args.settle)
            shown[name].append(ms)
            rss[name].append(rss_mb(pid))
            stop(pid)

    print(f"start-up, median of {args.runs} runs (time from exec to the window mapped on X; "
          f"resident memory {args.settle:.0f} s later):")
    floor_ms = statistics.median(shown["empty Qt window"])
    floor_mb = statistics.median(rss["empty Qt window"])
    for name in programs:
        ms = statistics.median(shown[name])
        mb = statistics.median(rss[name])
        print(f"  {name:20s} shown {ms:7.1f} ms ({ms / floor_ms:4.2f}x)   "
              f"RSS {mb:6.1f} MB (+{mb - floor_mb:5.1f} MB)")

    # Idle: paired with phone-sim, the sound server silent.
    phone_ns = os.environ.get("TAV_NETLAB_PHONE_NS")
    phone = subprocess.Popen(["ip", "netns", "exec", phone_ns, f"{build}/bin/phone-sim"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    run_env = dict(env, XDG_CONFIG_HOME=config_dir(auto_connect=True))
    _, pid = start_watched(build, programs["Tavelorium Connect"], run_env)
    deadline = time.time() + 20
    paired = False
    while time.time() < deadline and not paired:
        line = phone.stdout.readline()
        paired = line.startswith("PAIRED")
    time.sleep(args.settle)
    print(f"idle, paired with phone-sim, nothing playing (over {args.idle:.0f} s):"
          + ("" if paired else "  [NOT PAIRED]"))
    cpu, wakes = idle(pid, args.idle)
    print(f"  window shown          CPU {cpu:6.2f} ms/s   context switches {wakes:6.1f}/s"
          f"   (busiest threads: {idle.busiest})")
    # With no tray on the virtual display, the window is taken off the screen
    # the way hiding it does: unmapped.
    subprocess.run(["xdotool", "search", "--name", TITLE, "windowunmap"], env=env,
                   capture_output=True)
    time.sleep(args.settle)
    cpu, wakes = idle(pid, args.idle)
    print(f"  window unmapped       CPU {cpu:6.2f} ms/s   context switches {wakes:6.1f}/s"
          f"   (busiest threads: {idle.busiest})")
    stop(pid)
    phone.kill()
    pulse.terminate()
    xvfb.terminate()


if __name__ == "__main__":
    main()
