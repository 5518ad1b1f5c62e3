"""A computed Result against the reference runs: its files byte for byte, its arrays to
the digits the files print."""

import gzip

import numpy as np
import pytest

import capture
from conftest import REFERENCE, REFERENCE_RUNS, reference_reaction

FILES = ("Potential.DAT", "Bdis.dat", "T.dat", "sigma_cap.DAT")


def reference_file(run, name):
    if name == "T.dat":
        return gzip.decompress((REFERENCE / run / "T.dat.gz").read_bytes())
    return (REFERENCE / run / name).read_bytes()


def numeric_records(run, name):
    """The records of a file that hold numbers only, as rows of floats."""
    rows = []
    for line in reference_file(run, name).decode().splitlines():
        try:
            rows.append([float(field) for field in line.split()])
        except ValueError:
            continue
    return [row for row in rows if row]


@pytest.fixture(scope="module", params=REFERENCE_RUNS)
def run_and_result(request, reference_table):
    return request.param, capture.compute(*reference_reaction(request.param),
                                          table=reference_table)


def test_write_reproduces_the_reference_files(run_and_result, tmp_path):
    run, result = run_and_result
    out = tmp_path / "run"  # made by write
    result.write(out)
    for name in FILES:
        assert (out / name).read_bytes() == reference_file(run, name), f"{run}/{name}"


def test_the_arrays_hold_what_the_files_print(run_and_result):
    run, result = run_and_result
    r, V = np.array(numeric_records(run, "Potential.DAT")).reshape(-1, 2).T
    np.testing.assert_allclose(result.potential.r, r, rtol=0, atol=0.0051)
    np.testing.assert_allclose(result.potential.V, V, rtol=0, atol=0.00051)
    # Four significant digits in the E format; B with four decimals.
    distribution = np.array(numeric_records(run, "Bdis.dat")).reshape(-1, 2)
    np.testing.assert_allclose(result.barrier_distribution.B, distribution[:, 0], atol=5.1e-5)
    np.testing.assert_allclose(result.barrier_distribution.D, distribution[:, 1], rtol=5.1e-4)
    # sigma_cap.DAT: one record per energy, then the summary's five numbers.
    energies = np.array([row for row in numeric_records(run, "sigma_cap.DAT")
                         if len(row) == 2]).reshape(-1, 2)
    np.testing.assert_allclose(result.energies, energies[:, 0], atol=0.0051)
    np.testing.assert_allclose(result.sigma, energies[:, 1], rtol=5.1e-4)
    # T.dat: the records of an energy run from L = 0 to its l_max.
    T = np.zeros_like(result.transmission)
    counts = np.zeros(len(result.energies), dtype=int)
    for E, L, value in numeric_records(run, "T.dat"):
        k = int(round((E - result.energies[0]) / 0.5))
        T[k, int(L)] = value
        counts[k] += 1
    assert np.array_equal(counts, result.l_max + 1)
    np.testing.assert_allclose(result.transmission, T, rtol=5.1e-4)
