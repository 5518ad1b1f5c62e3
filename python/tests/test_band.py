"""The calibrated band: the shipped calibration is what `make calibrate` writes, the
document's tables are the tool's, and Result.band keeps to its calibration."""

import contextlib
import csv
import importlib.util
import inspect
import os
import pathlib
import signal
import subprocess
import sys
import warnings

import numpy as np
import pytest

import capture
from capture import _band, _capture
from conftest import PROJECT, reference_table_text
from test_validation import markdown_table

CALIBRATE = PROJECT / "tools" / "calibration" / "calibrate.py"
DOCUMENT = PROJECT / "docs" / "uncertainty.md"


def calibration_tool():
    spec = importlib.util.spec_from_file_location("calibrate", CALIBRATE)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def test_the_shipped_calibration_and_the_documents_tables_are_regenerated(tmp_path):
    run = subprocess.run([sys.executable, str(CALIBRATE), str(tmp_path / "data"), "--proof",
                          str(tmp_path / "proof")], capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    for name in ("calibration.csv", "calibration_classes.csv", "mass_errors.csv",
                 "input_errors.csv"):
        assert (tmp_path / "data" / name).read_bytes() == \
            (PROJECT / "data" / name).read_bytes(), name
    text = DOCUMENT.read_text()
    for name, first_cell in (("coverage.csv", "class"), ("widths.csv", "group"),
                             ("calibration_classes.csv", "class"),
                             ("input_errors.csv", "input")):
        folder = "proof" if name in ("coverage.csv", "widths.csv") else "data"
        with open(tmp_path / folder / name, newline="") as table:
            written = list(csv.reader(table))
        tables = text.split("| " + first_cell + " |")
        found = [markdown_table("| " + first_cell + " |" + part, first_cell)
                 for part in tables[1:]]
        assert written in found, name
    # The figures the document claims: the held-out coverage overall.
    with open(tmp_path / "proof" / "coverage.csv", newline="") as table:
        overall = next(row for row in csv.DictReader(table) if row["class"] == "all")
    assert 55 <= float(overall["inside_68"]) <= 80
    assert float(overall["inside_95"]) >= 88


def test_the_calibration_tool_replaces_a_file_whole_or_leaves_the_earlier_one(tmp_path,
                                                                              monkeypatch):
    tool = calibration_tool()
    path = tmp_path / "calibration.csv"
    path.write_text("earlier\n")
    tool.write_whole(path, "group,x\n")
    assert path.read_text() == "group,x\n"
    assert [p.name for p in tmp_path.iterdir()] == ["calibration.csv"]

    def full_disk(descriptor):
        raise OSError(28, "No space left on device")
    monkeypatch.setattr(tool.os, "fsync", full_disk)
    with pytest.raises(OSError):
        tool.write_whole(path, "cut")
    assert path.read_text() == "group,x\n"
    assert [p.name for p in tmp_path.iterdir()] == ["calibration.csv"]


def test_every_set_left_out_for_its_data_is_named_where_the_data_are_described():
    for name in calibration_tool().DATA_PROBLEMS:
        subentry = name.rsplit("__", 1)[1]
        for document in (DOCUMENT, PROJECT / "data" / "exfor" / "README.md"):
            assert subentry in document.read_text(), (name, document)


def test_sparse_data_widen_the_band_and_wider_levels_hold_narrower_ones():
    tool = calibration_tool()
    # Points placed at the quantiles of a normal distribution of width 0.2, at one x.
    def rows(n):
        quantiles = (np.arange(n) + 0.5) / n
        from statistics import NormalDist
        r = np.array([NormalDist(0.0, 0.2).inv_cdf(q) for q in quantiles])
        return tool.node_rows("g", np.zeros(n), r)
    sparse, dense = rows(tool.MIN_POINTS), rows(20 * tool.MIN_POINTS)
    assert rows(tool.MIN_POINTS - 1) == []  # too few points: no node at all
    node = next(k for k, row in enumerate(sparse) if row["x"] == "0")
    for level in _band.LEVELS:
        lo, hi, _ = _band.level_columns(level)
        sparse_width = float(sparse[node][hi]) - float(sparse[node][lo])
        dense_width = float(dense[node][hi]) - float(dense[node][lo])
        assert sparse_width > dense_width > 0
    for row in sparse + dense:
        edges = [(float(row[lo]), float(row[hi]))
                 for lo, hi, _ in map(_band.level_columns, _band.LEVELS)]
        assert all(a[0] >= b[0] and a[1] <= b[1] for a, b in zip(edges, edges[1:]))


@pytest.mark.parametrize("n, tail", [(80, 0.025), (80, 0.16), (300, 0.25), (1000, 0.05)])
def test_the_order_statistic_is_the_outermost_one_beyond_the_quantile_often_enough(n, tail):
    from math import comb
    tool = calibration_tool()
    k = tool.order_index(n, tail)

    def below_or_more(count):  # P(at least `count` of n below the tail quantile)
        return sum(comb(n, j) * tail ** j * (1 - tail) ** (n - j) for j in range(count, n + 1))
    assert below_or_more(k + 1) >= tool.CONFIDENCE > below_or_more(k + 2)


def test_the_band_surrounds_sigma_and_leaves_the_result_as_it_was():
    result = capture.compute("16O+208Pb")
    sigma = result.sigma.copy()
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        low68, high68 = result.band()
        low95, high95 = result.band(0.95)
    assert np.array_equal(result.sigma, sigma)
    assert low68.shape == high68.shape == sigma.shape
    assert np.all(low95 <= low68) and np.all(low68 <= sigma)
    assert np.all(sigma <= high68) and np.all(high68 <= high95)
    # The grid starts further below the barrier than the light systems were measured.
    assert [w.message.code for w in caught] == ["band-outside-calibration"] * 2
    # At the barrier the band is the calibration's node, applied as sigma 10^-r.
    calibration = _band.shipped_calibration()
    at = np.argmin(np.abs(result.energies - result.barrier.Bm))
    x = (result.energies[at] - result.barrier.Bm) / result.barrier.W1
    lo, hi, outside = calibration.quantiles("medium", np.array([x]), 0.68)
    assert not outside[0]
    assert low68[at] == sigma[at] * np.power(10.0, -hi[0])
    assert high68[at] == sigma[at] * np.power(10.0, -lo[0])


def test_superheavy_bands_are_flagged_and_levels_are_checked():
    result = capture.compute("48Ca+249Bk")
    with pytest.warns(capture.CaptureWarning) as caught:
        result.band(0.9)
    assert "band-few-calibration-points" in [w.message.code for w in caught]
    for level in (0.7, 68, True, "0.68"):
        with pytest.raises(ValueError, match="calibrated levels"):
            result.band(level)


def test_band_inputs_reads_a_table_file_as_nuclide_table_reads_it(tmp_path):
    result = capture.compute("16O+208Pb")
    shipped = pathlib.Path(capture.__file__).with_name("WS4_Beta4.txt")
    copy = tmp_path / "table.txt"
    copy.write_bytes(shipped.read_bytes().replace(b"\n", b"\r\n"))
    short = tmp_path / "short.txt"
    short.write_text("16 8 -4.737 0 0\n")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", capture.CaptureWarning)
        for given, default in zip(result.band(inputs=copy), result.band(inputs=True)):
            np.testing.assert_array_equal(given, default)
        # A table that cannot be read fails as NuclideTable fails on it; an endless one
        # ends too, not in a MemoryError.
        for path in (short, "/dev/zero"):
            with pytest.raises(capture.CaptureError) as by_band:
                result.band(inputs=path)
            with pytest.raises(capture.CaptureError) as by_table:
                capture.NuclideTable(path)
            assert str(by_band.value) == str(by_table.value)


@contextlib.contextmanager
def within(seconds):
    """Raises TimeoutError in the block once `seconds` have passed."""
    def stop(*_):
        raise TimeoutError(f"still running after {seconds} s")
    previous = signal.signal(signal.SIGALRM, stop)
    signal.setitimer(signal.ITIMER_REAL, seconds)
    try:
        yield
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous)


