"""What a reaction's computation finds, as numpy arrays."""

import dataclasses
import os
import pathlib
from typing import List, NamedTuple, Optional, Tuple

import numpy as np

from . import _capture, _observables
from ._nucleus import Reaction

COMPLETE = "complete"
SHALLOW_POCKET = "shallow_pocket"


@dataclasses.dataclass(frozen=True)
class Barrier:
    """The barrier, pocket and compound-nucleus numbers of a reaction.

    The radial scan finds B0, RB0, Vpocket and Bcap; the others are None when the
    computation ended on a shallow pocket.
    """

    B0: float  #: MeV, barrier height on the radial grid
    RB0: float  #: fm, its distance
    Vpocket: float  #: MeV, pocket depth (500 when the scan found no pocket)
    Bcap: float  #: MeV, capture pocket depth B0 - Vpocket
    RB: Optional[float]  #: fm, effective barrier radius
    Bm: Optional[float]  #: MeV, mean barrier height
    hw: Optional[float]  #: MeV, curvature energy of the transmission
    hw0: Optional[float]  #: MeV, curvature energy from the potential's second derivative
    W1: Optional[float]  #: MeV, width of the barrier distribution
    Qvalue: Optional[float]  #: MeV
    Estar: Optional[float]  #: MeV, excitation energy of the compound nucleus, B0 + Qvalue
    mu: Optional[float]  #: MeV, reduced-mass energy

    def as_dict(self) -> dict:
        """The values by name, in the order above."""
        return dataclasses.asdict(self)


class Potential(NamedTuple):
    """The nucleus-nucleus potential of the radial scan: V (MeV) at distance r (fm)."""

    r: np.ndarray
    V: np.ndarray


class BarrierDistribution(NamedTuple):
    """The barrier distribution: density D (1/MeV) at barrier height B (MeV)."""

    B: np.ndarray
    D: np.ndarray


class ResultWarning(str):
    """A warning of a computation: the sentence the console program prints after
    "capture: warning: ", naming the cause and what to do, with its short `code`
    ("missing-nuclide", "no-pocket", ...; see docs/warnings.md)."""

    def __new__(cls, message, code):
        warning = super().__new__(cls, message)
        warning.code = code
        return warning

    def __getnewargs__(self):
        return str(self), self.code


def _frozen(values, dtype=float):
    """A read-only array of `values`: the array itself when it is read-only and owns its
    data (as the library's are), otherwise a copy, so that nothing can change it."""
    if (isinstance(values, np.ndarray) and values.dtype == dtype and
            not values.flags.writeable and values.base is None):
        return values
    array = np.array(values, dtype=dtype)
    array.flags.writeable = False
    return array


class Result:
    """A reaction's computation: everything the console program writes, as arrays.

    Attributes:
        reaction: the Reaction (projectile, target).
        end: "complete", or "shallow_pocket" when the computation stopped after the
            radial scan because the capture pocket is shallower than 1 MeV.
        barrier: the Barrier numbers.
        potential: Potential (r in fm, V in MeV) of the radial scan.
        barrier_distribution: BarrierDistribution (B in MeV, D in 1/MeV).
        energies: centre-of-mass energies E (MeV), in steps of 0.5 MeV.
        sigma: capture cross section (mb) at each energy.
        transmission: T[E, L], shape (len(energies), 151): the transmission of partial
            wave L at each energy, 0 beyond that energy's l_max.
        l_max: the last partial wave computed at each energy.
        warnings: ResultWarning strings, what the console program warns of for this
            reaction: numbers that are not physical, why, and what to do. Empty for
            ordinary reactions of nuclides in the table.

    The arrays are read-only. A shallow-pocket result has no energies and no barrier
    distribution.
    """

    def __init__(self, *, reaction, end, barrier, potential, barrier_distribution, energies,
                 sigma, transmission, l_max, warnings=()):
        if end not in (COMPLETE, SHALLOW_POCKET):
            raise ValueError(f"end = {end!r} is neither {COMPLETE!r} nor {SHALLOW_POCKET!r}")
        self.reaction = Reaction(*reaction)
        self.end = end
        self.barrier = barrier if isinstance(barrier, Barrier) else Barrier(**barrier)
        self.potential = Potential(*(_frozen(a) for a in potential))
        self.barrier_distribution = BarrierDistribution(*(_frozen(a) for a in barrier_distribution))
        self.energies = _frozen(energies)
        self.sigma = _frozen(sigma)
        self.transmission = _frozen(transmission)
        if self.transmission.ndim != 2 or len(self.transmission) != len(self.energies):
            raise ValueError("transmission is not a 2-D array with a row for each energy")
        self.l_max = _frozen(l_max, dtype=np.int32)
        self.warnings = list(warnings)

    @classmethod
    def _from_parts(cls, parts):
        return cls(reaction=((parts["reaction"][0], parts["reaction"][1]),
                             (parts["reaction"][2], parts["reaction"][3])),
                   end=parts["end"], barrier=parts["barrier"],
                   potential=(parts["r"], parts["V"]),
                   barrier_distribution=(parts["B"], parts["D"]),
                   energies=parts["E"], sigma=parts["sigma"],
                   transmission=parts["T"], l_max=parts["l_max"],
                   warnings=[ResultWarning(message, code) for code, message in parts["warnings"]])

    def _parts(self):
        projectile, target = self.reaction
        return {"reaction": (projectile.A, projectile.Z, target.A, target.Z), "end": self.end,
                "barrier": self.barrier.as_dict(),
                "r": self.potential.r, "V": self.potential.V,
                "B": self.barrier_distribution.B, "D": self.barrier_distribution.D,
                "E": self.energies, "sigma": self.sigma, "l_max": self.l_max,
                "T": self.transmission}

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

    def write(self, directory: "str | os.PathLike[str]") -> List[pathlib.Path]:
        """Writes the files of a console run ("Potential.DAT", "Bdis.dat", "T.dat" and
        "sigma_cap.DAT") into `directory` (made if missing), byte for byte as the console
        program writes them for this reaction, and returns their paths. A file that gets no record (a shallow-pocket result writes
        only "Potential.DAT") is made empty when missing and left as it was otherwise,
        as a console run leaves it. Raises CaptureError when a file cannot be written,
        and at once, writing nothing, while another run or call writes the directory
        (diagnostic 75)."""
        os.makedirs(directory, exist_ok=True)
        names = _capture.write(self._parts(), os.fspath(directory))
        return [pathlib.Path(directory) / name for name in names]

    def plot(self, kind: str = "sigma", ax=None):
        """Draws `kind` into the matplotlib Axes `ax` (a new figure's when None) and
        returns the Axes: "sigma" (log scale), "potential", "distribution" or "mean_l".
        The line is labelled with the reaction, so that results share an Axes."""
        from ._plot import plot
        return plot(self, kind, ax)

    def __repr__(self):
        text = f"<capture.Result {self.reaction}: {self.end}"
        if len(self.energies):
            text += (f", {len(self.energies)} energies {self.energies[0]:g} to "
                     f"{self.energies[-1]:g} MeV, Bm = {self.barrier.Bm:.3f} MeV")
        else:
            text += f", B0 = {self.barrier.B0:.3f} MeV, Bcap = {self.barrier.Bcap:.3f} MeV"
        return text + ">"
