"""The calibrated band of sigma_cap: the spread of the program's error on measured systems.

r = log10(sigma_computed / sigma_measured) was measured on the shipped capture data
against x = (E - Bm)/W1, the energy's place in the barrier distribution, separately for
groups of system classes (docs/uncertainty.md). The calibration (data/calibration.csv
and data/calibration_classes.csv, written by `make calibrate`, never by hand) holds, at
nodes in x, the quantiles of r that bound each central level, and each class's group and
number of calibration points; the library carries it and computes the band, for the
console program, batch mode and this package alike. A measured cross section lies in
[sigma 10^-hi, sigma 10^-lo] as often as the level says.
"""

import warnings
from statistics import NormalDist
from typing import Tuple

import numpy as np

from . import _capture
from ._excerpt import excerpt
from ._warning import CaptureWarning

#: The central levels the calibration holds.
LEVELS = _capture.band_levels
#: A class of system with fewer calibration points of its own than this is calibrated on
#: its group's other classes mostly: its band is flagged.
FEW_CLASS_POINTS = _capture.few_class_points

#: The calibration: Calibration(quantiles_csv, classes_csv, quantiles_name, classes_name)
#: from the texts of the two files, a fault named "NAME:LINE: ...";
#: .quantiles(system_class, x, level) -> (lo, hi, outside) at each x.
Calibration = _capture.Calibration


def level_columns(level: float) -> Tuple[str, str]:
    """The calibration's columns of the quantiles of r bounding `level`."""
    percent = round(100 * level)
    return f"lo_{percent}", f"hi_{percent}"


def checked_level(level) -> float:
    if isinstance(level, bool) or not isinstance(level, (int, float)) or level not in LEVELS:
        raise ValueError(f"level = {excerpt(level)} is not one of the calibrated levels "
                         f"{', '.join(map(str, LEVELS))}")
    return float(level)


def shipped_calibration() -> Calibration:
    """The calibration the library carries."""
    return Calibration.shipped()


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
    extra = None
    if input_spread is not None:
        extra = NormalDist().inv_cdf((1 + level) / 2) * np.broadcast_to(
            np.asarray(input_spread, dtype=float), energies.shape)
    low, high, found = _capture.band(
        reaction.projectile.A, reaction.projectile.Z, reaction.target.A, reaction.target.Z,
        energies, sigma, Bm, W1, level, extra, calibration)
    return low, high, [CaptureWarning(message, code) for message, code in found]


def issue(found, stacklevel):
    for warning in found:
        warnings.warn(warning, stacklevel=stacklevel + 1)
