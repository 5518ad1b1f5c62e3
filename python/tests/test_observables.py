"""Derived observables against values worked out by hand, and the plots."""

import matplotlib
import numpy as np
import pytest

import capture

matplotlib.use("Agg")

C_SIGMA = 1222936.917369049  # mb MeV: 10 pi (hbar c)^2 in single-precision constants
MU = 1000.0


def tiny_result(energies, sigma, transmission, l_max):
    barrier = dict(B0=10.0, RB0=11.0, Vpocket=2.0, Bcap=8.0, RB=11.0, Bm=10.0, hw=4.0,
                   hw0=4.0, W1=1.0, Qvalue=-20.0, Estar=-10.0, mu=MU)
    T = np.zeros((len(energies), 151))
    T[:, :transmission.shape[1]] = transmission
    return capture.Result(reaction=("16O", "208Pb"), end="complete", barrier=barrier,
                          potential=([10.0, 11.0], [12.0, 10.0]),
                          barrier_distribution=([9.0, 10.0], [0.1, 0.2]),
                          energies=energies, sigma=sigma, transmission=T, l_max=l_max)


@pytest.fixture
def three_energies():
    # T(E, L) for L = 0, 1, 2; weights (2L+1) T: (1, 1.5, 0), (1, 3, 1), (0, 0, 0).
    T = np.array([[1.0, 0.5, 0.0], [1.0, 1.0, 0.2], [0.0, 0.0, 0.0]])
    return tiny_result([10.0, 10.5, 11.0], [1.0, 2.0, 3.0], T, [10, 10, 10])


def test_mean_l_and_mean_l2(three_energies):
    # <L> = (1.5) / 2.5 and (3 + 2) / 5; <L^2> = (1.5) / 2.5 and (3 + 4) / 5; 0/0 is NaN.
    assert three_energies.mean_l() == pytest.approx([0.6, 1.0, np.nan], nan_ok=True)
    assert three_energies.mean_l2() == pytest.approx([0.6, 1.4, np.nan], nan_ok=True)


def test_spin_distribution_uses_the_cross_sections_factor(three_energies):
    factor = [(C_SIGMA / (MU + MU)) / E for E in (10.0, 10.5, 11.0)]
    sigma_L = three_energies.spin_distribution()
    assert sigma_L.shape == (3, 151)
    np.testing.assert_allclose(
        sigma_L[:, :3],
        [[factor[0], 1.5 * factor[0], 0], [factor[1], 3 * factor[1], factor[1]], [0, 0, 0]],
        rtol=1e-15)
    assert not sigma_L[:, 3:].any()


def test_barrier_distribution_from_sigma():
    energies = 10.0 + 0.5 * np.arange(7)  # 10 .. 13 MeV
    # E sigma = E^3: the three-point difference gives 6 E exactly, whatever the step.
    result = tiny_result(energies, energies**2, np.zeros((7, 1)), [10] * 7)
    for step, centres in ((0.5, energies[1:-1]), (1.0, energies[2:-2]), (1.5, [11.5]),
                          (2.0, [])):
        E, value = result.barrier_distribution_from_sigma(step)
        assert np.array_equal(E, centres), step
        assert value == pytest.approx(6 * np.asarray(centres), rel=1e-12), step
    for step in (0, -0.5, 0.3, 0.75, float("nan")):
        with pytest.raises(ValueError, match="multiple"):
            result.barrier_distribution_from_sigma(step)


def test_observables_of_a_computed_result(reference_table):
    result = capture.compute("48Ca", "248Cm", reference_table)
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
def test_plot_draws_the_arrays(kind, x, y, three_energies):
    import matplotlib.pyplot as plt
    ax = three_energies.plot(kind)
    line, = ax.get_lines()
    values = {name: eval("r." + name, {"r": three_energies}) for name in (x, y)}
    assert np.array_equal(line.get_xdata(), values[x])
    assert np.array_equal(line.get_ydata(), values[y], equal_nan=True)
    assert line.get_label() == "16O+208Pb"
    assert ax.get_yscale() == ("log" if kind == "sigma" else "linear")
    # A second result on the same Axes adds its line.
    assert three_energies.plot(kind, ax=ax) is ax and len(ax.get_lines()) == 2
    plt.close("all")
    with pytest.raises(ValueError, match="kind"):
        three_energies.plot("cross section")
