"""Measured excitation functions and their comparison with a computed one
(docs/validation.md)."""

import dataclasses
import math
import numbers
import os
import pathlib
import warnings
from typing import Any, Dict, List, NamedTuple, Tuple

import numpy as np

from . import _capture
from ._excerpt import excerpt
from ._nucleus import as_reaction
from ._warning import CaptureWarning

def subentry_name(subentry: "str | int") -> str:
    """A subentry as the reader names it: a str ("E2413006", "E2413006.2" for the second
    reaction of a subentry), or the int of a numeric one (12345002)."""
    if isinstance(subentry, str):
        return subentry
    if isinstance(subentry, numbers.Integral) and not isinstance(subentry, bool):
        if subentry < 0:
            raise ValueError(f"subentry = {excerpt(subentry)} is below 0: a subentry number "
                             "is a str such as 'E2413006' or an int such as 12345002")
        return str(int(subentry))
    raise TypeError(f"subentry = {excerpt(subentry)} is not a subentry: give it as a str "
                    "such as 'E2413006', or a numeric one as an int such as 12345002")


def usable_subentries(path: "str | os.PathLike[str]",
                      stacklevel: int) -> List[_capture.ExforSubentryRecord]:
    """The usable subentries of the EXFOR entry file `path` as the library reads them;
    each subentry the reader left out is a CaptureWarning, issued `stacklevel` frames up."""
    usable, left_out = _capture.exfor_subentries(os.fspath(path))
    for code, message in left_out:
        warnings.warn(CaptureWarning(message, code), stacklevel=stacklevel)
    return usable


#: The measured excitation functions shipped with the package.
MEASURED_DIR = pathlib.Path(__file__).resolve().parent / "measured"


def _frozen(values):
    array = np.array(values, dtype=float)
    array.flags.writeable = False
    return array


class Measurement:
    """A measured excitation function and its provenance.

    Attributes:
        name: "48Ca_248Cm", from the file's "# reaction:" line (else the file's name).
        reaction: the Reaction (projectile, target).
        E: centre-of-mass energies (MeV).
        sigma: measured cross sections (mb).
        dsigma: their uncertainties (mb), NaN where the file gives none.
        observable: what was measured, "fusion (ER)", "capture-fission (FF+QF)", ...
        references: the publications, one string each.
        sources: where the numbers were taken from.
        energy: how the centre-of-mass energies were derived.

    The arrays are read-only.
    """

    def __init__(self, *, name, reaction, E, sigma, dsigma=None, observable="", references=(),
                 sources=(), energy=""):
        self.name = name
        self.reaction = as_reaction(reaction)
        self.E = _frozen(E)
        self.sigma = _frozen(sigma)
        self.dsigma = _frozen(np.full(len(self.E), np.nan) if dsigma is None else dsigma)
        if not (self.E.ndim == 1 and self.E.shape == self.sigma.shape == self.dsigma.shape):
            raise ValueError("E, sigma and dsigma are not 1-D arrays of one length")
        self.observable = observable
        self.references = list(references)
        self.sources = list(sources)
        self.energy = energy

    @classmethod
    def read(cls, path: "str | os.PathLike[str]", reaction=None,
             subentry: "str | int | None" = None) -> "Measurement":
        """Reads a file in the format of the shipped data (docs/validation.md), or with
        `subentry` ("D1041005", or the int of a numeric one, 12345002) one subentry of an
        EXFOR entry file. The reaction of a CSV file is `reaction` (anything
        capture.compute takes, "58Ni+64Ni") when given, else the file's "# reaction:"
        line. Raises CaptureError naming the file, line and column of what is malformed
        (and the entry and subentry in an EXFOR file); TypeError for a subentry that is
        neither a str nor an int."""
        if subentry is not None or os.fspath(path).endswith(".x4"):
            if reaction is not None:
                raise ValueError("an EXFOR subentry names its own reaction")
            if subentry is not None:
                return cls._from_record(_capture.read_exfor_measurement(
                    os.fspath(path), subentry_name(subentry)))
            usable = usable_subentries(path, stacklevel=3)
            if len(usable) != 1:
                raise ValueError(f"{os.fspath(path)} has {len(usable)} usable subentries: name "
                                 "one with subentry=")
            return cls._from_record(usable[0].measurement)
        numbers = None
        if reaction is not None:
            given = as_reaction(reaction)
            numbers = (given.projectile.A, given.projectile.Z, given.target.A, given.target.Z)
        return cls._from_record(_capture.read_measurement(os.fspath(path), numbers))

    @classmethod
    def _from_record(cls, record: _capture.MeasurementRecord) -> "Measurement":
        # The record's properties are the constructor's arguments by name, so that a
        # field the library adds reaches Python through its binding alone.
        return cls(**{name: getattr(record, name) for name in _RECORD_FIELDS})

    def __len__(self):
        return len(self.E)

    def __repr__(self):
        span = f" {self.E.min():g} to {self.E.max():g} MeV" if len(self) else ""
        return (f"<capture.Measurement {self.name}: {self.reaction}, {len(self)} points"
                f"{span}, {self.observable}>")


