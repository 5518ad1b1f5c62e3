#!/usr/bin/env python3
"""validate.py OUT_DIR [--summary-only] [--per-reaction]

Computes every measured excitation function shipped with the package `capture` (the
curated CSV sets of data/measured/ and the usable subentries of the EXFOR entries of
data/exfor/) with the default nuclide table, compares each with its measurement, and does
the same for the single-barrier baseline (Wong's formula, Bass's barrier) at the same
energies: the program's cross section is computed at each measured energy, the baselines'
on the measured energies and the program's grid continued as its shift is searched on.
Writes into OUT_DIR:
  summary.csv             one row per curated set: the statistics of both
  sets.csv                one row per shipped set, curated and EXFOR, with its class
  classes.csv             r per class of system, observable and side of Bm: the headline
                          (data = capture) and, apart, the lower bounds
  r_vs_E_minus_Bm.png     r against E - Bm for the curated sets, program and baseline
  r_<class>.png           r against (E - Bm)/W1 for every set of a class of system: the
                          program, the single barrier and the deformed-target barrier
--per-reaction adds <name>.png for each set: computed curves, measured points and Bm on a
log scale. --summary-only writes the three tables alone. `make validate` runs it into
validation/; docs/validation.md shows summary.csv and classes.csv and reads them.
"""

import csv
import math
import pathlib
import statistics as stats
import sys

import numpy as np

import capture
from capture._system_class import CLASSES, lower_bound, system_class

# The comparison's statistics (capture --compare's), then the baseline's barrier and the
# statistics of its curve: those that are not counts, Bm aside (the split is the
# program's Bm for both).
STATISTICS = capture._capture.comparison_statistics
WONG_STATISTICS = [statistic for statistic in STATISTICS
                   if statistic[1] != "count" and statistic[0] != "Bm"]
COLUMNS = (["reaction"] + [name for name, *_ in STATISTICS] + ["wong_VB"]
           + ["wong_" + name for name, *_ in WONG_STATISTICS])


def number(value, decimals):
    """A value with `decimals` decimals, empty when it does not exist."""
    if value is None or math.isnan(value):
        return ""
    written = f"{value:.{decimals}f}"
    return written[1:] if written.startswith("-") and float(written) == 0 else written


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


def baseline_energies(result, measurement):
    """The energies a baseline is compared on, as the program's own cross section is: the
    measured energies, and those the program's comparison searches its shift on."""
    searched = capture._capture.shift_search_energies(result, measurement.E, measurement.sigma,
                                                      measurement.dsigma)
    return np.union1d(searched, np.asarray(measurement.E, dtype=float))


def validate(measurement):
    """The result, the baseline's barrier and curve, and both comparisons."""
    result = capture.compute(measurement.reaction)
    barrier = capture.bass_barrier(measurement.reaction)
    wong_sigma = barrier.sigma(result.energies)
    computed = result.compare(measurement)
    E = baseline_energies(result, measurement)
    wong = capture.compare(measurement, E, barrier.sigma(E), result.barrier.Bm)
    row = {"reaction": measurement.name, "wong_VB": text(barrier.V, "%.3f")}
    row.update(statistics(computed, STATISTICS))
    row.update(statistics(wong, WONG_STATISTICS, "wong_"))
    return row, result, wong_sigma, computed, wong


def lowest_of_interest(measurement, comparison):
    """The lowest positive cross section measured, or computed at a measured energy: the
    single barrier's tail far below the data is not of interest."""
    values = [x for x in list(measurement.sigma) + list(comparison.sigma) if x > 0]
    return min(values) if values else None


def draw_reaction(path, measurement, result, wong_sigma, comparison):
    import matplotlib.pyplot as plt
    figure, ax = plt.subplots(figsize=(7, 5))
    result.plot("sigma", ax, measured=measurement)
    ax.plot(result.energies, wong_sigma, linestyle="--", color="gray",
            label="Wong + Bass (one barrier)")
    if result.barrier.Bm is not None:
        # A line named in the legend: no label on the plot to hide points.
        ax.axvline(result.barrier.Bm, color="gray", linestyle=":", linewidth=1,
                   label=f"$B_m$ = {result.barrier.Bm:.1f} MeV")
    lowest = lowest_of_interest(measurement, comparison)
    if lowest is not None:
        # From a decade below the lowest point of interest.
        ax.set_ylim(bottom=lowest / 10)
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