# The package's files of the inputs' errors, damaged: the file, what stands under its
# name (made from the shipped text; None: a named pipe), the error and what it says.
DAMAGED_PACKAGE_FILES = [
    ("input_errors.csv", lambda text: text.replace("0.6060", "nan"), ValueError,
     "holds error = 'nan' on line 2, not a finite number at least 0"),
    ("mass_errors.csv", lambda text: text.replace("\n208,82,", "\n208,82,-"), ValueError,
     "holds error = '-0.001148' on line 2843"),
    ("mass_errors.csv", lambda text: text[:text.index("\n208,82,") + 5], ValueError,
     "ends inside a row, without its line end"),
    ("mass_errors.csv", lambda text: text.replace("\n208,82,", "\n208,82,0.1,"), ValueError,
     "has 5 fields on line 2843, not 4"),
    ("mass_errors.csv", lambda text: text.replace("\n224,90,", "\n208,82,"), ValueError,
     "holds A = 208, Z = 82 on line 3042 out of order or again"),
    ("mass_errors.csv", lambda text: text.splitlines(True)[0], ValueError, "has no rows"),
    ("input_errors.csv", lambda text: "".join(text.splitlines(True)[:2]), ValueError,
     "has no row of liquid-drop mass, deformation"),
    ("input_errors.csv", lambda text: text.replace("input,", "name,"), ValueError,
     "has the columns 'name,error,source', not input,error,source"),
    ("mass_errors.csv", None, OSError, "is not a regular file"),
    ("input_errors.csv", lambda text: "x" * (capture._package_file.MAX_BYTES + 1), OSError,
     "is longer than"),
]


