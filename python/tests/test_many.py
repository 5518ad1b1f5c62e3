"""compute_many: the rows of batch mode's summary.csv."""

import csv
import os
import subprocess
import sys

import numpy as np
import pytest

import capture
from conftest import reference_table_text

REACTIONS = [
    "16O+208Pb",                # complete
    ("80Se", "208Pb"),          # shallow pocket
    capture.Reaction("12C", (12, 6)),
    ((16, 8), (208.5, 82)),     # reaches the malformed record: error 59
    "16O + 208Pb",              # again: named 16O_208Pb_2
    ((1000, 900), "208Pb"),     # warnings: neither barrier nor pocket
]


@pytest.fixture(scope="module")
def table_file(tmp_path_factory):
    path = tmp_path_factory.mktemp("table") / "WS4_Beta4.txt"
    path.write_text(reference_table_text() + "300 x 1 2 3\r\n", newline="")
    return path


@pytest.fixture(scope="module")
def batch_summary(table_file):
    """summary.csv of the console program's batch mode for REACTIONS."""
    directory = table_file.parent
    lines = []
    for reaction in REACTIONS:
        projectile, target = capture._nucleus.as_reaction(reaction)
        lines.append(f"{projectile.A} {projectile.Z} {target.A} {target.Z}\n")
    (directory / "reactions.txt").write_text("".join(lines))
    run = subprocess.run([os.environ["CAPTURE_PROGRAM"], "--batch", "reactions.txt",
                          "--table", str(table_file), "--out", "out"],
                         cwd=directory, capture_output=True, text=True)
    assert run.returncode == 1, run.stderr  # one line ended with a diagnostic
    return directory / "out" / "summary.csv"


def test_the_dataframe_is_batch_modes_summary(table_file, batch_summary):
    pandas = pytest.importorskip("pandas")
    rows = capture.compute_many(REACTIONS, capture.NuclideTable(table_file), jobs=2)
    expected = pandas.read_csv(batch_summary)
    pandas.testing.assert_frame_equal(rows, expected, check_exact=True)
    assert list(rows["end"]) == ["complete", "shallow pocket", "complete", "error 59",
                                 "complete", "shallow pocket"]
    assert list(rows["reaction"])[4] == "16O_208Pb_2"
    assert rows["warnings"].iloc[-1] == "no-barrier;no-pocket"


def test_without_pandas_a_list_of_dicts(table_file, batch_summary, monkeypatch):
    monkeypatch.setitem(sys.modules, "pandas", None)  # import pandas fails
    rows = capture.compute_many(REACTIONS, capture.NuclideTable(table_file))
    with open(batch_summary, newline="") as summary:
        expected = list(csv.DictReader(summary))
    assert [list(row) for row in rows] == [list(row) for row in expected]
    for row, text in zip(rows, expected):
        for name, value in row.items():
            if text[name] == "":
                assert value is None, name
            elif name in ("reaction", "end", "warnings"):
                assert value == text[name]
            else:
                assert isinstance(value, int if name in ("line", "energies") else float), name
                assert value == float(text[name]) or np.isnan(value), name
    assert rows[1]["RB"] is None and rows[1]["Bcap"] > 0
