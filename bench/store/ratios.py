#!/usr/bin/env python3
"""Runs bench_store and prints the protected store's throughput as a share of the raw statements'."""
import json
import subprocess
import sys

binary = sys.argv[1] if len(sys.argv) > 1 else "build/release/bench/store/bench_store"
# Interleaved repetitions and medians, so load from other work on the machine hits both sides alike.
out = subprocess.run([binary, "--benchmark_format=json", "--benchmark_repetitions=12",
                      "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.2",
                      "--benchmark_filter=BM_(Set|Get)", "--benchmark_report_aggregates_only=true"],
                     check=True, capture_output=True, text=True).stdout
medians = {b["run_name"]: b for b in json.loads(out)["benchmarks"] if b.get("aggregate_name") == "median"}
for op in ("Set", "Get"):
    for arg, label in (("1", "in a transaction"), ("0", "without a transaction")):
        raw, prot = medians[f"BM_{op}Raw/{arg}"], medians[f"BM_{op}Protected/{arg}"]
        real = raw["real_time"] / prot["real_time"]
        cpu = raw["cpu_time"] / prot["cpu_time"]
        print(f"{op.lower()}Item {label}: raw {raw['real_time']:.0f} ns, protected {prot['real_time']:.0f} ns "
              f"(medians): protected keeps {100 * real:.0f}% of the raw throughput ({100 * cpu:.0f}% by CPU time)")
