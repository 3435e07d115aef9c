#!/usr/bin/env python3
"""Whole-process figures of the built program, taken from outside it on an X server (Xvfb).

  measure.py --program BIN --reference BIN --probe BIN [--startup-runs N] [--startup-warmup N]
             [--workflow-runs N] [--instructions] [--out DIR] [--commit TEXT]

DISPLAY must name the server (scripts/bench runs this under xvfb-run). Nothing else may draw
on that server while it runs. Writes DIR/whole_process.json and DIR/whole_process.md and prints
the latter.

- Start-up: the probe starts a program and times its first frame (see first_frame_probe.cpp).
  The program and the reference alternate (ABBA) so a change in machine load falls on both.
  With --instructions, also the instructions each executes until its first frame (callgrind),
  a figure other load on the machine hardly moves.
- Memory and CPU: the program is driven through the workflow like a person would, with xdotool
  clicks at fixed offsets from the windows' corners; VmHWM / VmRSS come from
  /proc/PID/status, CPU from utime + stime of /proc/PID/stat (whole process, every thread,
  finished threads included). The X server's own CPU over the same spans is given beside it,
  and what was drawn meanwhile (DAMAGE reports per second, pixels per second).
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TICKS = os.sysconf("SC_CLK_TCK")

SPLASH = (460, 160)
TERMS_WIDTH = 388
TERMS_CLOSED_HEIGHT = 409
TERMS_OPEN_HEIGHT = 509
MAIN = (720, 480)
BOX = (350, 150)

# Click points, relative to the top-left corner of their window.
AGREE_BOX = (34, 327)
NEXT_BUTTON = (327, 482)
BOX_OK = (305, 128)
STYLE_STEP = (118, 54)
FIRST_STYLE = (110, 202)
READ_SOURCE = (355, 452)
GENERATION_STEP = (413, 54)
START_GENERATION = (235, 270)

SPLASH_CPU_DELAY_S = 1.0  # after the first frame: the fade-in is over
SPLASH_CPU_SPAN_S = 6.0  # ends before the 7.5 s hand-over
IDLE_SPAN_S = 10.0
SPLASH_LIFETIME_S = 20.0


class WorkflowError(Exception):
    pass


def median(values):
    return statistics.median(values) if values else None


def percentile(values, fraction):
    if not values:
        return None
    ordered = sorted(values)
    index = min(len(ordered) - 1, max(0, round(fraction * (len(ordered) - 1))))
    return ordered[index]


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # Fields 14 and 15 of the whole line (utime, stime); fields[0] here is field 3.
    return int(fields[11]) + int(fields[12])


def status_kib(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return None


def resident_breakdown(pid):
    """Resident memory of a process by kind of mapping, in KiB."""
    kinds = {"heap and anonymous": 0, "fonts": 0, "libraries": 0, "shared memory": 0,
             "program": 0, "other": 0}
    executable = os.path.realpath(f"/proc/{pid}/exe")
    kind = "other"
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            if not parts[0].endswith(":"):  # a mapping's header line
                path = parts[5] if len(parts) > 5 else ""
                if path == "" or path.startswith("[heap]") or path.startswith("[anon"):
                    kind = "heap and anonymous"
                elif path.endswith((".ttc", ".ttf", ".otf")):
                    kind = "fonts"
                elif ".so" in os.path.basename(path):
                    kind = "libraries"
                elif path.startswith(("/memfd:", "/SYSV", "/dev/shm")):
                    kind = "shared memory"
                elif path == executable:
                    kind = "program"
                else:
                    kind = "other"
            elif parts[0] == "Rss:":
                kinds[kind] += int(parts[1])
    return kinds


def x_server_pid():
    display = os.environ.get("DISPLAY", "")
    number = display.split(":")[-1].split(".")[0]
    try:
        with open(f"/tmp/.X{number}-lock") as f:
            return int(f.read().strip())
    except (OSError, ValueError):
        return None


class CpuSpan:
    """CPU of the program and of the X server over one stretch of wall time, and optionally
    what was drawn meanwhile into the windows of one size."""

    def __init__(self, pid, server, watch=None):
        self.pid, self.server = pid, server
        self.watch = watch
        self.start = time.monotonic()
        self.ticks = cpu_ticks(pid)
        self.server_ticks = cpu_ticks(server) if server else None

    def finish(self):
        seconds = time.monotonic() - self.start
        ticks = cpu_ticks(self.pid) - self.ticks
        result = {"seconds": round(seconds, 2), "ticks": ticks,
                  "percent": round(100.0 * ticks / TICKS / seconds, 3)}
        if self.server:
            server_ticks = cpu_ticks(self.server) - self.server_ticks
            result["server_percent"] = round(100.0 * server_ticks / TICKS / seconds, 3)
        if self.watch:
            drawn = self.watch()
            if drawn:
                result["drawn_per_s"] = round(drawn["events"] / drawn["seconds"], 1)
                result["pixels_per_s"] = round(drawn["pixels"] / drawn["seconds"])
        return result


class Session:
    def __init__(self, probe, out_dir):
        self.probe = probe
        self.out_dir = out_dir
        self.scratch = tempfile.mkdtemp(prefix="tamblix-bench-")
        runtime = os.path.join(self.scratch, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env = dict(os.environ)
        self.env.update({
            "QT_QPA_PLATFORM": "xcb",
            # The start marker and Qt's runtime folder go to a scratch place, not the user's.
            "XDG_DATA_HOME": os.path.join(self.scratch, "data"),
            "XDG_RUNTIME_DIR": runtime,
        })
        self.log = open(os.path.join(out_dir, "programs.log"), "ab")

    def close(self):
        self.log.close()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def windows(self):
        out = subprocess.run([self.probe, "list"], env=self.env, capture_output=True, text=True,
                             check=True).stdout
        result = []
        for line in out.splitlines():
            wid, x, y, w, h, pid = line.split()
            result.append({"id": wid, "x": int(x), "y": int(y), "w": int(w), "h": int(h),
                           "pid": int(pid)})
        return result

    def wait_window(self, pid, width, height, timeout, what):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for window in self.windows():
                if window["pid"] == pid and window["w"] == width and (
                        height is None or window["h"] == height):
                    return window
            time.sleep(0.05)
        raise WorkflowError(f"no {what} ({width}x{height}) within {timeout} s")

    def wait_gone(self, pid, width, height, timeout, what):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not any(w["pid"] == pid and w["w"] == width and w["h"] == height
                       for w in self.windows()):
                return
            time.sleep(0.05)
        raise WorkflowError(f"{what} still open after {timeout} s")

    def watch(self, size, seconds):
        """Starts counting what is drawn into windows of `size`; call the result for the counts."""
        process = subprocess.Popen(
            [self.probe, "watch", "--size", f"{size[0]}x{size[1]}", "--seconds", str(seconds)],
            env=self.env, stdout=subprocess.PIPE, text=True)

        def result():
            out, _ = process.communicate()
            try:
                return json.loads(out.strip().splitlines()[-1])
            except (ValueError, IndexError):
                return None
        return result

    def click(self, window, offset):
        x, y = window["x"] + offset[0], window["y"] + offset[1]
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], env=self.env, check=True)
        time.sleep(0.15)
        subprocess.run(["xdotool", "click", "1"], env=self.env, check=True)

    def answer_box(self, pid, timeout, what):
        box = self.wait_window(pid, *BOX, timeout, f"message box ({what})")
        time.sleep(0.5)  # its show animation
        self.click(box, BOX_OK)
        self.wait_gone(pid, *BOX, 10, f"message box ({what})")
        time.sleep(0.5)

    def screenshot(self, name):
        path = os.path.join(self.out_dir, name)
        subprocess.run(["import", "-window", "root", path], env=self.env, check=False,
                       capture_output=True)
        return path

    def start(self, program, *arguments):
        return subprocess.Popen([program, *arguments], cwd=os.path.dirname(program), env=self.env,
                                stdout=self.log, stderr=self.log, start_new_session=True)

    @staticmethod
    def stop(process):
        if process.poll() is None:
            os.killpg(process.pid, 9)
        process.wait()


def startup_runs(session, program, reference, runs, warmup):
    times = {"program": [], "reference": []}
    details = {"program": [], "reference": []}
    binaries = {"program": program, "reference": reference}
    order = []
    for i in range(runs + warmup):
        order += [("reference", "program"), ("program", "reference")][i % 2]
    for index, name in enumerate(order):
        out = subprocess.run(
            [session.probe, "launch", "--size", f"{SPLASH[0]}x{SPLASH[1]}", "--timeout-ms", "20000",
             "--", binaries[name]],
            cwd=os.path.dirname(binaries[name]), env=session.env, stderr=session.log,
            stdout=subprocess.PIPE, text=True)
        result = json.loads(out.stdout.strip().splitlines()[-1])
        if result["status"] != "ok":
            raise WorkflowError(f"start-up of {name}: {result}")
        if index >= 2 * warmup:
            times[name].append(result["first_frame_ms"])
            details[name].append(result)
        time.sleep(0.3)  # the server forgets the killed client
    summary = {}
    for name in times:
        summary[name] = {
            "runs": len(times[name]),
            "first_frame_median_ms": round(median(times[name]), 1),
            "first_frame_p10_ms": round(percentile(times[name], 0.1), 1),
            "first_frame_p90_ms": round(percentile(times[name], 0.9), 1),
            "map_median_ms": round(median([d["map_ms"] for d in details[name]]), 1),
            "first_damage_median_ms": round(median([d["first_damage_ms"] for d in details[name]]), 1),
            "cpu_median_ms": round(median([d["cpu_ms"] for d in details[name]]), 1),
        }
    summary["ratio"] = round(summary["program"]["first_frame_median_ms"]
                             / summary["reference"]["first_frame_median_ms"], 3)
    summary["cpu_ratio"] = round(summary["program"]["cpu_median_ms"]
                                 / summary["reference"]["cpu_median_ms"], 3)
    return summary


def callgrind_total(path, binary):
    """The instruction total of a callgrind dump, once valgrind has written it."""
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        if os.path.exists(path):
            with open(path) as f:
                for line in f:
                    if line.startswith("totals:"):
                        return int(line.split()[1])
        time.sleep(0.2)
    raise WorkflowError(f"no callgrind dump from {binary}")


def instructions_to_first_frame(session, binary):
    """Instructions executed until the first frame, counted by valgrind's callgrind: unlike
    times, nearly the same on a busy machine as on a quiet one. The count ends where the first
    frame leaves for the X server: callgrind writes its first dump when Qt's first
    QWidgetRepaintManager::flush returns (both programs draw with Qt widgets), and the probe
    confirms that a frame of the window's size came. A dump asked for once the probe has seen
    the frame also counted whatever ran in between under valgrind, such as the splash window's
    30 ms spinner ticks, which the reference, with no timer, does not have."""
    out_dir = tempfile.mkdtemp(dir=session.scratch)
    process = subprocess.Popen(
        ["valgrind", "--tool=callgrind", "--dump-after=QWidgetRepaintManager::flush*",
         f"--callgrind-out-file={out_dir}/callgrind.%p", binary],
        cwd=os.path.dirname(binary), env=session.env, stdout=session.log, stderr=session.log,
        start_new_session=True)
    try:
        waited = subprocess.run(
            [session.probe, "wait-frame", "--size", f"{SPLASH[0]}x{SPLASH[1]}", "--pid",
             str(process.pid), "--timeout-ms", "300000"], env=session.env)
        if waited.returncode != 0:
            raise WorkflowError(f"no frame from {binary} under valgrind")
        return callgrind_total(os.path.join(out_dir, f"callgrind.{process.pid}.1"), binary)
    finally:
        session.stop(process)


def reference_run(session, reference):
    result = {}
    process = session.start(reference)
    try:
        session.wait_window(process.pid, *SPLASH, 20, "reference window")
        time.sleep(SPLASH_CPU_DELAY_S)
        span = CpuSpan(process.pid, x_server_pid())
        time.sleep(IDLE_SPAN_S)
        result["idle_cpu"] = span.finish()
        result["vm_hwm_kib"] = status_kib(process.pid, "VmHWM")
        result["vm_rss_kib"] = status_kib(process.pid, "VmRSS")
        result["resident_kib"] = resident_breakdown(process.pid)
    finally:
        session.stop(process)
    # The same 30 ms label animation as the splash spinner, in plain Qt widgets.
    process = session.start(reference, "--spinner")
    try:
        session.wait_window(process.pid, *SPLASH, 20, "reference window with spinner")
        time.sleep(SPLASH_CPU_DELAY_S)
        span = CpuSpan(process.pid, x_server_pid(), session.watch(SPLASH, SPLASH_CPU_SPAN_S))
        time.sleep(SPLASH_CPU_SPAN_S)
        result["spinner_cpu"] = span.finish()
    finally:
        session.stop(process)
    return result


def workflow_run(session, program, index):
    started = time.monotonic()
    process = session.start(program)
    pid = process.pid
    server = x_server_pid()
    stages = []

    def stage(name):
        stages.append({"stage": name, "vm_rss_kib": status_kib(pid, "VmRSS"),
                       "vm_hwm_kib": status_kib(pid, "VmHWM")})

    result = {"stages": stages}
    try:
        session.wait_window(pid, *SPLASH, 20, "splash window")
        stage("splash")
        time.sleep(SPLASH_CPU_DELAY_S)
        span = CpuSpan(pid, server, session.watch(SPLASH, SPLASH_CPU_SPAN_S))
        time.sleep(SPLASH_CPU_SPAN_S)
        result["splash_cpu"] = span.finish()

        terms = session.wait_window(pid, TERMS_WIDTH, TERMS_CLOSED_HEIGHT, 15, "terms window")
        time.sleep(1.0)  # its fade-in
        stage("terms")
        session.click(terms, AGREE_BOX)
        terms = session.wait_window(pid, TERMS_WIDTH, TERMS_OPEN_HEIGHT, 10, "opened Next panel")
        time.sleep(0.5)
        session.click(terms, NEXT_BUTTON)

        main = session.wait_window(pid, *MAIN, 20, "main window")
        session.answer_box(pid, 20, "decoder check")
        time.sleep(1.0)
        stage("main window")
        span = CpuSpan(pid, server, session.watch(MAIN, IDLE_SPAN_S))
        time.sleep(IDLE_SPAN_S)
        result["main_idle_cpu"] = span.finish()
        # Again once the hidden splash window has closed itself (20 s after the start).
        time.sleep(max(0.0, started + SPLASH_LIFETIME_S + 1.0 - time.monotonic()))
        span = CpuSpan(pid, server, session.watch(MAIN, IDLE_SPAN_S))
        time.sleep(IDLE_SPAN_S)
        result["main_settled_cpu"] = span.finish()

        session.click(main, STYLE_STEP)
        time.sleep(0.5)
        session.click(main, FIRST_STYLE)
        session.answer_box(pid, 10, "style chosen")
        stage("style chosen")

        session.click(main, READ_SOURCE)
        session.answer_box(pid, 10, "reading starts")
        session.answer_box(pid, 20, "sound sources loaded")
        stage("sound sources read")

        session.click(main, GENERATION_STEP)
        time.sleep(0.5)
        session.click(main, START_GENERATION)
        session.answer_box(pid, 20, "generation starts")
        time.sleep(1.0)
        span = CpuSpan(pid, server, session.watch(MAIN, IDLE_SPAN_S))
        time.sleep(IDLE_SPAN_S)
        result["progress_cpu"] = span.finish()
        stage("progress running")
        session.screenshot(f"workflow-{index}-progress.png")
        result["vm_hwm_kib"] = status_kib(pid, "VmHWM")
        result["resident_kib"] = resident_breakdown(pid)
        return result
    except (WorkflowError, OSError) as error:
        shot = session.screenshot(f"workflow-{index}-failed.png")
        raise WorkflowError(f"workflow run {index}: {error} (screen: {shot})") from error
    finally:
        session.stop(process)


def summarise(startup, references, workflows):
    def med(values):
        return round(median(values), 3)

    ref_hwm = median([r["vm_hwm_kib"] for r in references])
    prog_hwm = median([w["vm_hwm_kib"] for w in workflows])
    summary = {
        "startup": startup,
        "memory": {"program_vm_hwm_kib": prog_hwm, "reference_vm_hwm_kib": ref_hwm,
                   "ratio": round(prog_hwm / ref_hwm, 3)},
        "cpu_percent": {
            key: {"median": med([w[key]["percent"] for w in workflows]),
                  "max": max(w[key]["percent"] for w in workflows),
                  "drawn_per_s": med([w[key].get("drawn_per_s", 0) for w in workflows]),
                  "pixels_per_s": med([w[key].get("pixels_per_s", 0) for w in workflows]),
                  "server_median": med([w[key].get("server_percent", 0) for w in workflows])}
            for key in ("splash_cpu", "main_idle_cpu", "main_settled_cpu", "progress_cpu")},
        "reference_idle_cpu_percent": med([r["idle_cpu"]["percent"] for r in references]),
        "reference_spinner_cpu_percent": med([r["spinner_cpu"]["percent"] for r in references]),
        "reference_spinner_server_percent": med([r["spinner_cpu"].get("server_percent", 0)
                                                 for r in references]),
        "stages_kib": workflows[len(workflows) // 2]["stages"],
        "resident_kib": {
            "program": {k: median([w["resident_kib"][k] for w in workflows])
                        for k in workflows[0]["resident_kib"]},
            "reference": {k: median([r["resident_kib"][k] for r in references])
                          for k in references[0]["resident_kib"]},
        },
    }
    return summary


def markdown(summary, meta):
    s = summary["startup"]
    m = summary["memory"]
    c = summary["cpu_percent"]
    prog, ref = s["program"], s["reference"]

    def cpu(key):
        return (f"{c[key]['median']} % (max {c[key]['max']} %; X server {c[key]['server_median']} %; "
                f"drawn {c[key]['drawn_per_s']:g}/s, {c[key]['pixels_per_s']:g} px/s)")

    def mib(kib):
        return f"{kib / 1024:.1f} MiB"

    lines = [
        f"Taken {meta['date']} on commit {meta['commit']}, {meta['cpu']} ({meta['cores']} cores), "
        f"Xvfb; load average {meta['load']} at the start (other work on the machine).",
        "",
        "| Figure | Program | Reference | Ratio [goal] |",
        "|---|---|---|---|",
        f"| start-up to first frame, median of {prog['runs']} (p10–p90) | "
        f"{prog['first_frame_median_ms']} ms ({prog['first_frame_p10_ms']}–{prog['first_frame_p90_ms']}) | "
        f"{ref['first_frame_median_ms']} ms ({ref['first_frame_p10_ms']}–{ref['first_frame_p90_ms']}) | "
        f"{s['ratio']} [≤ 1.3] |",
        f"| … window mapped, median | {prog['map_median_ms']} ms | {ref['map_median_ms']} ms | |",
        f"| … CPU used by the first frame, median | {prog['cpu_median_ms']} ms | "
        f"{ref['cpu_median_ms']} ms | {s['cpu_ratio']} |",
        *([f"| … instructions to the first frame (callgrind) | "
            f"{s['instructions']['program'] / 1e6:.1f} M | {s['instructions']['reference'] / 1e6:.1f} M | "
            f"{s['instructions_ratio']} |"] if "instructions" in s else []),
        f"| peak resident memory (VmHWM) over the workflow, median of runs | "
        f"{mib(m['program_vm_hwm_kib'])} | {mib(m['reference_vm_hwm_kib'])} | {m['ratio']} [≤ 2.0] |",
        f"| CPU, splash window with its spinner, {SPLASH_CPU_SPAN_S:.0f} s | {cpu('splash_cpu')} | "
        f"{summary['reference_spinner_cpu_percent']} % with a 30 ms label animation (X server "
        f"{summary['reference_spinner_server_percent']} %) | [< 3 %] |",
        f"| CPU, main window idle, {IDLE_SPAN_S:.0f} s from 1 s after it opened | "
        f"{cpu('main_idle_cpu')} | {summary['reference_idle_cpu_percent']} % | [< 0.5 %] |",
        f"| CPU, main window idle, {IDLE_SPAN_S:.0f} s once the hidden splash window has closed | "
        f"{cpu('main_settled_cpu')} | | [< 0.5 %] |",
        f"| CPU, progress display running, {IDLE_SPAN_S:.0f} s | {cpu('progress_cpu')} | | [< 3 %] |",
        "",
        "Resident memory along the workflow (median run): "
        + "; ".join(f"{st['stage']} {mib(st['vm_rss_kib'])} (peak so far {mib(st['vm_hwm_kib'])})"
                    for st in summary["stages_kib"]) + ".",
        "",
        "Resident memory by kind at the end (program, with the progress display running / reference): "
        + "; ".join(f"{kind} {mib(summary['resident_kib']['program'][kind])} / "
                    f"{mib(summary['resident_kib']['reference'][kind])}"
                    for kind in summary["resident_kib"]["program"]) + ".",
    ]
    return "\n".join(lines) + "\n"


def load_average():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


def machine_meta(commit):
    """When, on what and at what load figures are taken."""
    cpu = "unknown"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    return {"date": time.strftime("%Y-%m-%d"), "commit": commit, "cpu": cpu,
            "cores": os.cpu_count(), "load": load_average()}


def write_results(out, name, raw, text):
    """OUT/NAME.json with every figure, OUT/NAME.md with the table, the table printed."""
    with open(os.path.join(out, f"{name}.json"), "w") as f:
        json.dump(raw, f, indent=2, ensure_ascii=False)
    with open(os.path.join(out, f"{name}.md"), "w") as f:
        f.write(text)
    print(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--reference", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--startup-runs", type=int, default=20)
    parser.add_argument("--startup-warmup", type=int, default=2)
    parser.add_argument("--workflow-runs", type=int, default=3)
    parser.add_argument("--out", default=".")
    parser.add_argument("--commit", default="unknown")
    parser.add_argument("--instructions", action="store_true",
                        help="also count instructions to the first frame under valgrind")
    args = parser.parse_args()
    if "DISPLAY" not in os.environ:
        sys.exit("DISPLAY is not set: run under xvfb-run (scripts/bench does)")
    os.makedirs(args.out, exist_ok=True)
    program = os.path.abspath(args.program)
    reference = os.path.abspath(args.reference)
    session = Session(os.path.abspath(args.probe), args.out)
    try:
        meta = machine_meta(args.commit)
        print(f"start-up: {args.startup_runs} runs each after {args.startup_warmup} warm-up runs",
              file=sys.stderr)
        startup = startup_runs(session, program, reference, args.startup_runs, args.startup_warmup)
        if args.instructions:
            print("start-up: instructions to the first frame (valgrind)", file=sys.stderr)
            counts = {name: instructions_to_first_frame(session, binary)
                      for name, binary in (("program", program), ("reference", reference))}
            startup["instructions"] = counts
            startup["instructions_ratio"] = round(counts["program"] / counts["reference"], 3)
        print(f"reference: memory and idle CPU, {args.workflow_runs} runs", file=sys.stderr)
        references = [reference_run(session, reference) for _ in range(args.workflow_runs)]
        workflows = []
        for index in range(args.workflow_runs):
            print(f"workflow run {index + 1} of {args.workflow_runs}", file=sys.stderr)
            workflows.append(workflow_run(session, program, index))
        summary = summarise(startup, references, workflows)
        raw = {"meta": meta, "summary": summary, "references": references, "workflows": workflows}
        write_results(args.out, "whole_process", raw, markdown(summary, meta))
    finally:
        session.close()


if __name__ == "__main__":
    main()