# The same figures for each shipped set, with its class, its W1 and the target's
# deformations, and those of the deformed-target baseline.
SET_COLUMNS = (["name", "class", "observable", "lower_bound"]
               + [name for name, *_ in STATISTICS] + ["W1"]
               + ["wong_" + name for name, *_ in WONG_STATISTICS] + ["beta2", "beta4"]
               + ["deformed_" + name for name, *_ in WONG_STATISTICS])
CLASS_COLUMNS = ["data", "class", "observable", "side", "sets", "points", "left_out", "mean",
                 "rms", "median_abs_shift", "wong_mean", "wong_rms", "deformed_mean",
                 "deformed_rms"]


def observable_kind(observable):
    """"capture-fission" for fission data, else "fusion"."""
    return "capture-fission" if "fission" in observable.lower() or observable == "F" else "fusion"


class Set:
    """A shipped measurement computed and compared, with its class."""

    def __init__(self, measurement, result):
        self.measurement = measurement
        self.result = result
        self.kind = observable_kind(measurement.observable)
        self.system = system_class(measurement.reaction)
        self.lower_bound = lower_bound(measurement.reaction, self.kind == "capture-fission")
        barrier = capture.bass_barrier(measurement.reaction)
        self.wong_sigma = barrier.sigma(result.energies)
        self.computed = result.compare(measurement)
        E = baseline_energies(result, measurement)
        self.wong = capture.compare(measurement, E, barrier.sigma(E), result.barrier.Bm)
        self.deformed_target = capture.deformed_target(measurement.reaction)
        self.deformed = capture.compare(measurement, E, self.deformed_target.sigma(E),
                                        result.barrier.Bm)

    def row(self):
        row = {"name": self.measurement.name, "class": self.system, "observable": self.kind,
               "lower_bound": self.lower_bound, "W1": number(self.result.barrier.W1, 2),
               "beta2": number(self.deformed_target.deformations[0], 3),
               "beta4": number(self.deformed_target.deformations[1], 3)}
        row.update(statistics(self.computed, STATISTICS))
        row.update(statistics(self.wong, WONG_STATISTICS, "wong_"))
        row.update(statistics(self.deformed, WONG_STATISTICS, "deformed_"))
        return row


def shipped_sets():
    """Every shipped measurement, curated first, computed side by side."""
    measurements = list(capture.measurements())
    measurements += [subentry.measurement for subentry in capture.exfor_measurements()]
    results = capture.compute_many([m.reaction for m in measurements]).results
    for measurement, result in zip(measurements, results):
        if isinstance(result, capture.CaptureError):
            raise result
    return [Set(m, r) for m, r in zip(measurements, results)]


def class_rows(sets):
    """r pooled over the points of each class, observable and side of Bm; the headline
    (data = capture) without the lower bounds, then the lower bounds apart."""
    rows = []
    for data, chosen in (("capture", [s for s in sets if not s.lower_bound]),
                         ("lower bound", [s for s in sets if s.lower_bound])):
        groups = [(system, kind, [s for s in chosen if s.system == system and s.kind == kind])
                  for system, _ in reversed(CLASSES) for kind in ("fusion", "capture-fission")]
        groups.append(("all", "all", chosen))
        for system, kind, group in groups:
            if not group:
                continue
            shifts = [abs(s.computed.shift) for s in group if s.computed.shift is not None]
            for side, below in (("below Bm", True), ("above Bm", False)):
                r, wong_r, deformed_r, left_out = [], [], [], 0
                for s in group:
                    Bm = s.result.barrier.Bm
                    for E, value, wong, deformed in zip(s.computed.E, s.computed.r, s.wong.r,
                                                        s.deformed.r):
                        if math.isnan(value):
                            # A set without a pocket has no Bm: its points count below.
                            left_out += (Bm is None or E < Bm) == below
                            continue
                        if (E < Bm) != below:
                            continue
                        r.append(value)
                        if not math.isnan(wong):
                            wong_r.append(wong)
                        if not math.isnan(deformed):
                            deformed_r.append(deformed)
                rows.append({
                    "data": data, "class": system, "observable": kind, "side": side,
                    "sets": str(len(group)), "points": str(len(r)),
                    "left_out": str(left_out),
                    "mean": number(stats.fmean(r), 3) if r else "",
                    "rms": number(math.sqrt(stats.fmean(x * x for x in r)), 3) if r else "",
                    "median_abs_shift": number(stats.median(shifts), 2) if shifts else "",
                    "wong_mean": number(stats.fmean(wong_r), 3) if wong_r else "",
                    "wong_rms": number(math.sqrt(stats.fmean(x * x for x in wong_r)), 3)
                    if wong_r else "",
                    "deformed_mean": number(stats.fmean(deformed_r), 3) if deformed_r else "",
                    "deformed_rms": number(math.sqrt(stats.fmean(x * x for x in deformed_r)), 3)
                    if deformed_r else ""})
    return rows


