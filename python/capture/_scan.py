"""Scan: the results of compute_many, and their table."""

import collections
import collections.abc
import numbers
import typing
from typing import (TYPE_CHECKING, Any, Dict, Iterator, List, NamedTuple, Optional, Sequence,
                    Tuple, Union)

from . import _capture
from ._capture import CaptureError
from ._nucleus import Reaction
from ._result import Result

if TYPE_CHECKING:
    import pandas


class At(NamedTuple):
    """The energies of a scan's columns of cross sections: a frame and its values, and the
    level of the band whose edges follow each."""

    frame: str
    values: Tuple[float, ...]
    band: Optional[float] = None


def _row(name: str, reaction: Reaction, outcome: Union[Result, CaptureError],
         at: Optional[At] = None) -> Dict[str, Any]:
    """The reaction's row, the library's as a batch's summary has it, by column name."""
    energies = (at.frame, list(at.values)) if at else None
    return _capture.summary_row(name, outcome, reaction, energies, at.band if at else None)


def _names(reactions: Sequence[Reaction]) -> List[str]:
    """The reactions' names, each a row's own: "16O_208Pb", the second "16O_208Pb_2"."""
    seen: "collections.Counter[str]" = collections.Counter()
    names = []
    for (A1, Z1), (A2, Z2) in reactions:
        name = _capture.reaction_name(A1, Z1, A2, Z2)
        seen[name] += 1
        names.append(_capture.repeated_name(name, seen[name]))
    return names


class Scan(collections.abc.Sequence):
    """The reactions compute_many computed, in the order given, with their results.

    A Scan is a sequence of its results: len(scan), scan[0], scan[-1], iteration and
    `in` go over `results`; a slice, scan[1:3], is the Scan of those reactions.

    `reactions` holds the Reactions; `results` for each its Result, or the CaptureError
    that ended its computation (not raised: the other reactions went on). `rows()` and
    `to_dataframe()` give one row per reaction with the columns of a batch's summary.csv
    but its `line`, named and spelled as there (docs/batch.md): reaction (its name,
    "16O_208Pb", a repeated one "16O_208Pb_2"), end ("complete", "shallow_pocket", or
    "error N" with the diagnostic's number), A1, Z1, A2, Z2, the Barrier's fields in the
    order of Barrier.fields (None where the computation did not get that far), energies
    (their number), the cross section (mb) at each energy of compute_many's `at`, named
    as batch mode's --at names it ("sigma_mb@E*=35", None where there is none), with
    compute_many's `band` each followed by its band's edges ("sigma_mb@E*=35_low",
    "sigma_mb@E*=35_high"), and warnings (the warnings' codes, the band's among them, each
    once, joined by ";"; None when there are none). A scan made with keep_results=False
    holds its rows alone: `results` is None, and reading a result from it (scan[0],
    iteration) is a ValueError; its slices work.
    """

    def __init__(self, reactions: Sequence[Reaction],
                 results: Optional[Sequence[Union[Result, CaptureError]]],
                 at: Optional[At] = None, rows: Optional[List[Dict[str, Any]]] = None,
                 names: Optional[Sequence[str]] = None):
        self.reactions = list(reactions)
        self.results = None if results is None else list(results)
        self.at = at
        self._rows = rows
        # A slice keeps the names the whole scan gave its reactions ("16O_208Pb_2").
        self._names = _names(self.reactions) if names is None else list(names)

    def __len__(self):
        return len(self.reactions)

    @typing.overload
    def __getitem__(self, index: int) -> Union[Result, CaptureError]: ...

    @typing.overload
    def __getitem__(self, index: slice) -> "Scan": ...

    def __getitem__(self, index):
        if isinstance(index, slice):
            names = self._names[index]
            if self.results is None:
                return Scan(self.reactions[index], None, self.at, self._rows[index], names)
            return Scan(self.reactions[index], self.results[index], self.at, names=names)
        if isinstance(index, bool) or not isinstance(index, numbers.Integral):
            raise TypeError(f"Scan indices are whole numbers or slices, not {index!r}")
        return self._kept_results()[index]

    def __iter__(self) -> Iterator[Union[Result, CaptureError]]:
        return iter(self._kept_results())

    def _kept_results(self) -> List[Union[Result, CaptureError]]:
        if self.results is None:
            raise ValueError("this Scan was made with keep_results=False and holds its rows "
                             "alone, no results: see rows() or to_dataframe()")
        return self.results

    def rows(self) -> List[Dict[str, Any]]:
        """One dict per reaction, the columns of to_dataframe() as its keys."""
        if self._rows is not None:
            return list(self._rows)
        return [_row(name, reaction, outcome, self.at) for name, reaction, outcome
                in zip(self._names, self.reactions, self.results)]

    def to_dataframe(self) -> "pandas.DataFrame":
        """The rows as a pandas DataFrame, indexed as `results`; needs pandas."""
        import pandas
        return pandas.DataFrame(self.rows())

    def __repr__(self):
        if self._rows is not None:
            ends = collections.Counter("error" if row["end"].startswith("error") else row["end"]
                                       for row in self._rows)
        else:
            ends = collections.Counter(outcome.end if isinstance(outcome, Result) else "error"
                                       for outcome in self.results)
        counts = ", ".join(f"{count} {end}" for end, count in ends.items())
        return f"<capture.Scan of {len(self)} reactions{': ' if counts else ''}{counts}>"
