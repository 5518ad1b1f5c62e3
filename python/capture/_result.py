"""capture.Result: the library's result, extended with Python's views and observables.

The extension module defines Result and Barrier on the library's own values; here they
gain what is best said in Python: the Reaction, named pairs of arrays, the warnings as
CaptureWarning, the derived observables and the plots.
"""

import os
from typing import List, NamedTuple, Tuple
from warnings import warn

import numpy as np

from . import _band, _capture, _energies, _inputs, _measurement, _observables, _plot
from ._excerpt import excerpt
from ._nucleus import Reaction
from ._warning import CaptureWarning

Result = _capture.Result
Barrier = _capture.Barrier


class Potential(NamedTuple):
    """The nucleus-nucleus potential of the radial scan: V (MeV) at distance r (fm)."""

    r: np.ndarray
    V: np.ndarray


class BarrierDistribution(NamedTuple):
    """The barrier distribution: density D (1/MeV) at barrier height B (MeV)."""

    B: np.ndarray
    D: np.ndarray


# What a class body holds besides what it defines.
_CLASS_ATTRIBUTES = {"__module__", "__qualname__", "__doc__", "__dict__", "__weakref__"}


def extend(cls):
    """A class decorator: adds the methods and properties of the decorated class to `cls`,
    a class of the extension module, and returns `cls`."""
    def add(extension):
        for name, value in vars(extension).items():
            if name not in _CLASS_ATTRIBUTES:
                setattr(cls, name, value)
        return cls
    return add


