"""The errors of a reaction's table inputs, propagated into Q, W1, Bm, E* and sigma.

The inputs are the mass excesses of the projectile, the target and the compound nucleus
and the deformations (BetaA) of the two partners, as the nuclide table gives them. A mass
AME2020 evaluated has AME2020's stated error (the package's mass_errors.csv); any other
mass, the model's, has FRDM(2012)'s rms against the measured masses, and a deformation
has the stated error (input_errors.csv). Both files are written by `make calibrate`.
Each input is moved by its error in a table of its own and the reaction computed again;
the changes, scaled to the error, are the sensitivities, added in quadrature
(docs/uncertainty.md shows they agree with sampling the inputs).
"""

import csv
import functools
import io
import math
import pathlib
from typing import Dict, List, NamedTuple, Optional, Tuple

import numpy as np

from . import _capture, _package_file
from ._default_table import PATH as DEFAULT_TABLE
from ._excerpt import excerpt
from ._package_file import damaged

MASS_ERRORS = pathlib.Path(__file__).with_name("mass_errors.csv")
INPUT_ERRORS = pathlib.Path(__file__).with_name("input_errors.csv")
# Their columns, and the inputs input_errors.csv states an error of; make calibrate
# writes the files by these.
MASS_ERROR_COLUMNS = ("A", "Z", "error", "estimated")
INPUT_ERROR_COLUMNS = ("input", "error", "source")
STATED_INPUTS = ("model mass", "deformation")
#: The quantities of the closing report the errors reach.
QUANTITIES = ("Qvalue", "W1", "Bm", "Estar")
# The table's records: A, Z, mass excess, BetaA, BetaB in 4, 5, 13, 9 and 9 columns with
# four decimals: a mass error below half the last decimal is not in the table and moves
# nothing (no run), and a small move is made this large and scaled down.
SMALLEST_MASS_ERROR = 0.00005
SMALLEST_MASS_STEP = 0.001


class Input(NamedTuple):
    """One input of the reaction: what it is, its table value and its error."""

    name: str
    kind: str  # "mass" or "deformation"
    value: float
    error: float
    source: str


class InputErrors(NamedTuple):
    """The inputs and what their errors make of the result (one standard deviation each,
    the inputs independent): `quantities` maps "Qvalue", "W1", "Bm", "Estar" to their
    error in MeV; `log_sigma` is the error of log10 sigma on the result's energies;
    `by_kind` holds the same, {"mass": ..., "deformation": ...}, from each kind alone."""

    inputs: List[Input]
    quantities: Dict[str, float]
    log_sigma: np.ndarray
    by_kind: Dict[str, Tuple[Dict[str, float], np.ndarray]]


def _rows(path: pathlib.Path, columns: Tuple[str, ...]):
    """(line, row) for each row of the package's CSV file `path`, a dict by `columns`.
    ValueError naming the file for one that is not as make calibrate writes it: other
    columns, a row of other fields, no rows, or a last row cut short."""
    text = _package_file.read_text(path)
    if not text.endswith("\n"):
        raise ValueError(damaged(path, "is empty" if not text else
                                 "ends inside a row, without its line end: it was cut"))
    reader = csv.reader(io.StringIO(text, newline=""))
    header = tuple(next(reader))
    if header != columns:
        raise ValueError(damaged(path, f"has the columns {excerpt(','.join(header))}, not "
                                       f"{','.join(columns)}"))
    rows = []
    for row in reader:
        if len(row) != len(columns):
            raise ValueError(damaged(path, f"has {len(row)} fields on line {reader.line_num}, "
                                           f"not {len(columns)}"))
        rows.append((reader.line_num, dict(zip(columns, row))))
    if not rows:
        raise ValueError(damaged(path, "has no rows"))
    return rows


def _number(path: pathlib.Path, line: int, name: str, text: str, kind=float):
    """The `kind` (float: finite; int) in `text`, the field `name`, at least 0; ValueError
    naming the file, the line and the field otherwise."""
    try:
        value = kind(text)
    except ValueError:
        value = None
    if value is None or not math.isfinite(value) or value < 0:
        what = "a finite number" if kind is float else "a whole number"
        raise ValueError(damaged(path, f"holds {name} = {excerpt(text)} on line {line}, "
                                       f"not {what} at least 0"))
    return value


@functools.lru_cache(maxsize=None)
def stated_errors():
    """(AME2020's error per (A, Z), the model mass's error, the deformation's error), from
    the package's files, each checked whole: ValueError or OSError naming the file that is
    not as make calibrate writes it."""
    ame = {}
    for line, row in _rows(MASS_ERRORS, MASS_ERROR_COLUMNS):
        key = (_number(MASS_ERRORS, line, "A", row["A"], int),
               _number(MASS_ERRORS, line, "Z", row["Z"], int))
        if ame and key <= next(reversed(ame)):
            raise ValueError(damaged(MASS_ERRORS, f"holds A = {key[0]}, Z = {key[1]} on line "
                                                  f"{line} out of order or again"))
        if row["estimated"] not in ("", "yes"):
            raise ValueError(damaged(MASS_ERRORS, f"holds estimated = "
                                                  f"{excerpt(row['estimated'])} on line {line}, "
                                                  f"not yes or nothing"))
        ame[key] = _number(MASS_ERRORS, line, "error", row["error"])
    stated = {}
    for line, row in _rows(INPUT_ERRORS, INPUT_ERROR_COLUMNS):
        if row["input"] not in STATED_INPUTS or row["input"] in stated:
            raise ValueError(damaged(INPUT_ERRORS, f"holds the input {excerpt(row['input'])} "
                                                   f"on line {line}: each of "
                                                   f"{', '.join(STATED_INPUTS)} once"))
        stated[row["input"]] = _number(INPUT_ERRORS, line, "error", row["error"])
    if len(stated) != len(STATED_INPUTS):
        missing = [name for name in STATED_INPUTS if name not in stated]
        raise ValueError(damaged(INPUT_ERRORS, f"has no row of {', '.join(missing)}"))
    return ame, stated["model mass"], stated["deformation"]


