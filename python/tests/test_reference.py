"""Result.write reproduces the reference runs' files byte for byte."""

import gzip

import pytest

import capture
from conftest import REFERENCE, REFERENCE_RUNS, reference_reaction

FILES = ("Potential.DAT", "Bdis.dat", "T.dat", "sigma_cap.DAT")


def reference_file(run, name):
    if name == "T.dat":
        return gzip.decompress((REFERENCE / run / "T.dat.gz").read_bytes())
    return (REFERENCE / run / name).read_bytes()


@pytest.mark.parametrize("run", REFERENCE_RUNS)
def test_write_reproduces_the_reference_files(run, reference_table, tmp_path):
    result = capture.compute(*reference_reaction(run), reference_table)
    out = tmp_path / "run"  # made by write
    result.write(out)
    for name in FILES:
        assert (out / name).read_bytes() == reference_file(run, name), f"{run}/{name}"