@extend(Result)
class _ResultInPython:
    @property
    def reaction(self) -> Reaction:
        """The Reaction (projectile, target)."""
        return Reaction(*self._nuclei)

    @property
    def potential(self) -> Potential:
        """Potential (r in fm, V in MeV) of the radial scan."""
        return Potential(*self._potential)

    @property
    def barrier_distribution(self) -> BarrierDistribution:
        """BarrierDistribution (B in MeV, D in 1/MeV); empty after a shallow pocket."""
        return BarrierDistribution(*self._barrier_distribution)

    @property
    def warnings(self) -> List[CaptureWarning]:
        """What the console program warns of for this reaction: numbers that are not
        physical, why, and what to do. Empty for ordinary reactions of nuclides in the
        table."""
        return [CaptureWarning(message, code) for code, message in self._warnings]

    @_energies.listing_frames
    def in_frame(self, frame: str, Ecm) -> np.ndarray:
        """The centre-of-mass energies `Ecm` (MeV) of this reaction in `frame`: {frames}."""
        return _capture.energies_in_frame(self, _energies.checked_frame(frame),
                                          _energies.real_values(Ecm, "Ecm"))

    @_energies.listing_frames
    def sigma_at(self, E, frame: str = "Ecm", band=None):
        """The capture cross section (mb) at the energies `E` (MeV, a number or an array
        of any shape and order) in `frame`, {frames}: computed there, not
        interpolated, with the bits of `sigma` at an energy of `energies`. A number gives
        a float. At most 10000 energies a call, as an energy list holds (ValueError
        beyond); Ctrl-C stops a long call. Energies at or below 0 and cross sections that
        are not finite there are warned of as compute warns of them in its energies
        (CaptureWarning "energy-not-positive", "non-finite"). ValueError for a
        shallow-pocket result, which has no cross section.

        With `band`, a level as band() takes, the triple (sigma, low, high): the band of
        that level around sigma at the same energies, each shaped as sigma, with band()'s
        warnings. The cross section is the same with and without it."""
        frame = _energies.checked_frame(frame)
        values = _energies.real_values(E, "E", _energies.MAX_ENERGIES)
        sigma, found = _capture.sigma_at(self, frame, values)
        for code, message in found:
            warn(CaptureWarning(message, code), stacklevel=2)
        if band is None:
            return float(sigma) if values.ndim == 0 else sigma
        Ecm = _capture.centre_of_mass_energies(self, frame, values)
        low, high, found = _band.band(self.reaction, Ecm.ravel(), sigma.ravel(),
                                      self.barrier.Bm, self.barrier.W1, band)
        _band.issue(found, stacklevel=2)
        low, high = low.reshape(sigma.shape), high.reshape(sigma.shape)
        if values.ndim == 0:
            return float(sigma), float(low), float(high)
        return sigma, low, high

    def mean_l(self) -> np.ndarray:
        """<L>(E) = sum (2L+1) L T(E,L) / sum (2L+1) T(E,L), aligned with `energies`."""
        return _observables.mean_l(self.transmission)

    def mean_l2(self) -> np.ndarray:
        """<L^2>(E) = sum (2L+1) L^2 T(E,L) / sum (2L+1) T(E,L), aligned with `energies`."""
        return _observables.mean_l2(self.transmission)

    def spin_distribution(self) -> np.ndarray:
        """sigma_L(E) in mb, shaped like `transmission`: pi/k^2 (2L+1) T(E,L), with the
        factor pi/k^2 = (c_sigma / (2 mu)) / E that `sigma` is formed with, so that the
        sum over L is `sigma` up to rounding."""
        return _observables.spin_distribution(self.energies, self.transmission, self.barrier.mu)

    def barrier_distribution_from_sigma(self,
                                        step: float = 0.5) -> Tuple[np.ndarray, np.ndarray]:
        """The experimental barrier distribution d^2(E sigma)/dE^2 (mb/MeV) by the
        three-point difference [(E sigma)(E+step) - 2 (E sigma)(E) + (E sigma)(E-step)]
        / step^2, `step` (MeV) a multiple of the grid's 0.5 MeV. Returns (E, value)
        over the energies where both neighbours exist."""
        return _observables.barrier_distribution_from_sigma(self.energies, self.sigma, step)

    def compare(self, measurement) -> "Comparison":
        """This result's cross sections, computed at each measured energy, against a
        capture.Measurement: the per-point ratios and their statistics below and above
        Bm, the best energy shift and chi^2 per point (docs/validation.md)."""
        return _measurement.compare_result(measurement, self)

    def band(self, level: float = 0.68, inputs=False) -> Tuple[np.ndarray, np.ndarray]:
        """(low, high) in mb on `energies`: the interval around `sigma` that held the
        measured cross section of systems the calibration did not see with probability
        `level`, one of 0.5, 0.68, 0.8, 0.9, 0.95 (docs/uncertainty.md). NaN after a
        shallow pocket. Energies beyond the calibrated range and classes with few
        calibration points are flagged by CaptureWarnings ("band-outside-calibration",
        "band-few-calibration-points") issued through warnings.warn.

        `inputs` adds the error of the reaction's masses (input_errors(), the default
        table's, or the table file `inputs` names) in quadrature: the calibration systems'
        masses are measured, so the model error holds little of it; their deformations
        are the model's, so the model error already holds theirs, which is not added."""
        if isinstance(inputs, (bool, np.bool_)):
            table, moved = None, bool(inputs)
        elif isinstance(inputs, (str, os.PathLike)):
            table, moved = inputs, True
        else:
            raise TypeError(f"inputs = {excerpt(inputs)} is neither a flag nor a path: give "
                            f"True, False or the path of a table file (str or os.PathLike)")
        spread = None
        if moved and len(self.energies):
            spread = _inputs.propagate(self, table, kinds=("mass",)).log_sigma
        low, high, found = _band.band(self.reaction, self.energies, self.sigma,
                                      self.barrier.Bm, self.barrier.W1, level,
                                      input_spread=spread)
        _band.issue(found, stacklevel=2)
        return low, high

    def input_errors(self, table=None) -> "_inputs.InputErrors":
        """The errors of the reaction's masses (AME2020's, FRDM(2012)'s rms for a model
        mass, the liquid-drop formula's for a record marked liquid-drop) and partner
        deformations (a stated 0.05) in `table` (a NuclideTable, the path of a table file,
        or None for the package's default table), propagated into Qvalue, W1, Bm, Estar
        and log10 sigma on `energies` by sensitivities: one run per input
        (docs/uncertainty.md). The result is not changed."""
        return _inputs.propagate(self, table)

    @_energies.listing_frames
    def plot(self, kind: str = "sigma", ax=None, measured=None, x: str = "Ecm", band=None):
        """Draws `kind` into the matplotlib Axes `ax` (a new figure's when None) and
        returns the Axes: "sigma" (log scale), "potential", "distribution" or "mean_l".
        "sigma" and "mean_l" are drawn against the energy `x`: {frames},
        measured points too.
        The line is labelled with the reaction, so that results share an Axes. A
        shallow-pocket result has only a potential: for the other kinds the Axes says so.
        With `measured`, a capture.Measurement, the "sigma" plot shows its points with
        their error bars too; with `band`, a level as `band()` takes, it shades that band."""
        return _plot.plot(self, kind, ax, measured, x, band)

    def __repr__(self):
        text = f"<capture.Result {self.reaction}: {self.end}"
        count = len(self._warnings)
        if count:
            text += f", {count} warning{'s' if count > 1 else ''}"
        if len(self.energies):
            text += (f", {len(self.energies)} energies {self.energies[0]:g} to "
                     f"{self.energies[-1]:g} MeV, Bm = {self.barrier.Bm:.3f} MeV")
        else:
            text += f", B0 = {self.barrier.B0:.3f} MeV, Bcap = {self.barrier.Bcap:.3f} MeV"
        return text + ">"



def _energies_in_frame(name: str, doc: str) -> property:
    """The Result's property of its energies in the frame `name`, which `doc` describes."""
    def energies(self) -> np.ndarray:
        # Already in the frame of `energies`: they themselves, read-only as they are.
        if name == _energies.CENTRE_OF_MASS:
            return self.energies
        return self.in_frame(name, self.energies)
    return property(energies, doc=f"`energies` in the frame {name} (MeV): the {doc}.")


# Ecm, Elab, Estar: an attribute for each frame of the library's.
for _name, _, _, _doc in _capture.energy_frames:
    setattr(Result, _name, _energies_in_frame(_name, _doc))
