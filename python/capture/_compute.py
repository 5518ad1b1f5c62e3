"""compute and compute_many: reactions computed by the library, the GIL released."""

import csv
import io
from typing import TYPE_CHECKING, Any, Dict, Iterable, List, Optional, Union

from . import _capture
from ._capture import NuclideTable
from ._default_table import default_table
from ._nucleus import NucleusLike, Reaction, ReactionLike, as_reaction
from ._result import Result

if TYPE_CHECKING:
    import pandas


def _threads(value, name):
    if value is None:
        return 0
    if isinstance(value, bool) or not isinstance(value, int) or value < 1:
        raise ValueError(f"{name} = {value!r} is not a positive whole number or None")
    return value


def compute(projectile: NucleusLike, target: NucleusLike, table: Optional[NuclideTable] = None,
            *, threads: Optional[int] = None) -> Result:
    """Computes the capture of `projectile` on `target` and returns its Result.

    A nucleus is a name ("48Ca"), an (A, Z) pair or a Nucleus. `table` is a NuclideTable,
    the package's default table when None. `threads` computes the energies on that many
    threads, one per core when None; the numbers do not depend on it. The GIL is released
    while the library computes, so Python threads may compute reactions side by side.

    Raises ValueError for arguments that are not nuclei and CaptureError (with `.number`)
    for what would end a console run: a malformed table record the computation reaches,
    an energy grid of more than 50000 energies.
    """
    reaction = Reaction(projectile, target)
    table = default_table() if table is None else table
    (A1, Z1), (A2, Z2) = reaction
    return Result._from_parts(_capture.compute(A1, Z1, A2, Z2, table, _threads(threads, "threads")))


# The columns of summary.csv that are not reals.
_WHOLE_NUMBER_COLUMNS = ("line", "energies")
_TEXT_COLUMNS = ("reaction", "end", "warnings")


def _typed(column, field):
    if field == "":
        return None
    if column in _TEXT_COLUMNS:
        return field
    return int(field) if column in _WHOLE_NUMBER_COLUMNS else float(field)


def compute_many(reactions: Iterable[ReactionLike], table: Optional[NuclideTable] = None, *,
                 jobs: Optional[int] = None) -> Union["pandas.DataFrame", List[Dict[str, Any]]]:
    """Computes many reactions side by side and returns their summary.

    `reactions` is an iterable of reactions, each a name ("48Ca+248Cm") or a
    (projectile, target) pair of nuclei. They are computed on `jobs` threads (one per
    core when None) with the GIL released, each reaction's energies on its own thread,
    as batch mode does. Returns a pandas DataFrame when pandas is importable, else a
    list of dicts (None for an empty field), with the columns of batch mode's
    summary.csv: line (the position in `reactions`, from 1), reaction (its directory
    name in a batch, such as "16O_208Pb"), end ("complete", "shallow pocket" or
    "error N"), A1, Z1, A2, Z2, B0, RB, Bm, hw, hw0, W1, Bcap, Qvalue, E*, energies,
    warnings (the codes of the reaction's warnings, separated by ";").
    A reaction that fails gets an "error N" row; the others go on.
    """
    partners = [as_reaction(reaction) for reaction in reactions]
    table = default_table() if table is None else table
    text = _capture.summary_csv([(p.A, p.Z, t.A, t.Z) for p, t in partners], table,
                                _threads(jobs, "jobs"))
    try:
        import pandas
    except ImportError:
        return [{name: _typed(name, value) for name, value in row.items()}
                for row in csv.DictReader(io.StringIO(text))]
    return pandas.read_csv(io.StringIO(text))
