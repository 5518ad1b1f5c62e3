#!/usr/bin/env python3
"""validate.py OUT_DIR [--summary-only]

Computes every measured reaction shipped with the package `capture` with the default
nuclide table, compares it with its measurement, and does the same for the
single-barrier baseline (Wong's formula, Bass's barrier) on the same energies. Writes
into OUT_DIR:
  summary.csv             one row per measurement: the statistics of both
  <name>.png              computed curves, measured points and Bm, log scale
  r_vs_E_minus_Bm.png     r = log10(sigma_computed / sigma_measured) against E - Bm
                          for every reaction, the program beside the baseline
--summary-only writes summary.csv alone. `make validate` runs it into validation/;
docs/validation.md shows the table and reads it.
"""

import csv
import math
import pathlib
import sys

import capture

# The comparison's statistics (capture --compare's), then the baseline's barrier and the
# statistics of its curve: those that are not counts, Bm aside (the split is the
# program's Bm for both).
STATISTICS = capture._capture.comparison_statistics
WONG_STATISTICS = [statistic for statistic in STATISTICS
                   if statistic[1] != "count" and statistic[0] != "Bm"]
COLUMNS = (["reaction"] + [name for name, *_ in STATISTICS] + ["wong_VB"]
           + ["wong_" + name for name, *_ in WONG_STATISTICS])


def text(value, line_format):
    """A value in the format of capture --compare's line, empty when it does not exist,
    without the sign of a zero."""
    if value is None or (isinstance(value, float) and math.isnan(value)):
        return ""
    written = line_format % value if line_format else str(value)
    return written[1:] if written.startswith("-") and float(written) == 0 else written


def statistics(comparison, chosen, prefix=""):
    return {prefix + name: text(getattr(comparison, name), line_format)
            for name, _, line_format, _ in chosen}


def validate(measurement):
    """The result, the baseline's barrier and curve, and both comparisons."""
    result = capture.compute(measurement.reaction)
    barrier = capture.bass_barrier(measurement.reaction)
    wong_sigma = barrier.sigma(result.energies)
    computed = result.compare(measurement)
    wong = capture.compare(measurement, result.energies, wong_sigma, result.barrier.Bm)
    row = {"reaction": measurement.name, "wong_VB": text(barrier.V, "%.3f")}
    row.update(statistics(computed, STATISTICS))
    row.update(statistics(wong, WONG_STATISTICS, "wong_"))
    return row, result, wong_sigma, computed, wong


def draw_reaction(path, measurement, result, wong_sigma):
    import matplotlib.pyplot as plt
    figure, ax = plt.subplots(figsize=(7, 5))
    result.plot("sigma", ax, measured=measurement)
    ax.plot(result.energies, wong_sigma, linestyle="--", color="gray",
            label="Wong + Bass (one barrier)")
    ax.axvline(result.barrier.Bm, color="gray", linestyle=":", linewidth=1)
    ax.annotate(f"$B_m$ = {result.barrier.Bm:.1f} MeV", (result.barrier.Bm, 0.97),
                xycoords=("data", "axes fraction"), ha="right", va="top", rotation=90,
                fontsize=8, color="gray")
    ax.set_title(f"{measurement.name}: {measurement.observable}", fontsize=9)
    ax.legend(fontsize=8)
    figure.tight_layout()
    figure.savefig(path, dpi=100)
    plt.close(figure)


def draw_ratios(path, runs):
    import matplotlib.pyplot as plt
    figure, axes = plt.subplots(1, 2, figsize=(12, 5), sharey=True)
    markers = "osD^v<>phX*"
    for k, (measurement, result, computed, wong) in enumerate(runs):
        for ax, comparison in zip(axes, (computed, wong)):
            ax.plot(comparison.E - result.barrier.Bm, comparison.r, markers[k % len(markers)],
                    markersize=4, label=measurement.name)
    for ax, title in zip(axes, ("capture (barrier distribution)", "Wong + Bass (one barrier)")):
        ax.axhline(0.0, color="black", linewidth=0.8)
        ax.axvline(0.0, color="gray", linestyle=":", linewidth=0.8)
        ax.set_xlabel(r"$E_\mathrm{c.m.} - B_m$ (MeV)")
        ax.set_title(title)
        ax.grid(alpha=0.3)
    axes[0].set_ylabel(r"$r = \log_{10}(\sigma_\mathrm{computed} / \sigma_\mathrm{measured})$")
    axes[1].legend(fontsize=7, ncol=2)
    figure.tight_layout()
    figure.savefig(path, dpi=100)
    plt.close(figure)


def main(arguments):
    if len(arguments) not in (1, 2) or (len(arguments) == 2 and arguments[1] != "--summary-only"):
        print(__doc__, file=sys.stderr)
        return 2
    out = pathlib.Path(arguments[0])
    pictures = len(arguments) == 1
    out.mkdir(parents=True, exist_ok=True)
    rows, runs = [], []
    for measurement in capture.measurements():
        row, result, wong_sigma, computed, wong = validate(measurement)
        rows.append(row)
        runs.append((measurement, result, computed, wong))
        if pictures:
            draw_reaction(out / f"{measurement.name}.png", measurement, result, wong_sigma)
    with open(out / "summary.csv", "w", newline="") as summary:
        writer = csv.DictWriter(summary, COLUMNS, lineterminator="\n")
        writer.writeheader()
        writer.writerows(rows)
    if pictures:
        draw_ratios(out / "r_vs_E_minus_Bm.png", runs)
    print(f"validate.py: wrote {out / 'summary.csv'} ({len(rows)} reactions)"
          + (" and the pictures" if pictures else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
