#!/usr/bin/env python3
"""What real input and the program's animations cost: CPU of all the program's threads around
X input events sent to the built program on an X server (Xvfb), and the animation and idle
figures beside the reference program's figure for the same work in the same run.

  interaction.py --program BIN --reference BIN --probe BIN [--runs N] [--rounds N] [--out DIR]
                 [--commit TEXT]

DISPLAY must name the server (scripts/bench runs this under xvfb-run). Writes
DIR/interaction.json and DIR/interaction.md and prints the latter.

- Input: each action is one xdotool command (a pointer move onto a control, a click on a
  navigation button). Its cost is the CPU time the program's threads spent from just before the
  command until the program has settled (no thread ran for SETTLE_QUIET_S, at least
  SETTLE_MIN_S after the command: hover fades last 180 ms): the sum of the first field of
  /proc/PID/task/*/schedstat (nanoseconds on a CPU), less what the program spent in as long a
  span of doing nothing just before. Threads that start and end inside one action would be
  missed; the thread count before and after is reported, and the whole-process utime + stime
  (10 ms ticks, every thread ever run) is kept beside it as a check.
- Animations and idle: CPU over a span as a share of one core, the same schedstat sum; the
  reference (tools/minimal_qt_window) is measured in the same run just before the program.
  The reference's hovers and clicks go to the one button of its --fade window, which
  cross-fades its pictures as the program's navigation buttons do and switches a page.
- With --instructions, one more run of the program under valgrind's callgrind counts the
  instructions of every thread from just before each action until 3 s after it: a figure the
  machine's load hardly moves (CPU times on a loaded virtual machine are mostly wake-ups).
  Under valgrind the program runs some 50 times slower, so a hover's 180 ms fade shows fewer
  frames than it does at full speed; the page switch is one repaint either way.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure  # noqa: E402  (the window workflow and its click points)

SETTLE_QUIET_S = 0.25
SETTLE_MIN_S = 0.6
SETTLE_MAX_S = 5.0
POLL_S = 0.02

# The navigation bar of the main window: buttons 70 x 70 at y 30, by their left edges.
NAVIGATION_X = (84, 232, 10, 158, 306, 380, 454, 602)
NAVIGATION_Y = 30
# A point of the main window with no control under it (right of the bar, below the title).
NOWHERE = (695, 75)
# The reference's fading button (tools/minimal_qt_window --fade) lies where the third
# navigation button does.
REFERENCE_BUTTON_X = 10


def navigation_centre(x):
    return (x + 35, NAVIGATION_Y + 35)


def task_ns(pid):
    """Nanoseconds on a CPU of each live thread of a process, by thread id."""
    result = {}
    base = f"/proc/{pid}/task"
    for tid in os.listdir(base):
        try:
            with open(f"{base}/{tid}/schedstat") as f:
                result[int(tid)] = int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # ended meanwhile
    return result


class Snapshot:
    def __init__(self, pid):
        self.when = time.monotonic()
        self.tasks = task_ns(pid)
        self.ticks = measure.cpu_ticks(pid)

    def ns_since(self, earlier):
        # Threads that ended meanwhile are counted up to the earlier snapshot only.
        return sum(ns - earlier.tasks.get(tid, 0) for tid, ns in self.tasks.items())


def settle(pid, start):
    """Waits until no thread of the process ran for SETTLE_QUIET_S; returns the snapshot."""
    last = Snapshot(pid)
    quiet_since = last.when
    while True:
        time.sleep(POLL_S)
        now = Snapshot(pid)
        if now.ns_since(last) > 20_000 or set(now.tasks) != set(last.tasks):
            quiet_since = now.when
        last = now
        if now.when - start >= SETTLE_MIN_S and now.when - quiet_since >= SETTLE_QUIET_S:
            return now
        if now.when - start >= SETTLE_MAX_S:
            return now


def idle_rate(pid, seconds=0.5):
    """CPU nanoseconds a second the program spends doing nothing, just now."""
    before = Snapshot(pid)
    time.sleep(seconds)
    after = Snapshot(pid)
    return after.ns_since(before) / (after.when - before.when)


def xdotool(session, *arguments):
    subprocess.run(["xdotool", *arguments], env=session.env, check=True)


def costed(session, pid, action):
    """CPU milliseconds the program spent on one action, idle cost removed."""
    rate = idle_rate(pid)
    before = Snapshot(pid)
    action()
    after = settle(pid, before.when)
    seconds = after.when - before.when
    return {
        "cpu_ms": round((after.ns_since(before) - rate * seconds) / 1e6, 3),
        "ticks": after.ticks - before.ticks,
        "threads_before": len(before.tasks),
        "threads_after": len(after.tasks),
        "idle_ms_removed": round(rate * seconds / 1e6, 3),
    }


def span_percent(pid, seconds):
    before = Snapshot(pid)
    time.sleep(seconds)
    after = Snapshot(pid)
    return round(100.0 * after.ns_since(before) / 1e9 / (after.when - before.when), 3)


def move_to(session, window, point):
    xdotool(session, "mousemove", str(window["x"] + point[0]), str(window["y"] + point[1]))


def hovers_and_clicks(session, pid, window, buttons, rounds):
    """Each button hovered for the first time, left, hovered again and left; then `rounds`
    times over each button clicked after the pointer has settled on it."""
    figures = {"first_hover": [], "hover_again": [], "page_switch": []}
    for x in buttons:
        target = navigation_centre(x)
        figures["first_hover"].append(costed(session, pid, lambda: move_to(session, window, target)))
        costed(session, pid, lambda: move_to(session, window, NOWHERE))
        figures["hover_again"].append(costed(session, pid, lambda: move_to(session, window, target)))
        costed(session, pid, lambda: move_to(session, window, NOWHERE))
    for round_index in range(rounds):
        for x in buttons:
            move_to(session, window, navigation_centre(x))
            settle(pid, time.monotonic())
            cost = costed(session, pid, lambda: xdotool(session, "click", "1"))
            cost["first"] = round_index == 0
            figures["page_switch"].append(cost)
    return figures


def reference_figures(session, reference, rounds):
    result = {}
    for name, arguments in (("idle", ()), ("spinner", ("--spinner",))):
        process = session.start(reference, *arguments)
        try:
            session.wait_window(process.pid, *measure.SPLASH, 20, "reference window")
            time.sleep(measure.SPLASH_CPU_DELAY_S)
            result[name] = span_percent(process.pid, measure.SPLASH_CPU_SPAN_S)
        finally:
            session.stop(process)
    # The same hovers and clicks on the reference's one fading button, as many times as the
    # program's eight navigation buttons get them.
    process = session.start(reference, "--fade")
    try:
        window = session.wait_window(process.pid, *measure.MAIN, 20, "reference fade window")
        move_to(session, window, NOWHERE)
        time.sleep(1.0)
        result.update(hovers_and_clicks(session, process.pid, window,
                                        [REFERENCE_BUTTON_X] * len(NAVIGATION_X), rounds))
    finally:
        session.stop(process)
    return result


def to_main_window(session, pid, figures, slow=1):
    """Splash (its spinner measured), terms, main window; returns the main window. `slow`
    stretches the waits for a program under valgrind."""
    session.wait_window(pid, *measure.SPLASH, 20 * slow, "splash window")
    if slow == 1:
        time.sleep(measure.SPLASH_CPU_DELAY_S)
        figures["splash_spinner"] = span_percent(pid, measure.SPLASH_CPU_SPAN_S)
    terms = session.wait_window(pid, measure.TERMS_WIDTH, measure.TERMS_CLOSED_HEIGHT, 15 * slow,
                                "terms window")
    time.sleep(1.0 * slow)
    session.click(terms, measure.AGREE_BOX)
    terms = session.wait_window(pid, measure.TERMS_WIDTH, measure.TERMS_OPEN_HEIGHT, 10 * slow,
                                "opened Next panel")
    time.sleep(0.5 * slow)
    session.click(terms, measure.NEXT_BUTTON)
    main = session.wait_window(pid, *measure.MAIN, 20 * slow, "main window")
    session.answer_box(pid, 20 * slow, "decoder check")
    return main


def to_progress_display(session, pid, main, slow=1):
    """A style, the sound source, then the generation: the progress display runs. `slow`
    stretches the waits for a program under valgrind."""
    session.click(main, measure.STYLE_STEP)
    time.sleep(0.5 * slow)
    session.click(main, measure.FIRST_STYLE)
    session.answer_box(pid, 10 * slow, "style chosen")
    session.click(main, measure.READ_SOURCE)
    session.answer_box(pid, 10 * slow, "reading starts")
    session.answer_box(pid, 20 * slow, "sound sources loaded")
    session.click(main, measure.GENERATION_STEP)
    time.sleep(0.5 * slow)
    session.click(main, measure.START_GENERATION)
    session.answer_box(pid, 20 * slow, "generation starts")
    move_to(session, main, NOWHERE)
    time.sleep(1.0 * slow)


def program_run(session, program, rounds):
    started = time.monotonic()
    process = session.start(program)
    pid = process.pid
    figures = {}
    try:
        main = to_main_window(session, pid, figures)
        move_to(session, main, NOWHERE)
        time.sleep(1.0)
        # The hidden splash window closes itself 20 s after the start.
        left = started + measure.SPLASH_LIFETIME_S - 0.5 - time.monotonic()
        if left > 2.0:
            figures["main_idle_hidden_splash"] = span_percent(pid, left)
            figures["main_idle_hidden_splash_s"] = round(left, 1)
        time.sleep(max(0.0, started + measure.SPLASH_LIFETIME_S + 1.0 - time.monotonic()))
        figures["main_idle_settled"] = span_percent(pid, 5.0)

        figures.update(hovers_and_clicks(session, pid, main, NAVIGATION_X, rounds))

        to_progress_display(session, pid, main)
        figures["progress"] = span_percent(pid, measure.IDLE_SPAN_S)
        return figures
    except (measure.WorkflowError, OSError) as error:
        shot = session.screenshot("interaction-failed.png")
        raise measure.WorkflowError(f"{error} (screen: {shot})") from error
    finally:
        session.stop(process)


def instruction_run(session, program, rounds):
    """Instructions of every thread per action, counted by callgrind (see the top)."""
    out_dir = tempfile.mkdtemp(dir=session.scratch)
    process = subprocess.Popen(
        ["valgrind", "--tool=callgrind", "--instr-atstart=no",
         f"--callgrind-out-file={out_dir}/callgrind.%p", program],
        cwd=os.path.dirname(program), env=session.env, stdout=session.log, stderr=session.log,
        start_new_session=True)
    pid = process.pid
    dumps = 0

    def control(*arguments):
        subprocess.run(["callgrind_control", *arguments, str(pid)], capture_output=True,
                       check=True)

    def counted(action, span_s=3.0):
        nonlocal dumps
        control("--instr=on")
        action()
        time.sleep(span_s)
        control("--instr=off")
        control("--dump")
        control("--zero")
        dumps += 1
        return measure.callgrind_total(os.path.join(out_dir, f"callgrind.{pid}.{dumps}"), program)

    figures = {"first_hover": [], "hover_again": [], "page_switch": [], "page_switch_first": [],
               "progress": []}
    try:
        main = to_main_window(session, pid, {}, slow=15)
        move_to(session, main, NOWHERE)
        time.sleep(5.0)
        for x in NAVIGATION_X:
            target = navigation_centre(x)
            figures["first_hover"].append(counted(lambda: move_to(session, main, target)))
            move_to(session, main, NOWHERE)
            time.sleep(3.0)
            figures["hover_again"].append(counted(lambda: move_to(session, main, target)))
        for round_index in range(rounds):
            for x in NAVIGATION_X:
                move_to(session, main, navigation_centre(x))
                time.sleep(3.0)
                key = "page_switch_first" if round_index == 0 else "page_switch"
                figures[key].append(counted(lambda: xdotool(session, "click", "1")))
        to_progress_display(session, pid, main, slow=4)
        figures["progress"].append(counted(lambda: None, measure.IDLE_SPAN_S))
        return figures
    finally:
        session.stop(process)


def med(values):
    return round(statistics.median(values), 3) if values else None


def summarise(runs):
    def costs(key, pick=lambda c: True, who="program"):
        return [c["cpu_ms"] for run in runs for c in run[who][key] if pick(c)]

    def threads(key):
        return [c["threads_after"] - c["threads_before"] for run in runs for c in run["program"][key]]

    spinner_ratios = [r["program"]["splash_spinner"] / r["reference"]["spinner"]
                      for r in runs if r["reference"]["spinner"] > 0]
    return {
        "page_switch_ms": {"median": med(costs("page_switch")),
                           "median_repeated": med(costs("page_switch", lambda c: not c["first"])),
                           "median_first": med(costs("page_switch", lambda c: c["first"])),
                           "max": max(costs("page_switch"))},
        "first_hover_ms": {"median": med(costs("first_hover")), "max": max(costs("first_hover")),
                           "threads_added_max": max(threads("first_hover"))},
        "hover_again_ms": {"median": med(costs("hover_again")), "max": max(costs("hover_again"))},
        "reference_ms": {"page_switch": med(costs("page_switch", who="reference")),
                         "first_hover": med(costs("first_hover", who="reference")),
                         "hover_again": med(costs("hover_again", who="reference"))},
        "progress_percent": med([r["program"]["progress"] for r in runs]),
        "splash_spinner_percent": med([r["program"]["splash_spinner"] for r in runs]),
        "reference_spinner_percent": med([r["reference"]["spinner"] for r in runs]),
        "spinner_ratio": med(spinner_ratios),
        "main_idle_hidden_splash_percent": med([r["program"].get("main_idle_hidden_splash", 0)
                                                for r in runs]),
        "main_idle_settled_percent": med([r["program"]["main_idle_settled"] for r in runs]),
        "reference_idle_percent": med([r["reference"]["idle"] for r in runs]),
    }


def instructions_markdown(counts):
    def m(key):
        return f"{statistics.median(counts[key]) / 1e6:.2f} M" if counts[key] else "-"

    def r(key):
        return (f"{min(counts[key]) / 1e6:.2f}–{max(counts[key]) / 1e6:.2f} M" if counts[key]
                else "-")
    return "\n".join([
        "",
        "Instructions of all the program's threads per action (callgrind, one run), median "
        "(range):",
        "",
        f"- page switch, pages seen before: {m('page_switch')} ({r('page_switch')})",
        f"- page switch, each page's first: {m('page_switch_first')} ({r('page_switch_first')})",
        f"- hover, first: {m('first_hover')} ({r('first_hover')})",
        f"- hover, again: {m('hover_again')} ({r('hover_again')})",
        f"- progress display running, {measure.IDLE_SPAN_S:.0f} s: {m('progress')}",
    ]) + "\n"


def markdown(s, meta):
    p, h, a = s["page_switch_ms"], s["first_hover_ms"], s["hover_again_ms"]
    r = s["reference_ms"]
    return "\n".join([
        f"Taken {meta['date']} on commit {meta['commit']}, {meta['cpu']} ({meta['cores']} cores), "
        f"Xvfb, {meta['runs']} runs; load average {meta['load']} at the start, "
        f"{meta['load_end']} at the end.",
        "",
        "| Figure (CPU of all the program's threads) | Program | Reference | [goal] |",
        "|---|---|---|---|",
        f"| page switch (click on a navigation button), median | {p['median']} ms "
        f"(repeated {p['median_repeated']} ms, first {p['median_first']} ms, max {p['max']} ms) | "
        f"{r['page_switch']} ms (its fading button clicked, a page of 18 labels shown) | [≤ 5 ms] |",
        f"| hover on a control for the first time, median | {h['median']} ms (max {h['max']} ms; "
        f"threads added at most {h['threads_added_max']}) | {r['first_hover']} ms (the same 180 ms "
        f"fade) | [≤ 3 ms] |",
        f"| hover on a control again, median | {a['median']} ms (max {a['max']} ms) | "
        f"{r['hover_again']} ms | [≤ 1 ms] |",
        f"| progress display running, {measure.IDLE_SPAN_S:.0f} s | {s['progress_percent']} % | | "
        f"[≤ 0.5 %] |",
        f"| splash window with its spinner, {measure.SPLASH_CPU_SPAN_S:.0f} s | "
        f"{s['splash_spinner_percent']} % | {s['reference_spinner_percent']} % (30 ms label "
        f"animation) | ratio {s['spinner_ratio']} [≤ 1.1] |",
        f"| main window idle while the hidden splash window runs | "
        f"{s['main_idle_hidden_splash_percent']} % | {s['reference_idle_percent']} % (idle) | "
        f"[< 0.2 %] |",
        f"| main window idle once the splash window has closed, 5 s | "
        f"{s['main_idle_settled_percent']} % | | |",
    ]) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--reference", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--rounds", type=int, default=3,
                        help="times each navigation button is clicked in a run")
    parser.add_argument("--out", default=".")
    parser.add_argument("--commit", default="unknown")
    parser.add_argument("--instructions", action="store_true",
                        help="also count each action's instructions under valgrind")
    args = parser.parse_args()
    if "DISPLAY" not in os.environ:
        sys.exit("DISPLAY is not set: run under xvfb-run (scripts/bench does)")
    os.makedirs(args.out, exist_ok=True)
    session = measure.Session(os.path.abspath(args.probe), args.out)
    try:
        meta = dict(measure.machine_meta(args.commit), runs=args.runs)
        runs = []
        for index in range(args.runs):
            print(f"interaction run {index + 1} of {args.runs}", file=sys.stderr)
            reference = reference_figures(session, os.path.abspath(args.reference), args.rounds)
            program = program_run(session, os.path.abspath(args.program), args.rounds)
            runs.append({"reference": reference, "program": program})
        counts = None
        if args.instructions:
            print("instructions per action (valgrind)", file=sys.stderr)
            counts = instruction_run(session, os.path.abspath(args.program), args.rounds)
        meta["load_end"] = measure.load_average()
        summary = summarise(runs)
        measure.write_results(
            args.out, "interaction",
            {"meta": meta, "summary": summary, "runs": runs, "instructions": counts},
            markdown(summary, meta) + (instructions_markdown(counts) if counts else ""))
    finally:
        session.close()


if __name__ == "__main__":
    main()
