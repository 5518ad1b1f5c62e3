"""Measured cross sections in Python: reading them, comparing a result with them, the
baseline, and the points on a plot."""

import os
import subprocess

import numpy as np
import pytest

import capture
from conftest import PROJECT

SHIPPED = PROJECT / "data" / "measured"


def test_a_shipped_file_reads_with_its_provenance():
    names = [m.name for m in capture.measurements()]
    assert names == sorted(path.stem for path in SHIPPED.glob("*.csv"))
    assert len(names) == 11
    digitised = capture.Measurement.read(SHIPPED / "16O_144Sm.csv")
    assert digitised.reaction == ((16, 8), (144, 62))
    assert digitised.observable == "fusion (ER), digitised curve"
    assert digitised.references[0].startswith("O1720002: (D.E.Di Gregorio")
    assert (digitised.E[0], digitised.sigma[0]) == (56.646, 0.267)
    assert np.isnan(digitised.dsigma).all()
    assert not digitised.E.flags.writeable


def test_a_malformed_file_names_line_and_column(tmp_path):
    path = tmp_path / "bad.csv"
    path.write_text("Ecm_MeV,sigma_mb,dsigma_mb\n70,1,0.1\n71,2,-0.2\n")
    # The reaction given stands for the missing "# reaction:" line; the point does not.
    with pytest.raises(capture.CaptureError) as failure:
        capture.Measurement.read(path, reaction="58Ni+64Ni")
    assert failure.value.number == 64
    assert str(failure.value).endswith(f"file {path}, line 3, column 3 (dsigma_mb): '-0.2' is negative")


def test_a_comment_in_latin_1_is_read_with_its_byte_escaped(tmp_path):
    """Files of old are often Latin-1: the byte that is not UTF-8 is kept as \\xNN in the
    provenance; the console program reads the same file."""
    path = tmp_path / "old.csv"
    path.write_bytes(b"# reaction: 16O_208Pb\n# reference: M\xfcller et al.\nEcm_MeV,sigma_mb\n80,100\n")
    measurement = capture.Measurement.read(path)
    assert measurement.references == ["M\\xfcller et al."]
    assert list(measurement.sigma) == [100]


def test_the_two_point_statistics_reach_python():
    E = np.arange(10.0, 20.01, 0.5)
    measurement = capture.Measurement(
        name="hand-made", reaction=("16O", "208Pb"), E=[12.25, 17.0, 30.0],
        sigma=[10 ** (1.225 - 0.2), 10 ** (1.7 + 0.1), 1.0], dsigma=[np.nan, 5.0, 1.0])
    c = capture.compare(measurement, E, 10 ** (0.1 * E), 15.0)
    assert c.use == ("used", "used", "outside_grid")
    assert (c.used, c.left_out, c.chi2_count) == (2, 1, 1)
    np.testing.assert_allclose(c.r[:2], [0.2, -0.1], atol=1e-12)
    assert np.isnan(c.r[2]) and np.isnan(c.sigma[2])
    assert c.below == pytest.approx((0.2, 0.2, 1)) and c.above == pytest.approx((-0.1, 0.1, 1))
    assert c.shift == pytest.approx(0.5, abs=1e-12)
    assert c.chi2 == pytest.approx(((10 ** 1.7 - 10 ** 1.8) / 5.0) ** 2)
    assert capture.compare(measurement, [], [], 15.0).shift is None


def test_result_compare_agrees_with_the_console_program(tmp_path):
    measurement = capture.Measurement.read(SHIPPED / "48Ca_238U.csv")
    c = capture.compute(measurement.reaction).compare(measurement)
    table = capture.__file__.replace("__init__.py", "WS4_Beta4.txt")
    line = subprocess.run([os.environ["CAPTURE_PROGRAM"], "--compare", str(SHIPPED / "48Ca_238U.csv"),
                           "--table", table], capture_output=True, text=True, check=True).stdout
    fields = dict(field.split("=") for field in line.split())
    assert fields.pop("reaction") == "48Ca_238U"
    # Every point is computed at its energy: none is left out.
    assert (c.used, c.left_out) == (9, 0)
    # The line's statistics are Python's, by name, in order, in the line's formats.
    assert list(fields) == list(c.statistics)
    for name, kind, line_format, _ in capture._capture.comparison_statistics:
        value = getattr(c, name)
        written = str(value) if kind == "count" else "nan" if value is None or np.isnan(value) \
            else line_format % value
        assert fields[name] == written, name
    assert tuple(c.below) == (c.below_mean, c.below_rms, c.below_count)


def test_the_baseline_of_40ca_on_40ca():
    barrier = capture.bass_barrier("40Ca+40Ca")
    assert (barrier.V, barrier.R, barrier.hw) == pytest.approx((54.79, 9.70, 3.51), abs=0.005)
    assert barrier.sigma([64.6])[0] == pytest.approx(448.6, abs=0.05)


def test_plot_draws_the_measured_points_with_their_error_bars():
    measurement = capture.Measurement.read(SHIPPED / "48Ca_208Pb.csv")
    result = capture.compute(measurement.reaction)
    ax = result.plot(measured=measurement)
    points = ax.containers[0]
    np.testing.assert_array_equal(points.lines[0].get_xdata(), measurement.E)
    np.testing.assert_array_equal(points.lines[0].get_ydata(), measurement.sigma)
    assert ax.get_yscale() == "log"
    with pytest.raises(ValueError):
        result.plot("potential", measured=measurement)


def test_points_beyond_the_default_grid_are_computed_at_their_energies():
    shipped = {m.name: m for m in capture.measurements()}
    for name, energies in (("16O_208Pb", [63.1429]), ("48Ca_238U", [240.0, 246.0])):
        measurement = shipped[name]
        result = capture.compute(measurement.reaction)
        c = result.compare(measurement)
        for E in energies:
            assert not result.energies[0] <= E <= result.energies[-1]
            k = list(measurement.E).index(E)
            assert c.use[k] == "used"
            assert c.sigma[k] == result.sigma_at(E)


def test_the_deformed_target_baseline_takes_the_tables_deformations():
    table = capture.NuclideTable.default()
    assert table.deformations(238, 92) == (0.236, 0.098)
    assert table.deformations(400, 92) is None
    deformed = capture.deformed_target("48Ca+238U")
    assert deformed.deformations == (0.236, 0.098)
    assert len(deformed.barriers) == 32
    heights = [b.V for b in deformed.barriers]
    assert heights[0] > capture.bass_barrier("48Ca+238U").V > heights[-1]
    E = np.array([180.0, 200.0])
    assert np.allclose(deformed.sigma(E), np.mean([b.sigma(E) for b in deformed.barriers], axis=0))
    # A spherical target (no deformation in the table) is the single barrier itself.
    spherical = capture.deformed_target("48Ca+208Pb")
    assert spherical.deformations == (0.0, 0.0)
    assert all(b == capture.bass_barrier("48Ca+208Pb") for b in spherical.barriers)
