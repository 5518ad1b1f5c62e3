"""Observables derived from the transmission T(E, L) and the cross section, as arrays.

Each is a plain formula on a Result's arrays; Result's methods call them.
"""

import numbers

import numpy as np

from . import _capture
from ._excerpt import excerpt

#: The spacing of the energy grid, MeV.
GRID_STEP = 0.5


def _partial_wave_weights(transmission):
    """(2L + 1) T(E, L) and L for L = 0 .. transmission.shape[1] - 1."""
    L = np.arange(transmission.shape[1], dtype=float)
    return (2 * L + 1) * transmission, L


def _weighted_mean(transmission, power):
    weights, L = _partial_wave_weights(transmission)
    with np.errstate(divide="ignore", invalid="ignore"):
        return (weights @ L**power) / weights.sum(axis=1)


def mean_l(transmission):
    """<L>(E) = sum (2L+1) L T / sum (2L+1) T; NaN where every T(E, L) is 0."""
    return _weighted_mean(transmission, 1)


def mean_l2(transmission):
    """<L^2>(E) = sum (2L+1) L^2 T / sum (2L+1) T; NaN where every T(E, L) is 0."""
    return _weighted_mean(transmission, 2)


def spin_distribution(energies, transmission, mu):
    """sigma_L(E) in mb: the cross section's factor pi/k^2 = (c_sigma / (2 mu)) / E,
    the same number the cross section is formed with, times (2L+1) T(E, L)."""
    weights, _ = _partial_wave_weights(transmission)
    if len(energies) == 0:
        return weights
    return _capture.cross_section_factors(mu, energies)[:, np.newaxis] * weights


def barrier_distribution_from_sigma(energies, sigma, step):
    """d^2(E sigma)/dE^2 by the three-point difference
    [(E sigma)(E + step) - 2 (E sigma)(E) + (E sigma)(E - step)] / step^2,
    at the energies where both neighbours exist; `step` (MeV) is a multiple of the
    grid's 0.5 MeV. Returns the arrays (E, value)."""
    if isinstance(step, bool) or not isinstance(step, numbers.Real):
        raise TypeError(f"step = {step!r} is not a number: give a multiple of {GRID_STEP} MeV")
    spacing = step / GRID_STEP
    if not (np.isfinite(spacing) and spacing >= 1 and spacing == round(spacing)):
        raise ValueError(f"step = {excerpt(step)} MeV is not a positive multiple of {GRID_STEP} MeV")
    if np.any(np.diff(energies) != GRID_STEP):
        raise ValueError(f"the energies are not a grid of {GRID_STEP} MeV steps")
    m = int(spacing)
    count = len(energies)
    if count < 2 * m + 1:
        return np.empty(0), np.empty(0)
    E_sigma = energies * sigma
    value = (E_sigma[2 * m:] - 2 * E_sigma[m:count - m] + E_sigma[:count - 2 * m]) / step**2
    return energies[m:count - m].copy(), value
