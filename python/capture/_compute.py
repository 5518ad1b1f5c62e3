"""compute and compute_many: reactions computed by the library, the GIL released."""

import warnings
from typing import Iterable, Optional

from . import _capture
from ._default_table import TableLike, table_of
from ._excerpt import excerpt
from ._nucleus import NucleusLike, ReactionLike, reaction_of, reactions_of
from ._result import Result
from ._scan import Scan

def _threads(value, name):
    if value is None:
        return 0
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{name} = {excerpt(value)} is not a whole number: give a positive int "
                        f"or None")
    if value < 1:
        raise ValueError(f"{name} = {excerpt(value)} is not positive: give a positive int or None")
    return value


def compute(*reaction: "ReactionLike | NucleusLike", table: TableLike = None,
            threads: Optional[int] = None) -> Result:
    """Computes the capture of a reaction and returns its Result.

    The reaction is given as one argument, a name ("16O+208Pb"), a Reaction or a
    (projectile, target) pair, or as two nuclei, each a name ("48Ca"), an (A, Z) pair or
    a Nucleus: compute("16O+208Pb") and compute("16O", "208Pb") are the same. `table` is
    a NuclideTable, or the path of a table file (str or os.PathLike) read for this call;
    the package's default table when None. `threads` computes the energies on that many
    threads, one per core when None; the numbers do not depend on it. The GIL is released while the library computes, so Python threads may compute
    reactions side by side.

    Each of the Result's warnings is issued through warnings.warn as a CaptureWarning.
    Raises TypeError or ValueError for arguments that are not a reaction, and
    CaptureError (with `.number`) for what would end a console run: a malformed table
    record the computation reaches, an energy grid of more than 50000 energies.
    """
    (A1, Z1), (A2, Z2) = reaction_of(reaction)
    threads = _threads(threads, "threads")
    result = _capture.compute(A1, Z1, A2, Z2, table_of(table), threads)
    for warning in result.warnings:
        warnings.warn(warning, stacklevel=2)
    return result


def compute_many(reactions: Iterable[ReactionLike], table: TableLike = None, *,
                 jobs: Optional[int] = None) -> Scan:
    """Computes many reactions side by side and returns them as a Scan.

    `reactions` is an iterable of reactions, each a name ("48Ca+248Cm"), a Reaction or a
    (projectile, target) pair of nuclei; a single reaction is a TypeError. They are
    computed on `jobs` threads (one per core when None) with the GIL released, each
    reaction's energies on its own thread, as batch mode does; `table` is what compute
    takes. A reaction that fails has its CaptureError among the Scan's results, and the
    others go on; the warnings are in the results and the table, not issued. Arguments
    that are not reactions raise TypeError or ValueError before anything is computed.
    """
    chosen = reactions_of(reactions)
    jobs = _threads(jobs, "jobs")
    numbers = [(p.A, p.Z, t.A, t.Z) for p, t in chosen]
    return Scan(chosen, _capture.compute_many(numbers, table_of(table), jobs))
