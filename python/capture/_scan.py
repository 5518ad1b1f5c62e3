"""Scan: the results of compute_many, and their table."""

import collections
from typing import TYPE_CHECKING, Any, Dict, List, Sequence, Union

from . import _capture
from ._capture import CaptureError
from ._nucleus import Reaction
from ._result import COMPLETE, Barrier, Result

if TYPE_CHECKING:
    import pandas


def _row(name: str, reaction: Reaction, outcome: Union[Result, CaptureError]) -> Dict[str, Any]:
    (A1, Z1), (A2, Z2) = reaction
    row = {"reaction": name, "end": None, "A1": A1, "Z1": Z1, "A2": A2, "Z2": Z2}
    if isinstance(outcome, CaptureError):
        row.update(end=_capture.failed_end_name(outcome.number),
                   **dict.fromkeys(Barrier.fields), energies=None, warnings=None)
    else:
        codes = ";".join(dict.fromkeys(warning.code for warning in outcome.warnings))
        row.update(end=outcome.end, **outcome.barrier.as_dict(),
                   energies=len(outcome.energies) if outcome.end == COMPLETE else None,
                   warnings=codes or None)
    return row


def _names(reactions: Sequence[Reaction]) -> List[str]:
    """The reactions' names, each a row's own: "16O_208Pb", the second "16O_208Pb_2"."""
    seen: "collections.Counter[str]" = collections.Counter()
    names = []
    for (A1, Z1), (A2, Z2) in reactions:
        name = _capture.reaction_name(A1, Z1, A2, Z2)
        seen[name] += 1
        names.append(_capture.repeated_name(name, seen[name]))
    return names


class Scan:
    """The reactions compute_many computed, in the order given, with their results.

    `reactions` holds the Reactions; `results` for each its Result, or the CaptureError
    that ended its computation (not raised: the other reactions went on). `rows()` and
    `to_dataframe()` give one row per reaction with the columns of a batch's summary.csv
    but its `line`, named and spelled as there (docs/batch.md): reaction (its name,
    "16O_208Pb", a repeated one "16O_208Pb_2"), end ("complete", "shallow_pocket", or
    "error N" with the diagnostic's number), A1, Z1, A2, Z2, the Barrier's fields in the
    order of Barrier.fields (None where the computation did not get that far), energies
    (their number) and warnings (the warnings' codes, each once, joined by ";"; None
    when there are none).
    """

    def __init__(self, reactions: Sequence[Reaction],
                 results: Sequence[Union[Result, CaptureError]]):
        self.reactions = list(reactions)
        self.results = list(results)

    def __len__(self):
        return len(self.results)

    def rows(self) -> List[Dict[str, Any]]:
        """One dict per reaction, the columns of to_dataframe() as its keys."""
        return [_row(name, reaction, outcome) for name, reaction, outcome
                in zip(_names(self.reactions), self.reactions, self.results)]

    def to_dataframe(self) -> "pandas.DataFrame":
        """The rows as a pandas DataFrame, indexed as `results`; needs pandas."""
        import pandas
        return pandas.DataFrame(self.rows())

    def __repr__(self):
        ends = collections.Counter(outcome.end if isinstance(outcome, Result) else "error"
                                   for outcome in self.results)
        counts = ", ".join(f"{count} {end}" for end, count in ends.items())
        return f"<capture.Scan of {len(self)} reactions{': ' if counts else ''}{counts}>"
