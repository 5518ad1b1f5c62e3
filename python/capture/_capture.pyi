# Types of the extension module capture._capture, for editors and type checkers.
# Users call the package `capture`; NuclideTable and CaptureError are re-exported there.

import os
from typing import Any, Sequence

import numpy as np
import numpy.typing as npt

__version__: str

class CaptureError(RuntimeError):
    """A failure that would end a console run; str() is the console's diagnostic line."""

    number: int
    """The diagnostic's number, the console program's exit status."""

class NuclideTable:
    """A nuclide table, read once; immutable and shareable between threads."""

    def __init__(self, path: str | os.PathLike[str]) -> None:
        """Reads the table file at `path`; CaptureError when it cannot be read."""
    @staticmethod
    def from_text(text: str, name: str = "(nuclide table)") -> NuclideTable:
        """A table from its text; `name` stands for its file in diagnostics."""
    @staticmethod
    def default() -> NuclideTable:
        """The default table the package ships, loaded once."""
    @property
    def name(self) -> str:
        """The table's name in diagnostics: its file's full path, or the given name."""

def parse_nucleus(text: str) -> tuple[float, float]: ...
def parse_reaction(text: str) -> tuple[tuple[float, float], tuple[float, float]]: ...
def nucleus_name(A: float, Z: float) -> str: ...
def compute(A1: float, Z1: float, A2: float, Z2: float, table: NuclideTable,
            threads: int) -> dict[str, Any]: ...
def write(parts: dict[str, Any], directory: str | os.PathLike[str]) -> list[str]: ...
def cross_section_factors(mu: float, E: npt.ArrayLike) -> npt.NDArray[np.float64]: ...
def summary_csv(reactions: Sequence[tuple[float, float, float, float]], table: NuclideTable,
                jobs: int) -> str: ...
