"""The calibrated band of sigma_cap: the spread of the program's error on measured systems.

r = log10(sigma_computed / sigma_measured) was measured on the shipped capture data
against x = (E - Bm)/W1, the energy's place in the barrier distribution, separately for
groups of system classes (docs/uncertainty.md). The package's calibration.csv holds, at
nodes in x, the quantiles of r that bound each central level; calibration_classes.csv
says which group each class of system belongs to and how many calibration points its own
class gave. Both files are written by `make calibrate` (tools/calibration/calibrate.py),
never by hand. A measured cross section lies in [sigma 10^-hi, sigma 10^-lo] as often as
the level says.
"""

import csv
import functools
import pathlib
import warnings
from statistics import NormalDist
from typing import Dict, List, NamedTuple, Tuple

import numpy as np

from ._excerpt import excerpt
from ._system_class import system_class
from ._warning import CaptureWarning

#: The central levels the calibration holds, each a column pair lo_<percent>, hi_<percent>.
LEVELS = (0.5, 0.68, 0.8, 0.9, 0.95)
#: The files `make calibrate` writes, shipped in the package.
CALIBRATION = pathlib.Path(__file__).with_name("calibration.csv")
CLASSES = pathlib.Path(__file__).with_name("calibration_classes.csv")
#: A class of system with fewer calibration points of its own than this is calibrated on
#: its group's other classes mostly: its band is flagged.
FEW_CLASS_POINTS = 100

OUTSIDE = "band-outside-calibration"
FEW_POINTS = "band-few-calibration-points"


def level_columns(level: float) -> Tuple[str, str]:
    """The calibration's columns of the quantiles of r bounding `level`."""
    percent = round(100 * level)
    return f"lo_{percent}", f"hi_{percent}"


def checked_level(level) -> float:
    if isinstance(level, bool) or not isinstance(level, (int, float)) or level not in LEVELS:
        raise ValueError(f"level = {excerpt(level)} is not one of the calibrated levels "
                         f"{', '.join(map(str, LEVELS))}")
    return float(level)


class Group(NamedTuple):
    """The calibration of one group of classes: nodes x and, per level, the quantiles."""

    x: np.ndarray
    quantiles: Dict[float, Tuple[np.ndarray, np.ndarray]]


class Calibration:
    """The calibration's rows (from calibration.csv, or made in memory by the calibration
    tool) and each class's group and point count (from calibration_classes.csv)."""

    def __init__(self, rows: List[dict], classes: List[dict]):
        self.groups = {}
        for name in dict.fromkeys(row["group"] for row in rows):
            chosen = [row for row in rows if row["group"] == name]
            quantiles = {}
            for level in LEVELS:
                lo, hi = level_columns(level)
                quantiles[level] = (np.array([float(row[lo]) for row in chosen]),
                                    np.array([float(row[hi]) for row in chosen]))
            self.groups[name] = Group(np.array([float(row["x"]) for row in chosen]), quantiles)
        self.group_of = {row["class"]: row["group"] for row in classes}
        self.class_points = {row["class"]: int(row["points"]) for row in classes}

    @classmethod
    def read(cls, path=CALIBRATION, classes=CLASSES) -> "Calibration":
        with open(path, newline="") as rows, open(classes, newline="") as class_rows:
            return cls(list(csv.DictReader(rows)), list(csv.DictReader(class_rows)))

    def quantiles(self, system: str, x: np.ndarray, level: float):
        """The quantiles (lo, hi) of r at `x` for a system of class `system`, linear
        between the nodes and the end node's beyond them, and where x lies beyond."""
        group = self.groups[self.group_of[system]]
        lo, hi = group.quantiles[level]
        outside = (x < group.x[0]) | (x > group.x[-1])
        return np.interp(x, group.x, lo), np.interp(x, group.x, hi), outside


@functools.lru_cache(maxsize=None)
def shipped_calibration() -> Calibration:
    """The calibration the package ships, read on the first call."""
    return Calibration.read()


def band(reaction, energies, sigma, Bm, W1, level, calibration=None, input_spread=None):
    """(low, high) around `sigma` at `energies` for `reaction`, and the warnings of the
    band: energies beyond the calibrated range of x, a class with few points of its own.
    `input_spread`, the standard deviation of log10 sigma from the inputs at `energies`,
    widens each edge in quadrature about the band's middle, by its normal quantile of
    `level`."""
    level = checked_level(level)
    calibration = shipped_calibration() if calibration is None else calibration
    energies = np.asarray(energies, dtype=float)
    sigma = np.asarray(sigma, dtype=float)
    if Bm is None or not len(energies):
        empty = np.full(energies.shape, np.nan)
        return empty, empty.copy(), []
    system = system_class(reaction)
    x = (energies - Bm) / W1
    lo, hi, outside = calibration.quantiles(system, x, level)
    if input_spread is not None:
        lo, hi = widened(lo, hi, input_spread, level)
    found = []
    if outside.any():
        found.append(CaptureWarning(
            f"{reaction}: the band at {np.count_nonzero(outside)} of {len(x)} energies "
            f"lies beyond the calibrated range of (E - Bm)/W1 and is the range's end value "
            f"there: no calibration data so far from the barrier (docs/uncertainty.md)",
            OUTSIDE))
    points = calibration.class_points.get(system, 0)
    if points < FEW_CLASS_POINTS:
        found.append(CaptureWarning(
            f"{reaction}: the {system} class gave {points} calibration points of its own, "
            f"fewer than {FEW_CLASS_POINTS}: its band rests mostly on the lighter systems "
            f"of its group (docs/uncertainty.md)", FEW_POINTS))
    return sigma * np.power(10.0, -hi), sigma * np.power(10.0, -lo), found


def widened(lo, hi, spread, level):
    """The edges lo, hi of r widened by an independent normal error of log10 sigma with
    standard deviation `spread`, in quadrature about their middle."""
    middle = (lo + hi) / 2
    extra = NormalDist().inv_cdf((1 + level) / 2) * np.asarray(spread)
    return (middle - np.sqrt((middle - lo) ** 2 + extra ** 2),
            middle + np.sqrt((hi - middle) ** 2 + extra ** 2))


def issue(found, stacklevel):
    for warning in found:
        warnings.warn(warning, stacklevel=stacklevel + 1)
