"""compute_many: the results of many reactions, and their table against batch mode's."""

import collections.abc
import os
import subprocess
import sys

import numpy as np
import pytest

import capture
from conftest import reference_table_text
from test_api import same_result

REACTIONS = [
    "16O+208Pb",                # complete
    ("80Se", "208Pb"),          # shallow pocket
    capture.Reaction("12C", (12, 6)),
    ((16, 8), (208.5, 82)),     # reaches the malformed record: error 59
    "16O + 208Pb",              # again
    ((1000, 900), "208Pb"),     # warnings: neither barrier nor pocket
]


@pytest.fixture(scope="module")
def table_file(tmp_path_factory):
    path = tmp_path_factory.mktemp("table") / "WS4_Beta4.txt"
    path.write_text(reference_table_text() + "300 x 1 2 3\r\n", newline="")
    return path


@pytest.fixture(scope="module")
def scan(table_file):
    return capture.compute_many(REACTIONS, capture.NuclideTable(table_file), jobs=2)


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


@pytest.mark.filterwarnings("ignore::capture.CaptureWarning")
def test_the_results_are_those_of_compute(scan, table_file):
    table = capture.NuclideTable(table_file)
    assert len(scan) == len(scan.results) == len(REACTIONS)
    assert scan.reactions == [capture._nucleus.as_reaction(r) for r in REACTIONS]
    for reaction, outcome in zip(scan.reactions, scan.results):
        if reaction == ((16, 8), (208.5, 82)):
            assert isinstance(outcome, capture.CaptureError) and outcome.number == 59
        else:
            assert same_result(outcome, capture.compute(reaction, table=table))
    assert repr(scan) == ("<capture.Scan of 6 reactions: 3 complete, 2 shallow_pocket, "
                          "1 error>")


def test_the_rows_name_and_spell_as_the_summary(scan):
    rows = scan.rows()
    assert list(rows[0]) == ["reaction", "end", "A1", "Z1", "A2", "Z2",
                             *capture.Barrier.fields, "energies", "warnings"]
    assert [row["reaction"] for row in rows] == ["16O_208Pb", "80Se_208Pb", "12C_12C",
                                                 "16O_A208.5Z82", "16O_208Pb_2",
                                                 "A1000Z900_208Pb"]
    assert [row["end"] for row in rows] == ["complete", "shallow_pocket", "complete",
                                            "error 59", "complete", "shallow_pocket"]
    assert rows[0]["warnings"] is None and rows[-1]["warnings"] == "no-barrier;no-pocket"
    assert rows[1]["B0"] == scan.results[1].barrier.B0 and rows[1]["Bm"] is None


def test_the_dataframe_is_the_batch_summary_read_with_pandas(scan, batch_summary):
    pandas = pytest.importorskip("pandas")
    summary = pandas.read_csv(batch_summary)
    frame = scan.to_dataframe()
    assert list(summary.columns) == ["line", *frame.columns]  # `line` is the file's own
    pandas.testing.assert_frame_equal(summary.drop(columns="line"), frame)


def test_a_dataframe_with_pandas_and_rows_without(scan, monkeypatch):
    pandas = pytest.importorskip("pandas")
    frame = scan.to_dataframe()
    assert list(frame.columns) == list(scan.rows()[0])
    assert frame.loc[0, "Estar"] == scan.results[0].barrier.Estar
    assert frame.loc[5, "warnings"] == "no-barrier;no-pocket"
    monkeypatch.setitem(sys.modules, "pandas", None)  # import pandas fails
    with pytest.raises(ImportError):
        scan.to_dataframe()
    assert scan.rows()[0]["end"] == "complete"


@pytest.mark.parametrize("reactions", ["16O+208Pb", capture.Reaction("16O", "208Pb")])
def test_a_single_reaction_is_refused(reactions, reference_table):
    with pytest.raises(TypeError, match="one reaction"):
        capture.compute_many(reactions, reference_table)


def test_a_scan_is_a_sequence_of_its_results(scan):
    assert isinstance(scan, collections.abc.Sequence)
    assert list(scan) == scan.results and len(scan) == 6
    assert scan[0] is scan.results[0] and scan[-1] is scan.results[5]
    assert scan[np.int64(3)] is scan.results[3]  # a CaptureError, in its place
    with pytest.raises(IndexError):
        scan[6]
    part = scan[1:5:2]
    assert isinstance(part, capture.Scan)
    assert part.reactions == scan.reactions[1:5:2] and part.results == scan.results[1:5:2]
    assert part.rows() == scan.rows()[1:5:2]
    # A repeated reaction keeps its name in a slice without the first: 16O_208Pb_2.
    assert scan[2:].rows() == scan.rows()[2:]
    assert scan[::-1].results == list(reversed(scan))
    assert scan.results[2] in scan and scan.index(scan.results[2]) == 2


def test_at_columns_are_batch_modes_and_rows_alone_are_the_same(table_file):
    pandas = pytest.importorskip("pandas")
    directory = table_file.parent
    (directory / "at.txt").write_text("16O 208Pb\n80Se 208Pb\n48Ca 248Cm\n1000 900 208 82\n")
    run = subprocess.run([os.environ["CAPTURE_PROGRAM"], "--batch", "at.txt", "--summary-only",
                          "--table", str(table_file), "--out", "at", "--energies",
                          "Elab=200:300:50", "--at", "E*=30,35.5"],
                         cwd=directory, capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    summary = pandas.read_csv(directory / "at" / "summary.csv")
    table = capture.NuclideTable(table_file)
    reactions = ["16O+208Pb", "80Se+208Pb", "48Ca+248Cm", ((1000, 900), "208Pb")]
    scan = capture.compute_many(reactions, table, energies=[200, 250, 300], frame="Elab",
                                at=[30, 35.5], at_frame="Estar")
    frame = scan.to_dataframe()
    columns = ["sigma_mb@E*=30", "sigma_mb@E*=35.5"]
    assert list(frame.columns)[-4:] == ["energies", *columns, "warnings"]
    # The --at columns are of the one schema: the summary read with pandas is the frame.
    assert list(summary.columns) == ["line", *frame.columns]
    pandas.testing.assert_frame_equal(summary.drop(columns="line"), frame)
    assert frame.loc[0, "sigma_mb@E*=30"] == scan.results[0].sigma_at(30.0, frame="Estar")
    assert frame[columns].isna().values.tolist() == [[False, False], [True, True],
                                                     [False, False], [True, True]]
    alone = capture.compute_many(reactions, table, jobs=1, energies="Elab=200:300:50",
                                 at="E*=30,35.5", keep_results=False)
    assert alone.results is None and len(alone) == 4
    assert alone.rows() == scan.rows()
    assert repr(alone) == "<capture.Scan of 4 reactions: 2 complete, 2 shallow_pocket>"
    assert alone[1:].rows() == alone.rows()[1:] and alone[1:].at == alone.at
    with pytest.raises(ValueError, match="keep_results=False"):
        alone[0]


def test_a_scan_stops_at_ctrl_c_within_a_fraction_of_a_second(reference_table):
    """SIGINT in the middle of a long scan raises KeyboardInterrupt about one reaction
    later, not once the scan is done (here some 10 s of work on two threads)."""
    import signal
    import threading
    import time

    sent = []

    def interrupt():
        sent.append(time.monotonic())
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(0.5, interrupt)
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            capture.compute_many(["48Ca+248Cm"] * 1000, reference_table, jobs=2)
        raised = time.monotonic()
    finally:
        timer.cancel()
    assert sent, "the scan ended before the signal"
    assert raised - sent[0] < 1.0
