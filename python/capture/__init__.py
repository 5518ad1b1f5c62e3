"""Heavy-ion capture: the nucleus-nucleus potential, the Coulomb barrier, the capture
pocket and the capture cross section against energy, computed by the capture library.

    >>> import capture
    >>> result = capture.compute("16O+208Pb")
    >>> result.energies, result.sigma          # MeV, mb
    >>> result.barrier.Bm, result.mean_l()
    >>> result.write("run")                    # the console program's four files
    >>> capture.compute_many(["16O+208Pb", ("48Ca", "208Pb")]).to_dataframe()
    >>> result.compare(capture.Measurement.read("16O_208Pb.csv"))  # against measured data

See docs/python.md.
"""

from ._baseline import DeformedTarget, SingleBarrier, bass_barrier, deformed_target
from ._capture import CaptureError, NuclideTable, __version__
from ._compute import compute, compute_many
from ._default_table import default_table as _default_table
from ._exfor import ExforSubentry, exfor_measurements, exfor_subentries
from ._measurement import Comparison, Measurement, Statistics, compare, measurements
from ._nucleus import Nucleus, Reaction
from ._result import Barrier, BarrierDistribution, Potential, Result
from ._scan import Scan
from ._warning import CaptureWarning

NuclideTable.default = staticmethod(_default_table)
# The extension module's classes, shown where users find them.
for _class in (Barrier, CaptureError, CaptureWarning, NuclideTable, Result):
    _class.__module__ = __name__
del _class

__all__ = [
    "Barrier",
    "BarrierDistribution",
    "CaptureError",
    "CaptureWarning",
    "ExforSubentry",
    "Comparison",
    "DeformedTarget",
    "Measurement",
    "Nucleus",
    "NuclideTable",
    "Potential",
    "Reaction",
    "Result",
    "Scan",
    "SingleBarrier",
    "Statistics",
    "bass_barrier",
    "compare",
    "compute",
    "compute_many",
    "deformed_target",
    "exfor_measurements",
    "exfor_subentries",
    "measurements",
]
