"""The single-barrier baseline: Wong's formula with the barrier of the Bass potential
(docs/validation.md)."""

from typing import NamedTuple

import numpy as np

from . import _capture
from ._nucleus import ReactionLike, as_reaction


class SingleBarrier(NamedTuple):
    """One barrier: height V (MeV), radius R (fm) and curvature energy hw (MeV)."""

    V: float
    R: float
    hw: float

    def sigma(self, E) -> np.ndarray:
        """Wong's cross section (mb) at the energies E (MeV):
        (hw R^2 / 2E) ln(1 + exp(2 pi (E - V) / hw))."""
        return _capture.wong_cross_sections(self.V, self.R, self.hw, np.asarray(E, dtype=float))


def bass_barrier(reaction: ReactionLike) -> SingleBarrier:
    """The barrier of the Bass potential of `reaction` ("40Ca+40Ca", a pair, a
    Reaction)."""
    r = as_reaction(reaction)
    return SingleBarrier(*_capture.bass_barrier(r.projectile.A, r.projectile.Z, r.target.A,
                                                 r.target.Z))
