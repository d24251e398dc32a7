#!/usr/bin/env python3
"""Time to first frame of the program against a minimal gtkmm window, under a private Xvfb.

Each run starts the program with empty XDG configuration and data folders and VELVARINE_TRACE=1,
and measures from just before the process is started to its "first frame" trace line (both on
CLOCK_MONOTONIC). Runs of the program and of the baseline alternate. Prints both medians and
their ratio.

The program turns GDK's OpenGL probe off for its own start-up (it draws with cairo alone); the
baseline is also timed with the probe off (GDK_GL=disable), so that a second ratio compares the
two on equal terms.
"""

import argparse
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time


def start_xvfb():
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_fd, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read_fd)
    return xvfb, ":" + number.decode().strip()


def time_to_first_frame(command, display, limit_s, extra_env=None):
    home = tempfile.mkdtemp(prefix="vv-bench-")
    env = dict(os.environ)
    env.update(extra_env or {})
    env.update({
        "DISPLAY": display,
        "VELVARINE_TRACE": "1",
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "TMPDIR": home,
    })
    env.pop("WAYLAND_DISPLAY", None)
    started = time.clock_gettime(time.CLOCK_MONOTONIC) * 1000.0
    process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    result = None
    buffer = b""
    deadline = time.monotonic() + limit_s
    try:
        while result is None and time.monotonic() < deadline:
            ready, _, _ = select.select([process.stderr], [], [], 0.5)
            if not ready:
                continue
            chunk = os.read(process.stderr.fileno(), 4096)
            if not chunk:
                break
            buffer += chunk
            for line in buffer.decode(errors="replace").splitlines():
                if line.startswith("[velvarine-trace]") and line.endswith("first frame"):
                    result = float(line.split()[1]) - started
                    break
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        shutil.rmtree(home, ignore_errors=True)
    if result is None:
        raise RuntimeError("no first frame from %s:\n%s" % (command[0], buffer.decode(errors="replace")))
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--baseline", required=True)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--limit", type=float, default=60.0, help="seconds to wait for a frame")
    args = parser.parse_args()

    xvfb, display = start_xvfb()
    try:
        # One unmeasured start of each warms the file cache.
        time_to_first_frame([args.program], display, args.limit)
        time_to_first_frame([args.baseline], display, args.limit)
        no_gl = {"GDK_GL": "disable"}
        program_ms, baseline_ms, baseline_no_gl_ms = [], [], []
        for _ in range(args.runs):
            program_ms.append(time_to_first_frame([args.program], display, args.limit))
            baseline_ms.append(time_to_first_frame([args.baseline], display, args.limit))
            baseline_no_gl_ms.append(
                time_to_first_frame([args.baseline], display, args.limit, no_gl))
    finally:
        xvfb.terminate()
        xvfb.wait()

    program = statistics.median(program_ms)
    baseline = statistics.median(baseline_ms)
    baseline_no_gl = statistics.median(baseline_no_gl_ms)
    print("time to first frame, median of %d runs under Xvfb:" % args.runs)
    print("  velvarine:                                %8.1f ms" % program)
    print("  minimal gtkmm window:                     %8.1f ms" % baseline)
    print("  minimal gtkmm window, GL probe off:       %8.1f ms" % baseline_no_gl)
    print("  ratio:                                    %8.2f  (goal <= 1.25)" % (program / baseline))
    print("  ratio, both without the GL probe:         %8.2f" % (program / baseline_no_gl))
    return 0


if __name__ == "__main__":
    sys.exit(main())
