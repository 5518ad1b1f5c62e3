#!/usr/bin/env python3
"""validate.py OUT_DIR [--summary-only]

Computes every measured reaction shipped with the package `capture` with the default
nuclide table, compares it with its measurement (the cross section computed at each
measured energy), and does the same for the single-barrier baseline (Wong's formula,
Bass's barrier) at the same energies. Writes
into OUT_DIR:
  summary.csv             one row per measurement: the statistics of both
  <name>.png              computed curves, measured points and Bm, log scale
  r_vs_E_minus_Bm.png     r = log10(sigma_computed / sigma_measured) against E - Bm
                          for every reaction, the program beside the baseline
--summary-only writes summary.csv alone. `make validate` runs it into validation/;
docs/validation.md shows the table and reads it.
"""

import collections
import csv
import math
import pathlib
import sys

import numpy as np

import capture

# The reach of the shift search (MeV) and the step of the default grid.
SHIFT_REACH = 15.0
STEP = 0.5

COLUMNS = ["reaction", "points", "used", "left_out", "Bm", "below_n", "below_mean", "below_rms",
           "above_n", "above_mean", "above_rms", "shift", "chi2",
           "wong_VB", "wong_below_mean", "wong_below_rms", "wong_above_mean",
           "wong_above_rms", "wong_shift", "wong_chi2"]


def number(value, decimals):
    """A value with `decimals` decimals, empty when it does not exist."""
    if value is None or math.isnan(value):
        return ""
    text = f"{value:.{decimals}f}"
    return text[1:] if text.startswith("-") and float(text) == 0 else text


def chi2_text(value):
    return "" if math.isnan(value) else f"{value:.3g}"


def statistics(comparison, prefix=""):
    return {
        prefix + "below_mean": number(comparison.below.mean, 3),
        prefix + "below_rms": number(comparison.below.rms, 3),
        prefix + "above_mean": number(comparison.above.mean, 3),
        prefix + "above_rms": number(comparison.above.rms, 3),
        prefix + "shift": number(comparison.shift, 2),
        prefix + "chi2": chi2_text(comparison.chi2),
    }


def left_out(comparison):
    """The points left out, counted by reason: "1 not_positive", or empty."""
    reasons = collections.Counter(use for use in comparison.use if use != "used")
    return "; ".join(f"{count} {reason}" for reason, count in sorted(reasons.items()))


def baseline_energies(result, measurement):
    """The energies of the baseline's curve: the measured ones, and the program's grid
    continued in its steps over them and the reach of the shift, above 0 MeV."""
    first = result.energies[0]
    low = min(measurement.E.min() - SHIFT_REACH - STEP, first)
    high = max(measurement.E.max() + SHIFT_REACH + STEP, result.energies[-1])
    k = np.arange(np.ceil((low - first) / STEP), np.floor((high - first) / STEP) + 1)
    grid = first + STEP * k
    return np.union1d(grid[grid > 0], measurement.E)


def validate(measurement):
    """The result, the baseline's barrier, energies and curve, and both comparisons."""
    result = capture.compute(measurement.reaction)
    barrier = capture.bass_barrier(measurement.reaction)
    wong_E = baseline_energies(result, measurement)
    wong_sigma = barrier.sigma(wong_E)
    computed = result.compare(measurement)
    wong = capture.compare(measurement, wong_E, wong_sigma, result.barrier.Bm)
    row = {"reaction": measurement.name, "points": str(len(measurement)),
           "used": str(computed.used), "left_out": left_out(computed),
           "Bm": number(result.barrier.Bm, 2),
           "below_n": str(computed.below.count), "above_n": str(computed.above.count),
           "wong_VB": number(barrier.V, 2)}
    row.update(statistics(computed))
    row.update(statistics(wong, "wong_"))
    return row, result, (wong_E, wong_sigma), computed, wong


def draw_reaction(path, measurement, result, wong_curve):
    import matplotlib.pyplot as plt
    figure, ax = plt.subplots(figsize=(7, 5))
    result.plot("sigma", ax, measured=measurement)
    wong_E, wong_sigma = wong_curve
    inside = (wong_E >= result.energies[0]) & (wong_E <= result.energies[-1])
    ax.plot(wong_E[inside], wong_sigma[inside], linestyle="--", color="gray",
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
        row, result, wong_curve, computed, wong = validate(measurement)
        rows.append(row)
        runs.append((measurement, result, computed, wong))
        if pictures:
            draw_reaction(out / f"{measurement.name}.png", measurement, result, wong_curve)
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
