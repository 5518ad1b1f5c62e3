# Types of the extension module capture._capture, for editors and type checkers.
# Users call the package `capture`, which re-exports NuclideTable, CaptureError, Result and
# Barrier; Result gains its Python attributes and methods in the package (_result.py).

import os
import pathlib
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
    def deformations(self, A: float, Z: float) -> tuple[float, float] | None:
        """(beta2, beta4) of the record of (A, Z), None where the table has none."""

class Barrier:
    """The barrier, pocket and compound-nucleus numbers; None where a shallow pocket
    stopped the computation before them."""

    fields: tuple[str, ...]
    B0: float
    RB0: float
    Vpocket: float
    Bcap: float
    RB: float | None
    Bm: float | None
    hw: float | None
    hw0: float | None
    W1: float | None
    Qvalue: float | None
    Estar: float | None
    mu: float | None
    def as_dict(self) -> dict[str, float | None]: ...

class Result:
    """A reaction's computation, its arrays read-only views of the library's values."""

    end: str
    barrier: Barrier
    energies: npt.NDArray[np.float64]
    sigma: npt.NDArray[np.float64]
    transmission: npt.NDArray[np.float64]
    l_max: npt.NDArray[np.int32]
    _nuclei: tuple[tuple[float, float], tuple[float, float]]
    _potential: tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]]
    _barrier_distribution: tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]]
    _warnings: list[tuple[str, str]]
    def write(self, directory: str | os.PathLike[str]) -> list[pathlib.Path]: ...

def parse_nucleus(text: str) -> tuple[float, float]: ...
def parse_reaction(text: str) -> tuple[tuple[float, float], tuple[float, float]]: ...
def nucleus_name(A: float, Z: float) -> str: ...
def compute(A1: float, Z1: float, A2: float, Z2: float, table: NuclideTable,
            threads: int, energies: str | None = None) -> Result: ...
def compute_many(reactions: Sequence[tuple[float, float, float, float]], table: NuclideTable,
                 jobs: int, energies: str | None = None) -> list[Result | CaptureError]: ...
def cross_section_factors(mu: float, E: npt.ArrayLike) -> npt.NDArray[np.float64]: ...
def read_measurement(path: str,
                     reaction: tuple[float, float, float, float] | None = None) -> dict[str, Any]: ...
def compare_result(result: Result, E_measured: npt.ArrayLike, sigma_measured: npt.ArrayLike,
                   dsigma_measured: npt.ArrayLike) -> dict[str, Any]: ...
def compare(E: npt.ArrayLike, sigma: npt.ArrayLike, Bm: float, E_measured: npt.ArrayLike,
            sigma_measured: npt.ArrayLike, dsigma_measured: npt.ArrayLike) -> dict[str, Any]: ...
max_specified_energies: int
def parse_energies(text: str) -> tuple[str, list[float]]: ...
def sigma_column_name(frame: str, E: float) -> str: ...
def energies_in_frame(result: Result, frame: str,
                      Ecm: npt.ArrayLike) -> npt.NDArray[np.float64]: ...
def centre_of_mass_energies(result: Result, frame: str,
                            E: npt.ArrayLike) -> npt.NDArray[np.float64]: ...
def sigma_at(result: Result, frame: str, E: npt.ArrayLike) -> npt.NDArray[np.float64]: ...
def exfor_subentries(path: str) -> list[dict[str, Any]]: ...
def read_exfor_measurement(path: str, subentry: str) -> dict[str, Any]: ...
def bass_barrier(A1: float, Z1: float, A2: float, Z2: float) -> tuple[float, float, float]: ...
def oriented_bass_barriers(A1: float, Z1: float, A2: float, Z2: float, beta2: float,
                           beta4: float) -> list[tuple[float, float, float]]: ...
def wong_cross_sections(V: float, R: float, hw: float,
                        E: npt.ArrayLike) -> npt.NDArray[np.float64]: ...