@pytest.mark.parametrize("name, damage, error, message", DAMAGED_PACKAGE_FILES)
def test_damaged_package_files_are_refused_naming_themselves(name, damage, error, message,
                                                             tmp_path, monkeypatch):
    from capture import _inputs
    result = capture.compute("16O+208Pb")
    planted = tmp_path / name
    shipped = pathlib.Path(capture.__file__).with_name(name)
    if damage is None:
        os.mkfifo(planted)
    else:
        planted.write_text(damage(shipped.read_text()))
    monkeypatch.setattr(_inputs, "MASS_ERRORS" if name == "mass_errors.csv" else "INPUT_ERRORS",
                        planted)
    _inputs.stated_errors.cache_clear()
    try:
        with within(10), pytest.raises(error) as raised:
            result.band(inputs=True)
    finally:
        _inputs.stated_errors.cache_clear()
    assert str(raised.value).startswith(f"the package's file {planted} ")
    assert message in str(raised.value)
    assert str(raised.value).endswith(": rebuild the package (make python)")


def test_plot_shades_the_band():
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    result = capture.compute("16O+208Pb")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", capture.CaptureWarning)
        ax = result.plot(band=0.68)
    assert len(ax.collections) == 1
    assert "68 % band" in [text.get_text() for text in ax.get_legend().get_texts()]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", capture.CaptureWarning)
        ax = result.plot(x="Elab", band=0.68)
    shaded = ax.collections[0].get_paths()[0].vertices[:, 0]
    line = ax.get_lines()[0].get_xdata()
    assert (shaded.min(), shaded.max()) == (line.min(), line.max())  # on the same axis
    with pytest.raises(ValueError, match="sigma"):
        result.plot("potential", band=0.68)
    plt.close("all")


