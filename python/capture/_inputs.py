"""The errors of a reaction's table inputs, propagated into Q, W1, Bm, E* and sigma.

The inputs are the mass excesses of the projectile, the target and the compound nucleus
and the deformations (BetaA) of the two partners, as the nuclide table's records give them.
A mass of a record marked as a liquid-drop extension has the liquid-drop formula's rms
against the measured masses; one AME2020 evaluated has AME2020's stated error (the
package's mass_errors.csv); any other mass, the model's, has FRDM(2012)'s rms against the
measured masses, and a deformation has the stated error (input_errors.csv). Both files
are written by `make calibrate`. Each input is moved by its error in a table of its own
(NuclideTable.with_record: the value itself, not as a table's text would round it) and
the reaction computed again; the changes are the sensitivities, added in quadrature
(docs/uncertainty.md shows they agree with sampling the inputs).
"""

import csv
import functools
import io
import math
import pathlib
from typing import Dict, List, NamedTuple, Tuple

import numpy as np

from . import _capture, _package_file
from ._default_table import table_of
from ._excerpt import excerpt
from ._package_file import damaged

MASS_ERRORS = pathlib.Path(__file__).with_name("mass_errors.csv")
INPUT_ERRORS = pathlib.Path(__file__).with_name("input_errors.csv")
# Their columns, and the inputs input_errors.csv states an error of; make calibrate
# writes the files by these.
MASS_ERROR_COLUMNS = ("A", "Z", "error", "estimated")
INPUT_ERROR_COLUMNS = ("input", "error", "source")
STATED_INPUTS = ("model mass", "liquid-drop mass", "deformation")
#: The quantities of the closing report the errors reach, in the order of Barrier.fields.
QUANTITIES = _capture.Barrier.input_error_fields
# The fields of a table record the inputs are, by the name NuclideTable.record and
# with_record give them.
MASS_EXCESS, DEFORMATION = "mass_excess", "beta2"


class Input(NamedTuple):
    """One input of the reaction: what it is, its table value and its error."""

    name: str
    kind: str  # "mass" or "deformation"
    value: float
    error: float
    source: str


class InputErrors(NamedTuple):
    """The inputs and what their errors make of the result (one standard deviation each,
    the inputs independent): `quantities` maps those of Barrier.input_error_fields to their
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
    """(AME2020's error per (A, Z), the model mass's error, the liquid-drop mass's error,
    the deformation's error), from the package's files, each checked whole: ValueError or
    OSError naming the file that is not as make calibrate writes it."""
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
    return ame, *(stated[name] for name in STATED_INPUTS)


def reaction_inputs(reaction, table) -> List[Tuple[Input, Tuple[float, float], str]]:
    """The reaction's inputs found in the NuclideTable `table`, each with its nuclide's (A,
    Z) as a partner lookup takes them and the field of its record."""
    ame, model_mass, liquid_drop_mass, deformation = stated_errors()
    projectile, target = reaction
    nuclei = [("projectile", projectile), ("target", target)]
    partners = [(float(n.A), float(n.Z)) for _, n in nuclei]
    compound = (partners[0][0] + partners[1][0], partners[0][1] + partners[1][1])
    found = []
    for (role, nucleus), key in zip(nuclei + [("compound nucleus", None)], partners + [compound]):
        record = table.record(*key)
        if record is None:
            continue
        A, Z = round(key[0]), round(key[1])
        label = f"{A}-{Z}" if nucleus is None else str(nucleus)
        name = f"mass excess of the {role} {label}"
        # The mark says what the table's mass is, whatever AME2020 has.
        if record.liquid_drop:
            error, source = liquid_drop_mass, "liquid-drop mass: the formula's rms"
        elif (A, Z) in ame:
            error, source = ame[(A, Z)], "AME2020"
        else:
            error, source = model_mass, "model mass: FRDM(2012) rms"
        found.append((Input(name, "mass", record.mass_excess, error, source), key, MASS_EXCESS))
        if nucleus is not None:
            found.append((Input(f"deformation BetaA of the {role} {label}", "deformation",
                                record.beta2, deformation, "stated"), key, DEFORMATION))
    return found


def log10_sigma(energies, sigma, at):
    with np.errstate(divide="ignore", invalid="ignore"):
        return np.interp(at, energies, np.log10(sigma))


def propagate(result, table=None, kinds=("mass", "deformation")) -> InputErrors:
    """The inputs of `result`'s reaction in `table` (a NuclideTable, the path of a table
    file, or None for the package's default table) and the errors of those of `kinds`
    propagated into the result."""
    table = table_of(table)
    (A1, Z1), (A2, Z2) = [(float(n.A), float(n.Z)) for n in result.reaction]
    base = {name: getattr(result.barrier, name) for name in QUANTITIES}
    base_log = log10_sigma(result.energies, result.sigma, result.energies)
    changes = []
    inputs = []
    for item, key, field in reaction_inputs(result.reaction, table):
        if item.kind not in kinds:
            continue
        inputs.append(item)
        if item.error == 0:
            continue
        moved = _capture.compute(A1, Z1, A2, Z2, table.with_record(
            *key, **{field: item.value + item.error}), 1)
        changes.append((item.kind,
                        {name: getattr(moved.barrier, name) - base[name] for name in QUANTITIES},
                        log10_sigma(moved.energies, moved.sigma, result.energies) - base_log))

    def combined(of_kinds):
        chosen = [c for c in changes if c[0] in of_kinds]
        quantities = {name: float(np.sqrt(sum(c[1][name] ** 2 for c in chosen)))
                      for name in QUANTITIES}
        log_sigma = np.sqrt(sum((c[2] ** 2 for c in chosen), np.zeros(len(result.energies))))
        return quantities, log_sigma

    quantities, log_sigma = combined({"mass", "deformation"})
    return InputErrors(inputs, quantities, log_sigma,
                       {kind: combined({kind}) for kind in kinds})