def record(A, Z, mass, beta_a, beta_b):
    return f"{A:4d}{Z:5d}{mass:13.4f}{beta_a:9.4f}{beta_b:9.4f}"


class Table:
    """A table's lines and where each nuclide's record is, to move one value at a time."""

    def __init__(self, text: str, name: str):
        self.lines = text.split("\n")
        self.name = name
        self.where = {}
        for k, line in enumerate(self.lines):
            fields = line.split()
            if len(fields) == 5:
                self.where.setdefault((int(fields[0]), int(fields[1])), k)

    def values(self, A, Z) -> Optional[List[float]]:
        k = self.where.get((A, Z))
        return None if k is None else [float(v) for v in self.lines[k].split()[2:]]

    def moved(self, moves) -> "_capture.NuclideTable":
        """The table with each ((A, Z), column) of `moves` moved by its step."""
        lines = list(self.lines)
        for ((A, Z), column), step in moves.items():
            k = self.where[(A, Z)]
            values = [float(v) for v in lines[k].split()[2:]]
            if record(A, Z, *values) != lines[k]:
                raise ValueError(f"{self.name}: the record of A = {A}, Z = {Z} is not "
                                 f"written as the table's records are; its values cannot "
                                 f"be moved")
            values[column] += step
            lines[k] = record(A, Z, *values)
        return _capture.NuclideTable.from_text("\n".join(lines), self.name)


def reaction_inputs(reaction, table: Table) -> List[Tuple[Input, Tuple[int, int], int]]:
    """The reaction's inputs found in the table, each with its nuclide and column."""
    ame, model_mass, deformation = stated_errors()
    projectile, target = reaction
    nuclei = [("projectile", projectile), ("target", target)]
    partners = [(round(n.A), round(n.Z)) for _, n in nuclei]
    compound = (partners[0][0] + partners[1][0], partners[0][1] + partners[1][1])
    found = []
    for (role, nucleus), key in zip(nuclei + [("compound nucleus", None)], partners + [compound]):
        values = table.values(*key)
        if values is None:
            continue
        label = f"{key[0]}-{key[1]}" if nucleus is None else str(nucleus)
        if key in ame:
            found.append((Input(f"mass excess of the {role} {label}", "mass", values[0],
                                ame[key], "AME2020"), key, 0))
        else:
            found.append((Input(f"mass excess of the {role} {label}", "mass", values[0],
                                model_mass, "model mass: FRDM(2012) rms"), key, 0))
        if nucleus is not None:
            found.append((Input(f"deformation BetaA of the {role} {label}", "deformation",
                                values[1], deformation, "stated"), key, 1))
    return found


def log10_sigma(energies, sigma, at):
    with np.errstate(divide="ignore", invalid="ignore"):
        return np.interp(at, energies, np.log10(sigma))


def propagate(result, table_path=None, kinds=("mass", "deformation")) -> InputErrors:
    """The inputs of `result`'s reaction in the table at `table_path` (the package's
    default table when None) and the errors of those of `kinds` propagated into the
    result."""
    if table_path is None:
        name, text = DEFAULT_TABLE.name, _package_file.read_text(DEFAULT_TABLE)
    else:
        text = _capture.read_table_text(table_path)
        name = pathlib.Path(table_path).name
    # Line ends as a file read in text mode gives them, each "\n".
    table = Table(text.replace("\r\n", "\n").replace("\r", "\n"), name)
    (A1, Z1), (A2, Z2) = [(float(n.A), float(n.Z)) for n in result.reaction]
    base = {name: getattr(result.barrier, name) for name in QUANTITIES}
    base_log = log10_sigma(result.energies, result.sigma, result.energies)
    changes = []
    inputs = []
    for item, key, column in reaction_inputs(result.reaction, table):
        if item.kind not in kinds:
            continue
        inputs.append(item)
        if item.error == 0 or (item.kind == "mass" and item.error < SMALLEST_MASS_ERROR):
            continue
        step = max(item.error, SMALLEST_MASS_STEP) if item.kind == "mass" else item.error
        moved = _capture.compute(A1, Z1, A2, Z2, table.moved({(key, column): step}), 1)
        scale = item.error / step
        changes.append((item.kind,
                        {name: (getattr(moved.barrier, name) - base[name]) * scale
                         for name in QUANTITIES},
                        (log10_sigma(moved.energies, moved.sigma, result.energies) - base_log)
                        * scale))

    def combined(of_kinds):
        chosen = [c for c in changes if c[0] in of_kinds]
        quantities = {name: float(np.sqrt(sum(c[1][name] ** 2 for c in chosen)))
                      for name in QUANTITIES}
        log_sigma = np.sqrt(sum((c[2] ** 2 for c in chosen), np.zeros(len(result.energies))))
        return quantities, log_sigma

    quantities, log_sigma = combined({"mass", "deformation"})
    return InputErrors(inputs, quantities, log_sigma,
                       {kind: combined({kind}) for kind in kinds})
