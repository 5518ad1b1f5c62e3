"""Shared fixtures: the project's reference runs and their nuclide table."""

import gzip
import pathlib

import pytest

import capture

PROJECT = pathlib.Path(__file__).resolve().parents[2]
REFERENCE = PROJECT / "tests" / "data" / "reference"
REFERENCE_RUNS = ("c12_c12", "ca48_cm248", "o16_pb208", "se80_pb208")


def reference_table_text():
    with gzip.open(REFERENCE / "table.txt.gz", "rt", newline="") as table:
        return table.read()


@pytest.fixture(scope="session")
def reference_table():
    """The reference runs' table, named as the console program's table file."""
    return capture.NuclideTable.from_text(reference_table_text(), "WS4_Beta4.txt")


def reference_reaction(run):
    """The (projectile, target) pairs a reference run was given at the prompt."""
    A1, Z1, A2, Z2 = (float(x) for x in (REFERENCE / run / "console.in").read_text().split())
    return (A1, Z1), (A2, Z2)
