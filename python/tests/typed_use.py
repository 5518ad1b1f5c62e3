"""Calls a user makes, for a type checker: what the package adds to the extension
module's Result in Python (_result.py) is declared in the stub, with its types."""

import capture


def use() -> None:
    result: capture.Result = capture.compute("16O+208Pb")
    ax = result.plot("sigma")
    ax.set_title(str(result.reaction))
    energies, d2 = result.barrier_distribution_from_sigma(1.0)
    mean_l = result.mean_l() + result.mean_l2() + result.spin_distribution().sum(axis=1)
    B0: float = result.barrier.B0
    Bm: float | None = result.barrier.Bm
    comparison = result.compare(capture.measurements()[0])
    codes = [warning.code for warning in result.warnings]
    r, V = result.potential
    B, D = result.barrier_distribution
    print(energies, d2, mean_l, B0, Bm, comparison.r, codes, r, V, B, D,
          result.write("run"), result.end, capture.compute_many(["16 8 208 82"]).to_dataframe())