_RECORD_FIELDS = tuple(name for name, value in vars(_capture.MeasurementRecord).items()
                       if isinstance(value, property))


def measurements() -> List[Measurement]:
    """The measured excitation functions shipped with the package, by name."""
    return [Measurement.read(path) for path in sorted(MEASURED_DIR.glob("*.csv"))]


class Statistics(NamedTuple):
    """r = log10(sigma_computed / sigma_measured) over some points: its mean, its root
    mean square sqrt(mean r^2) and the number of points (mean and rms NaN without any)."""

    mean: float
    rms: float
    count: int


@dataclasses.dataclass(frozen=True)
class Comparison:
    """A computed excitation function against a measured one (docs/validation.md).

    Per point, aligned with the measurement's: E, sigma_measured, dsigma (mb, NaN where
    not given), sigma (mb, computed at E by Result.compare, by log-linear interpolation
    of a curve given to capture.compare), r (log10 of their ratio), use ("used",
    "not_positive": the computed or the measured cross section is not above 0,
    "shallow_pocket": the result has no cross section, "outside_grid": beyond a curve
    given to capture.compare); sigma and r are NaN for the points left out. Then the
    statistics, each an attribute by its name, as `capture --compare` prints them
    (`statistics` holds them in its order); r is split at Bm into the points below
    (E < Bm) and above (E >= Bm), and `below` and `above` give each side's three as
    Statistics. The statistics:"""

    E: np.ndarray
    sigma_measured: np.ndarray
    dsigma: np.ndarray
    sigma: np.ndarray
    r: np.ndarray
    use: Tuple[str, ...]
    statistics: Dict[str, Any]

    def __getattr__(self, name: str) -> Any:
        statistics = self.__dict__.get("statistics", {})
        if name in statistics:
            return statistics[name]
        raise AttributeError(f"'Comparison' object has no attribute {name!r}")

    def __dir__(self):
        return [*super().__dir__(), *self.statistics]

    @property
    def below(self) -> Statistics:
        """The statistics of r over the points below Bm."""
        return self._side("below")

    @property
    def above(self) -> Statistics:
        """The statistics of r over the points at or above Bm."""
        return self._side("above")

    def _side(self, side: str) -> Statistics:
        return Statistics(*(self.statistics[f"{side}_{name}"] for name in Statistics._fields))


Comparison.__doc__ = (Comparison.__doc__ or "") + "".join(
    f"\n        {name}: {doc}" for name, _, _, doc in _capture.comparison_statistics)


def _held_to_a_measurement(measurement):
    if not isinstance(measurement, Measurement):
        raise TypeError(f"measurement = {excerpt(measurement)} is not a capture.Measurement: "
                        f"read one with capture.Measurement.read(path)")


def compare(measurement: Measurement, E, sigma, Bm: float) -> Comparison:
    """Compares the excitation function sigma(E) (mb at MeV, E increasing), split at
    Bm (MeV), with `measurement`, interpolating log sigma at the measured energies.
    Result.compare computes the result's cross section at them instead."""
    _held_to_a_measurement(measurement)
    if Bm is not None and (isinstance(Bm, bool) or not isinstance(Bm, numbers.Real)):
        raise TypeError(f"Bm = {excerpt(Bm)} is not a number or None")
    parts = _capture.compare(np.asarray(E, dtype=float), np.asarray(sigma, dtype=float),
                             math.nan if Bm is None else Bm, measurement.E, measurement.sigma,
                             measurement.dsigma)
    return _comparison(measurement, parts)


def compare_result(measurement: Measurement, result) -> Comparison:
    """A Result against `measurement`, its cross section computed at each measured
    energy."""
    _held_to_a_measurement(measurement)
    parts = _capture.compare_result(result, measurement.E, measurement.sigma,
                                    measurement.dsigma)
    return _comparison(measurement, parts)


def _comparison(measurement, parts):
    return Comparison(E=measurement.E, sigma_measured=measurement.sigma,
                      dsigma=measurement.dsigma, sigma=parts["sigma"], r=parts["r"],
                      use=tuple(parts["use"]),
                      statistics={name: parts[name]
                                  for name, *_ in _capture.comparison_statistics})
