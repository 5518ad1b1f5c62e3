#!/usr/bin/env python3
"""calibrate.py DATA_DIR [--proof OUT_DIR]

Calibrates the band of the package `capture` (Result.band) on the shipped measured sets
that measure capture (the validation's sets without its lower bounds: no weakly bound
projectiles, no fission alone below Z_CN = 90; nor the sets of DATA_PROBLEMS): r = log10(sigma_computed /
sigma_measured) against x = (E - Bm)/W1, per group of system classes. Writes into
DATA_DIR calibration.csv (the quantiles of r at nodes in x, per group and level) and
calibration_classes.csv (each class's group and points), and for the propagation of the
inputs' errors mass_errors.csv (AME2020's stated error of each of its masses, measured
and estimated) and input_errors.csv (the error taken for a model mass, FRDM(2012)'s rms
against AME2020's measured masses, for a liquid-drop mass, the liquid-drop formula's rms
against them, and the stated error of a deformation). The liquid-drop masses come from the
project's make_nuclide_table, named by the environment variable MAKE_NUCLIDE_TABLE. `make
calibrate` writes them into data/, which the package ships; a test regenerates them and
compares.

--proof OUT_DIR holds each system out in turn, calibrates on the others and counts its
points inside each band: coverage.csv (per class and overall, per level), widths.csv (the
median width of the 68 % and 95 % bands below and above Bm) and coverage.png (coverage
against level). docs/uncertainty.md shows the two tables and the picture.
"""

import csv
import io
import math
import os
import pathlib
import statistics
import subprocess
import sys

import numpy as np

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "validation"))
import validate  # noqa: E402  (the validation's shipped sets and their classes)

import capture  # noqa: E402
from capture import _band, _inputs  # noqa: E402
from capture._system_class import CLASSES  # noqa: E402

# Groups of classes calibrated together. Light systems (Z1 Z2 < 500) are computed too
# high deep below the barrier far more often than the heavier ones (docs/uncertainty.md);
# the heavy and superheavy-forming classes have too few points for quantiles of their own
# and go with the medium one.
GROUP_OF_CLASS = {"light": "light", "medium": "medium and heavier",
                  "heavy": "medium and heavier", "superheavy-forming": "medium and heavier"}
# Nodes in x: dense across the barrier, sparser far above it, where r hardly changes.
NODES = np.concatenate([np.arange(-20, 21) * 0.25, np.arange(6, 31) * 1.0])
# Each node's quantiles come from the points within a half-width of it: HALF_WIDTH at
# least, widened in WIDEN steps until MIN_POINTS are in, up to a widest of
# WIDEST + WIDEST_SLOPE |x|. A node that cannot reach MIN_POINTS is not calibrated.
HALF_WIDTH = 0.5
WIDEN = 0.25
WIDEST = 2.0
WIDEST_SLOPE = 0.25
MIN_POINTS = 80
# Each edge is the order statistic that lies beyond the true quantile with at least this
# probability: fewer points choose points further out, so sparse data widen the band.
CONFIDENCE = 0.65
DECIMALS = 3
# Sets left out of the calibration for a problem of the data, not of the model, by name,
# with the problem; docs/uncertainty.md and data/exfor/README.md state each (a test holds
# them to this table).
DATA_PROBLEMS = {
    "40Ca_94Zr__A0817002": "energies labelled laboratory (88.6 MeV and up) that look like "
                           "centre-of-mass ones: read as laboratory, all 69 points lie 18 to "
                           "35 MeV below Bm with r about -17",
}
DATA = pathlib.Path(__file__).resolve().parents[2] / "data"
# The error taken for a ground-state deformation beta (BetaA of the table): stated, not
# measured here; it is the size of the difference between FRDM(2012)'s beta2 and the
# deformations quoted from measured E2 transition strengths for well-deformed nuclei.
DEFORMATION_ERROR = 0.05


def ame_masses():
    """AME2020's records: (A, Z) -> (mass excess, its error, estimated), in MeV; the
    columns of the file's Fortran format, after its column ruler and unit line."""
    lines = (DATA / "ame2020_mass_1.mas20.txt").read_text().splitlines()
    ruler = next(k for k, line in enumerate(lines) if line.startswith("....+....1"))
    start = next(k for k in range(ruler, len(lines)) if "(keV)" in lines[k]) + 1
    masses = {}
    for line in lines[start:]:
        excess, error = line[28:42].strip(), line[42:54].strip()
        if "*" in excess:
            continue
        estimated = "#" in excess
        masses[(int(line[14:19]), int(line[9:14]))] = (
            float(excess.replace("#", ".")) / 1000, float(error.replace("#", ".")) / 1000,
            estimated)
    return masses


