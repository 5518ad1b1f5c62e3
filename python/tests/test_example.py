"""The example script draws its picture."""

import pathlib
import subprocess
import sys

import matplotlib.image

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "sigma_and_mean_l_on_208pb.py"


def test_example_writes_its_png(tmp_path):
    out = tmp_path / "pb208.png"
    run = subprocess.run([sys.executable, str(EXAMPLE), str(out)], capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    assert out.read_bytes().startswith(b"\x89PNG\r\n\x1a\n")
    height, width, _ = matplotlib.image.imread(out).shape
    assert (width, height) == (1320, 540)  # 11 x 4.5 inches at 120 dpi
