"""Capture of 16O, 48Ca and 64Ni on 208Pb: sigma(E) and <L>(E) side by side in one PNG.

usage: python3 examples/sigma_and_mean_l_on_208pb.py [OUT.png] [--table FILE]

Uses the package's default nuclide table unless --table names another. Run it with
the Python the package is built for, e.g. from the project root after `make python`:
    PYTHONPATH=build/python /usr/bin/python3 examples/sigma_and_mean_l_on_208pb.py
"""

import argparse

import matplotlib

matplotlib.use("Agg")  # a file, no window
import matplotlib.pyplot as plt  # noqa: E402

import capture  # noqa: E402

PROJECTILES = ("16O", "48Ca", "64Ni")
TARGET = "208Pb"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output", nargs="?", default="sigma_and_mean_l_on_208pb.png")
    parser.add_argument("--table", help="nuclide table file (default: the package's)")
    args = parser.parse_args(argv)

    table = capture.NuclideTable(args.table) if args.table else capture.NuclideTable.default()
    figure, (sigma_axes, mean_l_axes) = plt.subplots(1, 2, figsize=(11, 4.5),
                                                     constrained_layout=True)
    for projectile in PROJECTILES:
        result = capture.compute(projectile, TARGET, table=table)
        result.plot("sigma", ax=sigma_axes)
        result.plot("mean_l", ax=mean_l_axes)
    sigma_axes.set_title(f"Capture cross section on {TARGET}")
    mean_l_axes.set_title("Mean angular momentum of capture")
    figure.savefig(args.output, dpi=120)
    print(f"wrote {args.output}")


if __name__ == "__main__":
    main()