def mass_error_rows(masses):
    """The columns the package reads (_inputs.MASS_ERROR_COLUMNS), each nuclide once, in
    order."""
    return [dict(zip(_inputs.MASS_ERROR_COLUMNS,
                     (str(A), str(Z), f"{error:.6f}", "yes" if estimated else "")))
            for (A, Z), (_, error, estimated) in sorted(masses.items())]


def liquid_drop_table():
    """The liquid-drop table of the project's make_nuclide_table (the program at
    $MAKE_NUCLIDE_TABLE), whose formula gives the default table's extensions."""
    tool = os.environ.get("MAKE_NUCLIDE_TABLE")
    if not tool:
        raise SystemExit("calibrate.py: set MAKE_NUCLIDE_TABLE to the project's "
                         "make_nuclide_table (make calibrate does)")
    run = subprocess.run([tool, "--liquid-drop"], capture_output=True, text=True, check=True)
    return capture.NuclideTable.from_text(run.stdout, "the liquid-drop table")


def rms(differences):
    return math.sqrt(statistics.fmean(d * d for d in differences))


def input_error_rows(masses, liquid_drop):
    """The model mass's error, FRDM(2012)'s rms against every measured AME2020 mass; the
    liquid-drop mass's, the rms of the liquid-drop table `liquid_drop` against those it
    has; and the deformation's stated error."""
    measured = {key: excess for key, (excess, _, estimated) in masses.items() if not estimated}
    with open(DATA / "frdm2012_ground_state.csv", newline="") as table:
        model = [float(row["mass_excess_MeV"]) - measured[(int(row["A"]), int(row["Z"]))]
                 for row in csv.DictReader(table) if (int(row["A"]), int(row["Z"])) in measured]
    formula = []
    for (A, Z), excess in measured.items():
        record = liquid_drop.record(A, Z)
        if record is not None:
            formula.append(record.mass_excess - excess)
    model_mass, liquid_drop_mass, deformation = _inputs.STATED_INPUTS
    return [dict(zip(_inputs.INPUT_ERROR_COLUMNS, row)) for row in (
        (model_mass, f"{rms(model):.4f}",
         f"FRDM(2012) against {len(model)} measured AME2020 masses (rms)"),
        (liquid_drop_mass, f"{rms(formula):.4f}",
         f"liquid-drop formula against {len(formula)} measured AME2020 masses (rms)"),
        (deformation, f"{DEFORMATION_ERROR:g}", "stated (docs/uncertainty.md)"))]


class Point:
    """One measured point of a capture set: its system, class, x, r and side of Bm."""

    def __init__(self, system, klass, x, r, below):
        self.system, self.klass, self.x, self.r, self.below = system, klass, x, r, below


def capture_points(sets):
    """Every point of the capture sets with a computed ratio, in the sets' order, without
    the sets of DATA_PROBLEMS."""
    points = []
    for s in sets:
        barrier = s.result.barrier
        if s.lower_bound or barrier.Bm is None or s.measurement.name in DATA_PROBLEMS:
            continue
        reaction = s.measurement.reaction
        system = (reaction.projectile.A, reaction.projectile.Z, reaction.target.A,
                  reaction.target.Z)
        for E, r in zip(s.computed.E, s.computed.r):
            if not math.isnan(r):
                points.append(Point(system, s.system, (E - barrier.Bm) / barrier.W1, r,
                                    E < barrier.Bm))
    return points


def order_index(n, tail):
    """The 0-based index k of the k+1-th smallest of n values that lies below the `tail`
    quantile with probability CONFIDENCE or more (binomial count of values below it),
    at least 0: the outermost value when even it does not."""
    below_or_more = 1.0  # P(at least k+1 of n below the quantile), k = -1 first
    k = -1
    probability = (1 - tail) ** n  # P(exactly 0 below)
    while True:
        below_or_more -= probability
        if below_or_more < CONFIDENCE:
            return max(k, 0)
        k += 1
        probability *= (n - k) / (k + 1) * tail / (1 - tail)


