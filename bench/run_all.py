#!/usr/bin/env python3
"""Runs every benchmark of a build twice, on all cores and on two (taskset -c 2,3), and
prints one markdown table: each benchmark's time and its counters (the ratio to its bound,
x_memcpy / x_memset / x_gd, and the latency percentiles) side by side.

    python3 bench/run_all.py [BUILD_DIR] [--only SUBSTRING] [--repetitions N]
"""
import argparse
import glob
import json
import os
import subprocess
import sys


def run(binary, pin, repetitions):
    cmd = [binary, "--benchmark_format=json"]
    if repetitions > 1:
        cmd += [f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true"]
    if pin:
        cmd = ["taskset", "-c", pin] + cmd
    out = subprocess.run(cmd, capture_output=True, text=True, check=True).stdout
    rows = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") not in (None, "median"):
            continue
        name = b.get("run_name", b["name"])
        rows[name] = b
    return rows


def figure(b):
    if b is None:
        return ""
    t, unit = b["real_time"], b["time_unit"]
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[unit]
    ns = t * scale
    text = f"{ns:.1f} ns" if ns < 1e3 else f"{ns / 1e3:.1f} µs" if ns < 1e6 else f"{ns / 1e6:.2f} ms"
    skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads",
            "iterations", "real_time", "cpu_time", "time_unit", "family_index",
            "per_family_instance_index", "aggregate_name", "aggregate_unit"}
    extra = [f"{k} {v:.3g}" for k, v in sorted(b.items()) if k not in skip and isinstance(v, (int, float))]
    return "; ".join([text] + extra)


# Ratios with a target, checked on the many-core run: counter -> (low, high).  x_bound: a
# view move or a save over the same file work done with plain read() and write() calls
# (at most 2x); x_headless: the command-file benchmark over the program's own headless
# run of the same file (within 20%).  A *_p99_us counter of a key that writes no file the
# user asked for has the 50 µs goal.
TARGETS = {
    "x_bound": (0, 2.0),
    "x_headless": (0.8, 1.2),
}
P99_GOAL_US = 50.0


def checks(name, b):
    out = []
    for k, v in sorted(b.items()):
        if not isinstance(v, (int, float)):
            continue
        if k in TARGETS:
            lo, hi = TARGETS[k]
            out.append((name, k, v, f"{lo:g}-{hi:g}", lo <= v <= hi))
        elif k.endswith("_p99_us") and name.startswith(("HeavyCommand", "DriftingHeavyCommand", "ScriptedSession")):
            out.append((name, k, v, f"under {P99_GOAL_US:g}", v < P99_GOAL_US))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?", default="build")
    ap.add_argument("--only", default="")
    ap.add_argument("--repetitions", type=int, default=3)
    a = ap.parse_args()
    binaries = sorted(glob.glob(os.path.join(a.build, "bench", "bench_*")))
    binaries = [b for b in binaries if a.only in os.path.basename(b) and os.access(b, os.X_OK)]
    if not binaries:
        sys.exit(f"no benchmarks under {a.build}/bench")
    print("| benchmark (executable) | all cores | 2 cores (taskset -c 2,3) |")
    print("|---|---|---|")
    targets = []
    for binary in binaries:
        many = run(binary, None, a.repetitions)
        two = run(binary, "2,3", a.repetitions)
        exe = os.path.basename(binary)
        for name in many:
            print(f"| {name} ({exe}) | {figure(many[name])} | {figure(two.get(name))} |")
            sys.stdout.flush()
            targets += checks(name, many[name])
    if targets:
        print()
        print("| benchmark | figure | value | target | met |")
        print("|---|---|---|---|---|")
        for name, k, v, target, met in targets:
            print(f"| {name} | {k} | {v:.3g} | {target} | {'yes' if met else 'NO'} |")


if __name__ == "__main__":
    main()