def test_input_errors_agree_with_sampling_the_inputs_and_widen_the_band():
    from capture import _capture, _inputs
    result = capture.compute("48Ca+249Bk")
    errors = result.input_errors()
    sources = {item.name: item.source for item in errors.inputs}
    # The compound nucleus 297Ts has no evaluated mass: the model's rms stands for it.
    assert sources["mass excess of the compound nucleus 297-117"].startswith("model mass")
    assert sources["mass excess of the target 249Bk"] == "AME2020"
    masses = [item.error for item in errors.inputs if item.kind == "mass"]
    # Q = D1 + D2 - D_CN is linear in the masses, and E* follows Q.
    assert errors.quantities["Qvalue"] == pytest.approx(np.sqrt(np.sum(np.square(masses))))
    assert errors.quantities["Estar"] == pytest.approx(errors.quantities["Qvalue"])
    # The masses drawn at random, 100 times: the spread the sensitivities give.
    table = capture.NuclideTable.default()
    found = [f for f in _inputs.reaction_inputs(result.reaction, table) if f[0].kind == "mass"]
    rng = np.random.default_rng(34)
    at = np.argmin(np.abs(result.energies - result.barrier.Bm))
    W1, log_sigma = [], []
    for _ in range(100):
        drawn = table
        for item, key, field in found:
            drawn = drawn.with_record(*key, **{field: item.value + rng.normal(0.0, item.error)})
        moved = _capture.compute(48.0, 20.0, 249.0, 97.0, drawn, 1)
        W1.append(moved.barrier.W1)
        log_sigma.append(_inputs.log10_sigma(moved.energies, moved.sigma,
                                             result.energies[at:at + 1])[0])
    quantities, spread = errors.by_kind["mass"]
    assert np.std(W1) == pytest.approx(quantities["W1"], rel=0.2)
    assert np.std(log_sigma) == pytest.approx(spread[at], rel=0.2)
    # The masses' spread widens the band; the plain result is as it was.
    sigma = result.sigma.copy()
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", capture.CaptureWarning)
        low, high = result.band(0.68)
        wide_low, wide_high = result.band(0.68, inputs=True)
    assert np.array_equal(result.sigma, sigma)
    inside = ~np.isnan(spread) & (spread > 0)
    assert np.all(wide_low[inside] < low[inside]) and np.all(wide_high[inside] > high[inside])


def test_a_liquid_drop_records_mass_is_an_input_moved_in_a_table_of_its_own():
    table = capture.NuclideTable.default()
    record = table.record(165, 47)
    kept = (record.mass_excess, record.beta2, record.beta4, record.liquid_drop)
    assert record.liquid_drop  # the first extension, among the records of the grid
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", capture.CaptureWarning)
        result = capture.compute("48Ca+165Ag")
        moved = capture.compute("48Ca+165Ag", table=table.with_record(
            165, 47, mass_excess=record.mass_excess + 1.0))
        errors = result.input_errors()
        again = capture.compute("48Ca+165Ag")
    # Q = D1 + D2 - D_CN, and W1 follows the masses.
    assert moved.barrier.Qvalue == pytest.approx(result.barrier.Qvalue + 1.0, abs=1e-9)
    assert moved.barrier.W1 != result.barrier.W1
    # The shared default table is as it was, and so is what it computes.
    record = table.record(165, 47)
    assert (record.mass_excess, record.beta2, record.beta4, record.liquid_drop) == kept
    assert again.barrier.as_dict() == result.barrier.as_dict()
    assert np.array_equal(again.sigma, result.sigma)
    mass = next(item for item in errors.inputs if item.name == "mass excess of the target 165Ag")
    assert mass.source.startswith("liquid-drop mass") and mass.error > 5
    assert errors.quantities["Qvalue"] >= mass.error
    assert errors.quantities["W1"] > 0