def draw_class(path, system, sets):
    """r against (E - Bm)/W1 for every set of one class: the program beside the baseline,
    lower bounds as open markers."""
    import matplotlib.pyplot as plt
    figure, axes = plt.subplots(1, 3, figsize=(17, 5), sharey=True)
    for s in sets:
        if s.result.barrier.Bm is None:  # no pocket: nothing was computed
            continue
        x = (s.computed.E - s.result.barrier.Bm) / s.result.barrier.W1
        style = dict(marker="o", linestyle="none", markersize=3, alpha=0.6,
                     color="tab:blue" if s.kind == "fusion" else "tab:red")
        if s.lower_bound:
            style.update(markerfacecolor="none", color="gray")
        for ax, comparison in zip(axes, (s.computed, s.wong, s.deformed)):
            ax.plot(x, comparison.r, **style)
    for ax, title in zip(axes, ("capture (barrier distribution)", "Wong + Bass (one barrier)",
                                "Wong + Bass, deformed target")):
        ax.axhline(0.0, color="black", linewidth=0.8)
        ax.axvline(0.0, color="gray", linestyle=":", linewidth=0.8)
        ax.set_xlabel(r"$(E_\mathrm{c.m.} - B_m) / W_1$")
        ax.set_title(f"{system}: {title}", fontsize=10)
        ax.grid(alpha=0.3)
    axes[0].set_ylabel(r"$r = \log_{10}(\sigma_\mathrm{computed} / \sigma_\mathrm{measured})$")
    from matplotlib.lines import Line2D
    axes[2].legend(handles=[
        Line2D([], [], marker="o", linestyle="none", color="tab:blue", label="fusion"),
        Line2D([], [], marker="o", linestyle="none", color="tab:red", label="capture-fission"),
        Line2D([], [], marker="o", linestyle="none", color="gray", markerfacecolor="none",
               label="lower bound")], fontsize=8)
    figure.tight_layout()
    figure.savefig(path, dpi=100)
    plt.close(figure)


def write_csv(path, columns, rows):
    with open(path, "w", newline="") as table:
        writer = csv.DictWriter(table, columns, lineterminator="\n")
        writer.writeheader()
        writer.writerows(rows)


def main(arguments):
    flags = set(arguments[1:])
    if not arguments or arguments[0].startswith("--") or \
            not flags <= {"--summary-only", "--per-reaction"} or len(flags) != len(arguments) - 1:
        print(__doc__, file=sys.stderr)
        return 2
    out = pathlib.Path(arguments[0])
    pictures = "--summary-only" not in flags
    out.mkdir(parents=True, exist_ok=True)
    sets = shipped_sets()
    curated = len(capture.measurements())
    rows, runs = [], []
    for s in sets[:curated]:
        row, result, wong_sigma, computed, wong = validate(s.measurement)
        rows.append(row)
        runs.append((s.measurement, result, computed, wong))
    if pictures and "--per-reaction" in flags:
        for s in sets:
            draw_reaction(out / f"{s.measurement.name}.png", s.measurement, s.result,
                          s.wong_sigma, s.computed)
    write_csv(out / "summary.csv", COLUMNS, rows)
    write_csv(out / "sets.csv", SET_COLUMNS, [s.row() for s in sets])
    write_csv(out / "classes.csv", CLASS_COLUMNS, class_rows(sets))
    if pictures:
        draw_ratios(out / "r_vs_E_minus_Bm.png", runs)
        for system, _ in CLASSES:
            draw_class(out / f"r_{system}.png", system, [s for s in sets if s.system == system])
    print(f"validate.py: wrote {out / 'summary.csv'} ({len(rows)} curated sets), sets.csv "
          f"({len(sets)} sets) and classes.csv" + (" and the pictures" if pictures else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
