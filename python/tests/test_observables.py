"""Derived observables against values worked out by hand, and the plots."""

import matplotlib
import numpy as np
import pytest

import capture
from capture import _observables

matplotlib.use("Agg")

C_SIGMA = 1222936.917369049  # mb MeV: 10 pi (hbar c)^2 in single-precision constants
MU = 1000.0

# T(E, L) for L = 0, 1, 2; weights (2L+1) T: (1, 1.5, 0), (1, 3, 1), (0, 0, 0).
THREE_ENERGIES = np.array([[1.0, 0.5, 0.0], [1.0, 1.0, 0.2], [0.0, 0.0, 0.0]])


def test_mean_l_and_mean_l2():
    # <L> = (1.5) / 2.5 and (3 + 2) / 5; <L^2> = (1.5) / 2.5 and (3 + 4) / 5; 0/0 is NaN.
    assert _observables.mean_l(THREE_ENERGIES) == pytest.approx([0.6, 1.0, np.nan], nan_ok=True)
    assert _observables.mean_l2(THREE_ENERGIES) == pytest.approx([0.6, 1.4, np.nan], nan_ok=True)


def test_spin_distribution_uses_the_cross_sections_factor():
    energies = np.array([10.0, 10.5, 11.0])
    factor = [(C_SIGMA / (MU + MU)) / E for E in energies]
    sigma_L = _observables.spin_distribution(energies, THREE_ENERGIES, MU)
    np.testing.assert_allclose(
        sigma_L,
        [[factor[0], 1.5 * factor[0], 0], [factor[1], 3 * factor[1], factor[1]], [0, 0, 0]],
        rtol=1e-15)


def test_barrier_distribution_from_sigma():
    energies = 10.0 + 0.5 * np.arange(7)  # 10 .. 13 MeV
    # E sigma = E^3: the three-point difference gives 6 E exactly, whatever the step.
    for step, centres in ((0.5, energies[1:-1]), (1.0, energies[2:-2]), (1.5, [11.5]),
                          (2.0, [])):
        E, value = _observables.barrier_distribution_from_sigma(energies, energies**2, step)
        assert np.array_equal(E, centres), step
        assert value == pytest.approx(6 * np.asarray(centres), rel=1e-12), step
    for step in (0, -0.5, 0.3, 0.75, float("nan")):
        with pytest.raises(ValueError, match="multiple"):
            _observables.barrier_distribution_from_sigma(energies, energies**2, step)


@pytest.fixture(scope="module")
def ca48_cm248(reference_table):
    return capture.compute("48Ca+248Cm", table=reference_table)


def test_observables_of_a_computed_result(ca48_cm248):
    result = ca48_cm248
    assert result.spin_distribution().sum(axis=1) == pytest.approx(result.sigma, rel=1e-12)
    mean_l, mean_l2 = result.mean_l(), result.mean_l2()
    assert np.all((mean_l > 0) & (mean_l < result.l_max))
    assert np.all(mean_l2 >= mean_l**2)  # a variance is not negative
    E, value = result.barrier_distribution_from_sigma(1.0)
    # The distribution from sigma peaks near the mean barrier, as the model's does.
    assert E[np.argmax(value)] == pytest.approx(result.barrier.Bm, abs=3 * result.barrier.W1)


@pytest.mark.parametrize("kind, x, y", [
    ("sigma", "energies", "sigma"), ("potential", "potential.r", "potential.V"),
    ("distribution", "barrier_distribution.B", "barrier_distribution.D"),
    ("mean_l", "energies", "mean_l()"),
])
def test_plot_draws_the_arrays(kind, x, y, ca48_cm248):
    import matplotlib.pyplot as plt
    ax = ca48_cm248.plot(kind)
    line, = ax.get_lines()
    values = {name: eval("r." + name, {"r": ca48_cm248}) for name in (x, y)}
    assert np.array_equal(line.get_xdata(), values[x])
    assert np.array_equal(line.get_ydata(), values[y], equal_nan=True)
    assert line.get_label() == "48Ca+248Cm"
    assert ax.get_yscale() == ("log" if kind == "sigma" else "linear")
    # A second result on the same Axes adds its line.
    assert ca48_cm248.plot(kind, ax=ax) is ax and len(ax.get_lines()) == 2
    plt.close("all")
    with pytest.raises(ValueError, match="kind"):
        ca48_cm248.plot("cross section")


@pytest.mark.filterwarnings("error")  # no warning of an empty legend
def test_a_shallow_pocket_plot_says_why_it_has_no_curve(reference_table):
    import matplotlib.pyplot as plt
    result = capture.compute("80Se", "208Pb", table=reference_table)
    assert len(result.plot("potential").get_lines()) == 1
    for kind in ("sigma", "distribution", "mean_l"):
        ax = result.plot(kind)
        assert not ax.get_lines()
        text, = ax.texts
        assert text.get_text().startswith(f"80Se+208Pb: no {kind} curve: the capture pocket "
                                          f"is too shallow (Bcap = 0.549 MeV")
    plt.close("all")