def test_sigma_at_and_compute_many_give_the_band_of_their_energies_beside_the_same_sigma():
    result = capture.compute("16O+208Pb")
    k = 50  # an energy of the grid: the band there is band()'s
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        low, high = result.band(0.95)
        assert result.sigma_at(result.energies[k], band=0.95) == \
            (result.sigma[k], low[k], high[k])
        Estar = result.in_frame("Estar", result.energies[[k, k + 10]])
        sigma, low_at, high_at = result.sigma_at(Estar, frame="Estar", band=0.95)
    assert np.array_equal(sigma, result.sigma_at(Estar, frame="Estar"))
    np.testing.assert_allclose(low_at, low[[k, k + 10]], rtol=1e-12)
    np.testing.assert_allclose(high_at, high[[k, k + 10]], rtol=1e-12)
    plain = capture.compute_many(["16O+208Pb", "48Ca+249Bk"], at="E*=35,40").rows()
    banded = capture.compute_many(["16O+208Pb", "48Ca+249Bk"], at="E*=35,40", band=0.68,
                                  keep_results=False).rows()
    for before, after in zip(plain, banded):
        assert [name for name in after if name.startswith("sigma")] == \
            ["sigma_mb@E*=35", "sigma_mb@E*=35_low", "sigma_mb@E*=35_high",
             "sigma_mb@E*=40", "sigma_mb@E*=40_low", "sigma_mb@E*=40_high"]
        for name in ("sigma_mb@E*=35", "sigma_mb@E*=40"):
            assert after[name] == before[name]
            assert after[name + "_low"] < after[name] < after[name + "_high"]
    assert banded[1]["warnings"] == "band-few-calibration-points"
    with pytest.raises(ValueError):
        capture.compute_many(["16O+208Pb"], band=0.68)
    with pytest.raises(ValueError):
        capture.compute_many(["16O+208Pb"], at="E*=35", band=0.7)


def test_compute_many_takes_which_arguments_go_together_from_the_library():
    """A scan's arguments that need another are the library's rule, which batch mode's
    options of the same names follow too: each names arguments of compute_many, and
    compute_many refuses one without the other in the library's words."""
    parameters = inspect.signature(capture.compute_many).parameters
    assert _capture.scan_option_needs
    for need in _capture.scan_option_needs:
        assert need.option in parameters and need.needed in parameters, need.option
    with pytest.raises(ValueError) as refused:
        capture.compute_many(["16O+208Pb"], band=0.68)
    assert str(refused.value) == "band = ... gives the band of the `at` columns: give `at` too"
    assert _capture.unmet_scan_need(["at", "band"]) is None


def test_the_console_and_batch_modes_band_is_pythons(tmp_path):
    """--band at the console and in a batch gives the band Python gives, from the one
    calibration and computation of the library."""
    pandas = pytest.importorskip("pandas")
    table = tmp_path / "WS4_Beta4.txt"
    table.write_text(reference_table_text(), newline="")
    program = os.environ["CAPTURE_PROGRAM"]
    run = subprocess.run([program, "--reaction", "48Ca+248Cm", "--band", "0.9"], cwd=tmp_path,
                         capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    result = capture.compute("48Ca+248Cm", table=table)
    with pytest.warns(capture.CaptureWarning) as caught:
        low, high = result.band(0.9)
    assert run.stderr.splitlines() == [f"capture: warning: {w.message}" for w in caught]
    rows = np.loadtxt(tmp_path / "sigma_band.DAT", skiprows=2)
    assert rows.shape == (len(result.energies), 4)
    for column, values in enumerate((result.energies, result.sigma, low, high)):
        np.testing.assert_allclose(rows[:, column], values, rtol=5e-4)

    (tmp_path / "list").write_text("16O 208Pb\n48Ca 249Bk\n80Se 208Pb\n")
    run = subprocess.run([program, "--batch", "list", "--summary-only", "--at", "E*=30",
                          "--band", "0.68", "--out", "scan"], cwd=tmp_path,
                         capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        frame = capture.compute_many(["16O 208Pb", "48Ca 249Bk", "80Se 208Pb"],
                                     capture.NuclideTable(table), at="E*=30", band=0.68,
                                     keep_results=False).to_dataframe()
    summary = pandas.read_csv(tmp_path / "scan" / "summary.csv")
    pandas.testing.assert_frame_equal(summary.drop(columns="line"), frame)
