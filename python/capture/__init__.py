"""Heavy-ion capture: the nucleus-nucleus potential, the Coulomb barrier, the capture
pocket and the capture cross section against energy, computed by the capture library.

    >>> import capture
    >>> result = capture.compute("16O", "208Pb")
    >>> result.energies, result.sigma          # MeV, mb
    >>> result.barrier.Bm, result.mean_l()
    >>> result.write("run")                    # the console program's four files
    >>> capture.compute_many(["16O+208Pb", ("48Ca", "208Pb")])

See docs/python.md.
"""

from ._capture import CaptureError, NuclideTable, __version__
from ._compute import compute, compute_many
from ._default_table import default_table as _default_table
from ._nucleus import Nucleus, Reaction
from ._result import Barrier, BarrierDistribution, Potential, Result, ResultWarning

NuclideTable.default = staticmethod(_default_table)

__all__ = [
    "Barrier",
    "BarrierDistribution",
    "CaptureError",
    "Nucleus",
    "NuclideTable",
    "Potential",
    "Reaction",
    "Result",
    "ResultWarning",
    "compute",
    "compute_many",
]
