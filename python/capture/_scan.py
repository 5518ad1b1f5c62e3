"""Scan: the results of compute_many, and their table."""

import collections
import collections.abc
import numbers
import typing
from typing import TYPE_CHECKING, Any, Dict, Iterator, List, Sequence, Union

from ._capture import CaptureError
from ._nucleus import Reaction
from ._result import Barrier, Result

if TYPE_CHECKING:
    import pandas


def _row(reaction: Reaction, outcome: Union[Result, CaptureError]) -> Dict[str, Any]:
    (A1, Z1), (A2, Z2) = reaction
    row = {"reaction": str(reaction), "end": None, "A1": A1, "Z1": Z1, "A2": A2, "Z2": Z2}
    if isinstance(outcome, CaptureError):
        row.update(end=f"error {outcome.number}", **dict.fromkeys(Barrier.fields),
                   energies=None, warnings=[])
    else:
        row.update(end=outcome.end, **outcome.barrier.as_dict(),
                   energies=len(outcome.energies) if outcome.end == "complete" else None,
                   warnings=[warning.code for warning in outcome.warnings])
    return row


class Scan(collections.abc.Sequence):
    """The reactions compute_many computed, in the order given, with their results.

    A Scan is a sequence of its results: len(scan), scan[0], scan[-1], iteration and
    `in` go over `results`; a slice, scan[1:3], is the Scan of those reactions.

    `reactions` holds the Reactions; `results` for each its Result, or the CaptureError
    that ended its computation (not raised: the other reactions went on). `rows()` and
    `to_dataframe()` give one row per reaction, named as a Result names its values:
    reaction ("16O+208Pb"), end ("complete", "shallow_pocket", or "error N" with the
    diagnostic's number), A1, Z1, A2, Z2, the Barrier's fields (B0 ... mu; None where the
    computation did not get that far), energies (their number) and warnings (the list of
    the warnings' codes).
    """

    def __init__(self, reactions: Sequence[Reaction],
                 results: Sequence[Union[Result, CaptureError]]):
        self.reactions = list(reactions)
        self.results = list(results)

    def __len__(self):
        return len(self.results)

    @typing.overload
    def __getitem__(self, index: int) -> Union[Result, CaptureError]: ...

    @typing.overload
    def __getitem__(self, index: slice) -> "Scan": ...

    def __getitem__(self, index):
        if isinstance(index, slice):
            return Scan(self.reactions[index], self.results[index])
        if isinstance(index, bool) or not isinstance(index, numbers.Integral):
            raise TypeError(f"Scan indices are whole numbers or slices, not {index!r}")
        return self.results[index]

    def __iter__(self) -> Iterator[Union[Result, CaptureError]]:
        return iter(self.results)

    def rows(self) -> List[Dict[str, Any]]:
        """One dict per reaction, the columns of to_dataframe() as its keys."""
        return [_row(reaction, outcome) for reaction, outcome in zip(self.reactions, self.results)]

    def to_dataframe(self) -> "pandas.DataFrame":
        """The rows as a pandas DataFrame, indexed as `results`; needs pandas."""
        import pandas
        return pandas.DataFrame(self.rows())

    def __repr__(self):
        ends = collections.Counter(outcome.end if isinstance(outcome, Result) else "error"
                                   for outcome in self.results)
        counts = ", ".join(f"{count} {end}" for end, count in ends.items())
        return f"<capture.Scan of {len(self)} reactions{': ' if counts else ''}{counts}>"