def node_rows(group, x, r):
    """The calibration's rows of one group from its points' x and r."""
    rows = []
    for node in NODES:
        half = HALF_WIDTH
        widest = WIDEST + WIDEST_SLOPE * abs(node)
        while True:
            chosen = np.sort(r[np.abs(x - node) <= half])
            if len(chosen) >= MIN_POINTS or half + WIDEN > widest:
                break
            half += WIDEN
        if len(chosen) < MIN_POINTS or not x.min() <= node <= x.max():
            continue
        row = {_band.COLUMNS["group"]: group, _band.COLUMNS["x"]: f"{node:g}",
               "points": str(len(chosen)), "half_width": f"{half:g}"}
        lo_prev = hi_prev = None
        for level in _band.LEVELS:
            k = order_index(len(chosen), (1 - level) / 2)
            lo, hi = chosen[k], chosen[len(chosen) - 1 - k]
            # A wider level never gives a narrower band.
            lo = lo if lo_prev is None else min(lo, lo_prev)
            hi = hi if hi_prev is None else max(hi, hi_prev)
            lo_prev, hi_prev = lo, hi
            lo_name, hi_name, _ = _band.level_columns(level)
            row[lo_name], row[hi_name] = f"{lo:.{DECIMALS}f}", f"{hi:.{DECIMALS}f}"
        rows.append(row)
    return rows


def calibration_rows(points):
    rows = []
    for group in dict.fromkeys(GROUP_OF_CLASS.values()):
        chosen = [p for p in points if GROUP_OF_CLASS[p.klass] == group]
        rows += node_rows(group, np.array([p.x for p in chosen]),
                          np.array([p.r for p in chosen]))
    return rows


def class_rows(points, quantile_rows):
    """Each class's group, systems and points, and the factors on its band's half-widths.

    A class with fewer points of its own than the library's few_class_points is calibrated
    mostly on the other classes of its group; its own points then say how much wider its
    band must be: at each level, the factor on the group band's half-widths about their
    middle (on the side of each point) that holds its points as often as the level says,
    as the nodes' edges are chosen (order_index), and at least 1. Other classes keep 1."""
    columns = _band.COLUMNS
    rows = [{columns["class"]: name, columns["group"]: GROUP_OF_CLASS[name],
             "systems": str(len({p.system for p in points if p.klass == name})),
             columns["points"]: str(sum(p.klass == name for p in points)),
             **{_band.level_columns(level)[2]: "1" for level in _band.LEVELS}}
            for name, _ in reversed(CLASSES)]
    group_bands = _band.Calibration(csv_text(quantile_rows), csv_text(rows),
                                    "the groups' calibration.csv",
                                    "the groups' calibration_classes.csv")
    for row in rows:
        own = [p for p in points if p.klass == row[columns["class"]]]
        if not own or len(own) >= _band.FEW_CLASS_POINTS:
            continue
        x, r = np.array([p.x for p in own]), np.array([p.r for p in own])
        for level in _band.LEVELS:
            lo, hi, _ = group_bands.quantiles(row[columns["class"]], x, level)
            middle = (lo + hi) / 2
            reach = np.abs(r - middle) / np.where(r >= middle, hi - middle, middle - lo)
            k = order_index(len(reach), 1 - level)
            scale = _band.level_columns(level)[2]
            row[scale] = f"{max(1.0, np.sort(reach)[::-1][k]):.{DECIMALS}f}"
    return rows


def csv_text(rows):
    text = io.StringIO()
    writer = csv.DictWriter(text, list(rows[0]), lineterminator="\n")
    writer.writeheader()
    writer.writerows(rows)
    return text.getvalue()


def write_whole(path, text):
    """Writes `text` into `path` under the name PATH.partial, renamed into place once on
    the disk: a run that fails or is killed midway (a full disk, Ctrl-C) leaves the
    earlier file whole, never a calibration cut short that the build would refuse."""
    partial = path.with_name(path.name + ".partial")
    try:
        with open(partial, "w") as file:
            file.write(text)
            file.flush()
            os.fsync(file.fileno())
    except BaseException:
        partial.unlink(missing_ok=True)
        raise
    os.replace(partial, path)


def held_out_bands(points):
    """For each point, its band's quantiles (lo, hi) per level and whether it lay beyond
    the calibrated range, from the calibration without its system, written and read back
    as the library reads the shipped one."""
    bands = [None] * len(points)
    for system in dict.fromkeys(p.system for p in points):
        held = [k for k, p in enumerate(points) if p.system == system]
        others = [p for p in points if p.system != system]
        quantiles = calibration_rows(others)
        calibration = _band.Calibration(csv_text(quantiles), csv_text(class_rows(others, quantiles)),
                                        f"calibration.csv without {system}",
                                        f"calibration_classes.csv without {system}")
        x = np.array([points[k].x for k in held])
        per_level = {}
        for level in _band.LEVELS:
            lo, hi, outside = calibration.quantiles(points[held[0]].klass, x, level)
            per_level[level] = (lo, hi, outside)
        for j, k in enumerate(held):
            bands[k] = {level: (lo[j], hi[j], bool(outside[j]))
                        for level, (lo, hi, outside) in per_level.items()}
    return bands


