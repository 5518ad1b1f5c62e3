"""compute and compute_many: reactions computed by the library, the GIL released."""

import os
import warnings
from typing import Iterable, Optional

import numpy as np

from . import _band, _capture
from ._default_table import TableLike, table_of
from ._energies import energies_text, listing_frames
from ._excerpt import excerpt
from ._nucleus import NucleusLike, ReactionLike, reaction_of, reactions_of
from ._result import Result
from ._scan import At, Scan, _names, _row

# Reactions per thread computed before their results are turned into rows, when only
# the rows are kept.
_ROWS_AT_A_TIME = 64


def _threads(value, name):
    if value is None:
        return 0
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{name} = {excerpt(value)} is not a whole number: give a positive int "
                        f"or None")
    if value < 1:
        raise ValueError(f"{name} = {excerpt(value)} is not positive: give a positive int or None")
    return value


@listing_frames
def compute(*reaction: "ReactionLike | NucleusLike", table: TableLike = None,
            threads: Optional[int] = None, energies=None, frame: Optional[str] = None) -> Result:
    """Computes the capture of a reaction and returns its Result.

    The reaction is given as one argument, a name ("16O+208Pb", or whatever a line of a
    batch's list holds, "16 8 208 82"), a Reaction or a
    (projectile, target) pair, or as two nuclei, each a name ("48Ca"), an (A, Z) pair or
    a Nucleus: compute("16O+208Pb") and compute("16O", "208Pb") are the same. `table` is
    a NuclideTable, or the path of a table file (str or os.PathLike) read for this call;
    the package's default table when None. `threads` computes the energies on that many
    threads, one per core when None; the numbers do not depend on it. The GIL is released
    while the library computes, so Python threads may compute reactions side by side.

    `energies` chooses the energies in place of the default grid: an energies string
    ("E*=30:50:1", "Elab=240,245,250", "60:110:0.25"; docs/python.md), or a number or an
    increasing array of at most 10000 energies (MeV, ints or floats) in `frame`, one of
    {frames} ("Ecm" when None). The values at an energy are those of the default
    grid's at that energy, bit for bit. ValueError says what is wrong with energies that
    cannot be taken, TypeError what they are when they are no real numbers.

    Each of the Result's warnings is issued through warnings.warn as a CaptureWarning.
    Raises TypeError or ValueError for arguments that are not a reaction, and
    CaptureError (with `.number`) for what would end a console run: a malformed table
    record the computation reaches, an energy grid of more than 50000 energies.
    """
    (A1, Z1), (A2, Z2) = reaction_of(reaction)
    threads = _threads(threads, "threads")
    spec = energies_text(energies, frame)
    result = _capture.compute(A1, Z1, A2, Z2, table_of(table), threads, spec)
    for warning in result.warnings:
        warnings.warn(warning, stacklevel=2)
    return result


def compute_many(reactions: Iterable[ReactionLike], table: TableLike = None, *,
                 jobs: Optional[int] = None, energies=None, frame: Optional[str] = None,
                 at=None, at_frame: Optional[str] = None, band=None,
                 keep_results: bool = True) -> Scan:
    """Computes many reactions side by side and returns them as a Scan.

    `reactions` is an iterable of reactions, each a name ("48Ca+248Cm"), a Reaction or a
    (projectile, target) pair of nuclei; a single reaction is a TypeError. They are
    computed on `jobs` threads (one per core when None) with the GIL released, each
    reaction's energies on its own thread, as batch mode does; `table` is what compute
    takes. A reaction that fails has its CaptureError among the Scan's results, and the
    others go on; the warnings are in the results and the table, not issued. Arguments
    that are not reactions raise TypeError or ValueError before anything is computed.

    `energies` and `frame` choose every reaction's energies as compute's do. `at` (with
    `at_frame`, in the same way) adds to the Scan's table a column of cross sections per
    energy, as batch mode's --at does, without changing the energies; `band`, a level as
    Result.band takes, adds beside each the band's edges (_low, _high columns). With
    keep_results=False (a flag, True or False) the Scan keeps its table's rows alone, not
    the results: a scan of many reactions then holds a few numbers per reaction.
    """
    chosen = reactions_of(reactions)
    jobs = _threads(jobs, "jobs")
    if not isinstance(keep_results, (bool, np.bool_)):
        raise TypeError(f"keep_results = {excerpt(keep_results)} is not a flag: give True or "
                        f"False")
    spec = energies_text(energies, frame)
    at_spec = energies_text(at, at_frame, "at")
    if band is not None:
        band = _band.checked_level(band)
    # Which of the arguments that choose what a scan computes go together is the library's
    # rule, as it is for batch mode's options of the same names.
    scan_arguments = {"energies": energies, "frame": frame, "at": at, "at_frame": at_frame,
                      "band": band}
    given = [name for name, value in scan_arguments.items() if value is not None]
    need = _capture.unmet_scan_need(given)
    if need is not None:
        raise ValueError(need.refusal(f"{need.option} = ...", f"`{need.needed}`"))
    columns = At(*_capture.parse_energies(at_spec), band) if at_spec is not None else None
    table = table_of(table)
    numbers = [(p.A, p.Z, t.A, t.Z) for p, t in chosen]
    if keep_results:
        return Scan(chosen, _capture.compute_many(numbers, table, jobs, spec), columns)
    rows = []
    names = _names(chosen)
    # A few reactions per thread at a time: their results go once their rows are made.
    step = _ROWS_AT_A_TIME * (jobs or os.cpu_count() or 1)
    for first in range(0, len(numbers), step):
        results = _capture.compute_many(numbers[first:first + step], table, jobs, spec)
        rows += [_row(name, reaction, result, columns)
                 for name, reaction, result
                 in zip(names[first:first + step], chosen[first:first + step], results)]
    return Scan(chosen, None, columns, rows, names)
