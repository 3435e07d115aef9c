#!/usr/bin/env python3
"""When each step of the terms window's slide-in and of its Next panel reaches the screen.

  terms_steps.py --program BIN --probe BIN [--runs N] [--out DIR]

DISPLAY must name the server (run it under xvfb-run). Each run starts the program, lets
`first_frame_probe trace` record every drawing into the terms window and every change of its
geometry from the moment it is mapped, clicks the agree box once the slide-in is over, and
ends the program. Nothing in the program is changed to be measured.

- Slide-in: 30 steps of 10 ms, 300 ms as the window asks. Each step draws the strips of the
  six sliding controls; a step is a burst of drawing in the first 700 ms, and the figure is
  the time from the first burst to the last (29 intervals) and the intervals between bursts.
- Next panel: 10 steps of 15 ms that grow the black panel (drawing as wide as the window at
  its foot), then 10 more that grow the window (its height changes, seen as the server
  reports them). The figures are the intervals between steps and the span of each ten, first
  step to last (9 intervals: 135 ms as the window asks).

Bursts: drawings less than BURST_GAP_MS apart belong to one step.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure  # noqa: E402  (the session, the window sizes and the click points)

BURST_GAP_MS = 4.0
SLIDE_WINDOW_MS = 700.0
TRACE_SECONDS = 3.5
CLICK_AFTER_S = 1.2  # after the map: the slide-in (300 ms) is long over


def bursts(times):
    groups = []
    for t in times:
        if groups and t - groups[-1][-1] < BURST_GAP_MS:
            groups[-1].append(t)
        else:
            groups.append([t])
    return [g[0] for g in groups]


def intervals(starts):
    return [b - a for a, b in zip(starts, starts[1:])]


def summary(starts):
    gaps = intervals(starts)
    if not gaps:
        return {"steps": len(starts)}
    return {"steps": len(starts), "span_ms": round(starts[-1] - starts[0], 1),
            "interval_median_ms": round(statistics.median(gaps), 1),
            "interval_max_ms": round(max(gaps), 1)}


def one_run(session, program, probe):
    trace = subprocess.Popen(
        [probe, "trace", "--size", f"{measure.TERMS_WIDTH}x{measure.TERMS_CLOSED_HEIGHT}",
         "--seconds", str(TRACE_SECONDS)],
        env=session.env, stdout=subprocess.PIPE, text=True)
    process = session.start(program)
    try:
        pid = process.pid
        terms = session.wait_window(pid, measure.TERMS_WIDTH, measure.TERMS_CLOSED_HEIGHT, 15,
                                    "terms window")
        time.sleep(CLICK_AFTER_S)
        # The pointer goes there first: its hover fade is over before the click.
        session.click(terms, measure.AGREE_BOX)
        out, _ = trace.communicate(timeout=TRACE_SECONDS + 20)
    finally:
        session.stop(process)
        if trace.poll() is None:
            trace.kill()
    events = []
    for line in out.splitlines():
        at, kind, x, y, w, h = line.split()
        events.append((float(at), kind, int(x), int(y), int(w), int(h)))
    # The slide-in: every drawing of the first moments (nothing else moves then).
    slide = bursts([e[0] for e in events if e[1] == "damage" and 0 < e[0] < SLIDE_WINDOW_MS])
    # The panel: drawings as wide as the window from its foot up, after the slide-in; the
    # agree box's own fades are 16 pixels wide. Then the window's height steps.
    resizes = [e for e in events if e[1] == "configure" and e[5] != measure.TERMS_CLOSED_HEIGHT]
    first_resize = resizes[0][0] if resizes else float("inf")
    panel = bursts([e[0] for e in events if e[1] == "damage" and e[0] > SLIDE_WINDOW_MS and
                    e[4] >= measure.TERMS_WIDTH - 8 and e[0] < first_resize])
    heights = [e[0] for e in resizes]
    return {"slide_in": summary(slide), "panel_grows": summary(panel[:10]),
            "window_grows": summary(heights[:10]),
            "opened_ms": round(heights[-1] - panel[0], 1) if heights and panel else None}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--out", default=".")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    session = measure.Session(os.path.abspath(args.probe), args.out)
    runs = []
    try:
        for _ in range(args.runs):
            runs.append(one_run(session, os.path.abspath(args.program), session.probe))
            print(json.dumps(runs[-1]), flush=True)
    finally:
        session.close()

    def med(part, key):
        values = [r[part][key] for r in runs if key in r[part]]
        return round(statistics.median(values), 1) if values else None

    print(f"median of {len(runs)} runs, load average {os.getloadavg()[0]:.1f}:")
    for part in ("slide_in", "panel_grows", "window_grows"):
        print(f"  {part}: span {med(part, 'span_ms')} ms, interval {med(part, 'interval_median_ms')}"
              f" ms (max {med(part, 'interval_max_ms')})")
    opened = [r["opened_ms"] for r in runs if r["opened_ms"] is not None]
    if opened:
        print(f"  first panel step to the last height: {statistics.median(opened):.1f} ms")


if __name__ == "__main__":
    main()
