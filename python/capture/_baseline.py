"""The single-barrier baseline: Wong's formula with the barrier of the Bass potential
(docs/validation.md)."""

from typing import NamedTuple, Tuple

import numpy as np

from . import _capture
from ._default_table import TableLike, table_of
from ._energies import real_values
from ._nucleus import ReactionLike, as_reaction


class SingleBarrier(NamedTuple):
    """One barrier: height V (MeV), radius R (fm) and curvature energy hw (MeV)."""

    V: float
    R: float
    hw: float

    def sigma(self, E) -> np.ndarray:
        """Wong's cross section (mb) at the energies E (MeV):
        (hw R^2 / 2E) ln(1 + exp(2 pi (E - V) / hw))."""
        return _capture.wong_cross_sections(self.V, self.R, self.hw, real_values(E, "E"))


def bass_barrier(reaction: ReactionLike) -> SingleBarrier:
    """The barrier of the Bass potential of `reaction` ("40Ca+40Ca", a pair, a
    Reaction)."""
    r = as_reaction(reaction)
    return SingleBarrier(*_capture.bass_barrier(r.projectile.A, r.projectile.Z, r.target.A,
                                                 r.target.Z))


class DeformedTarget(NamedTuple):
    """The single barrier averaged over the orientations of a deformed target: the
    target's deformations (beta2, beta4) and the barrier of each orientation, the
    midpoints of equal steps of cos theta in [0, 1] (docs/validation.md)."""

    deformations: Tuple[float, float]
    barriers: Tuple[SingleBarrier, ...]

    def sigma(self, E) -> np.ndarray:
        """Wong's cross section (mb) at the energies E (MeV), averaged over the
        orientations."""
        return np.mean([barrier.sigma(E) for barrier in self.barriers], axis=0)


def deformed_target(reaction: ReactionLike, table: TableLike = None) -> DeformedTarget:
    """The Bass barrier of `reaction` with its target deformed as the table's record of it
    says (BetaA = beta2, BetaB = beta4; spherical where the table has no record), averaged
    over the target's orientations. The table is a NuclideTable or the path of a table
    file, the default one when None."""
    r = as_reaction(reaction)
    found = table_of(table).deformations(r.target.A, r.target.Z)
    beta2, beta4 = found if found is not None else (0.0, 0.0)
    barriers = _capture.oriented_bass_barriers(r.projectile.A, r.projectile.Z, r.target.A,
                                               r.target.Z, beta2, beta4)
    return DeformedTarget((beta2, beta4), tuple(SingleBarrier(*b) for b in barriers))
