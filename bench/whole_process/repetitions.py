#!/usr/bin/env python3
"""Median and 99th percentile over the repetitions of each benchmark in a Google Benchmark JSON
file (--benchmark_out=FILE --benchmark_out_format=json --benchmark_repetitions=N).

  repetitions.py FILE

Each repetition's time is already the mean over that repetition's iterations, so the
percentile is of such means: with short repetitions (--benchmark_min_time=0.05) it comes close to
the spread of single runs.
"""

import json
import math
import statistics
import sys


def nearest_rank(values, fraction):
    ordered = sorted(values)
    rank = math.ceil(round(fraction * len(ordered), 9))  # 1-based
    return ordered[max(0, min(len(ordered), rank) - 1)]


def main():
    with open(sys.argv[1]) as f:
        data = json.load(f)
    runs = {}
    for entry in data["benchmarks"]:
        if entry.get("run_type") != "iteration":
            continue
        runs.setdefault(entry["run_name"], []).append(entry)
    print("| Benchmark | repetitions | iterations each | wall median / p99 | CPU median / p99 |")
    print("|---|---|---|---|---|")
    for name, entries in runs.items():
        unit = entries[0]["time_unit"]
        real = [e["real_time"] for e in entries]
        cpu = [e["cpu_time"] for e in entries]
        iterations = statistics.median(e["iterations"] for e in entries)
        print(f"| {name} | {len(entries)} | {iterations:g} | "
              f"{statistics.median(real):.3g} / {nearest_rank(real, 0.99):.3g} {unit} | "
              f"{statistics.median(cpu):.3g} / {nearest_rank(cpu, 0.99):.3g} {unit} |")


if __name__ == "__main__":
    main()
