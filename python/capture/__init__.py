"""Heavy-ion capture: the nucleus-nucleus potential, the Coulomb barrier, the capture
pocket and the capture cross section against energy, computed by the capture library.

    >>> import capture
    >>> result = capture.compute("16O", "208Pb")
    >>> result.energies, result.sigma          # MeV, mb
    >>> result.barrier.Bm, result.mean_l()
    >>> result.write("run")                    # the console program's four files
    >>> capture.compute_many(["16O+208Pb", ("48Ca", "208Pb")])
    >>> result.compare(capture.Measurement.read("16O_208Pb.csv"))  # against measured data

See docs/python.md.
"""

from ._baseline import SingleBarrier, bass_barrier
from ._capture import CaptureError, NuclideTable, __version__
from ._compute import compute, compute_many
from ._default_table import default_table as _default_table
from ._nucleus import Nucleus, Reaction
from ._measurement import Comparison, Measurement, Statistics, compare, measurements
from ._result import Barrier, BarrierDistribution, Potential, Result, ResultWarning

NuclideTable.default = staticmethod(_default_table)

__all__ = [
    "Barrier",
    "BarrierDistribution",
    "CaptureError",
    "Comparison",
    "Measurement",
    "Nucleus",
    "NuclideTable",
    "Potential",
    "Reaction",
    "Result",
    "ResultWarning",
    "SingleBarrier",
    "Statistics",
    "bass_barrier",
    "compare",
    "compute",
    "compute_many",
    "measurements",
]