def percent(value):
    return f"{100 * value:.1f}"


def proof_rows(points, bands):
    """coverage.csv: per class and overall, the held-out points inside each level's band;
    widths.csv: the median width (decades) of the 68 % and 95 % bands each side of Bm, per
    group and overall."""
    groups = [(name, [k for k, p in enumerate(points) if p.klass == name])
              for name, _ in reversed(CLASSES)] + [("all", list(range(len(points))))]
    coverage = []
    for name, chosen in groups:
        row = {"class": name, "systems": str(len({points[k].system for k in chosen})),
               "points": str(len(chosen)),
               "beyond_range": str(sum(bands[k][0.68][2] for k in chosen))}
        for level in _band.LEVELS:
            inside = sum(bands[k][level][0] <= points[k].r <= bands[k][level][1]
                         for k in chosen)
            row[f"inside_{round(100 * level)}"] = percent(inside / len(chosen))
        coverage.append(row)
    widths = []
    for group in list(dict.fromkeys(GROUP_OF_CLASS.values())) + ["all"]:
        for side, below in (("below Bm", True), ("above Bm", False)):
            chosen = [k for k, p in enumerate(points) if p.below == below and
                      group in ("all", GROUP_OF_CLASS[p.klass])]
            row = {"group": group, "side": side, "points": str(len(chosen))}
            for level in (0.68, 0.95):
                width = statistics.median(bands[k][level][1] - bands[k][level][0]
                                          for k in chosen)
                row[f"width_{round(100 * level)}"] = f"{width:.2f}"
                row[f"factor_{round(100 * level)}"] = f"{10 ** width:.3g}"
            widths.append(row)
    return coverage, widths


def draw_coverage(path, points, bands):
    import matplotlib.pyplot as plt
    figure, ax = plt.subplots(figsize=(5.5, 4.5))
    levels = np.array(_band.LEVELS)
    for name, _ in reversed(CLASSES):
        chosen = [k for k, p in enumerate(points) if p.klass == name]
        ax.plot(100 * levels, [100 * np.mean([bands[k][level][0] <= points[k].r
                                              <= bands[k][level][1] for k in chosen])
                               for level in levels], "o-", label=f"{name} ({len(chosen)})")
    ax.plot(100 * levels, [100 * np.mean([b[level][0] <= p.r <= b[level][1]
                                          for p, b in zip(points, bands)])
                           for level in levels], "k-s", label=f"all ({len(points)})")
    ax.plot([45, 100], [45, 100], color="gray", linestyle=":", label="coverage = level")
    ax.set_xlabel("level of the band (%)")
    ax.set_ylabel("held-out points inside (%)")
    ax.set_title("Leave-one-system-out coverage", fontsize=10)
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8)
    figure.tight_layout()
    figure.savefig(path, dpi=100)
    plt.close(figure)


def main(arguments):
    if len(arguments) not in (1, 3) or arguments[0].startswith("--") or \
            (len(arguments) == 3 and arguments[1] != "--proof"):
        print(__doc__, file=sys.stderr)
        return 2
    liquid_drop = liquid_drop_table()
    points = capture_points(validate.shipped_sets())
    data = pathlib.Path(arguments[0])
    data.mkdir(parents=True, exist_ok=True)
    quantiles = calibration_rows(points)
    write_whole(data / "calibration.csv", csv_text(quantiles))
    write_whole(data / "calibration_classes.csv", csv_text(class_rows(points, quantiles)))
    masses = ame_masses()
    write_whole(data / "mass_errors.csv", csv_text(mass_error_rows(masses)))
    write_whole(data / "input_errors.csv", csv_text(input_error_rows(masses, liquid_drop)))
    print(f"calibrate.py: wrote {data / 'calibration.csv'} and calibration_classes.csv "
          f"from {len(points)} points, mass_errors.csv and input_errors.csv")
    if len(arguments) == 3:
        out = pathlib.Path(arguments[2])
        out.mkdir(parents=True, exist_ok=True)
        bands = held_out_bands(points)
        coverage, widths = proof_rows(points, bands)
        write_whole(out / "coverage.csv", csv_text(coverage))
        write_whole(out / "widths.csv", csv_text(widths))
        draw_coverage(out / "coverage.png", points, bands)
        print(f"calibrate.py: wrote {out / 'coverage.csv'}, widths.csv and coverage.png")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
