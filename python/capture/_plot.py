"""Result.plot: a result's curves drawn with matplotlib, imported only here."""

import numpy as np

from . import _capture
from ._ends import COMPLETE
from ._excerpt import excerpt
from ._measurement import Measurement

KINDS = {
    # kind: (x, y, x label, y label, logarithmic y); an x of None is the energy axis
    "sigma": (None, lambda r: r.sigma, None, r"$\sigma_\mathrm{cap}$ (mb)", True),
    "potential": (lambda r: r.potential.r, lambda r: r.potential.V,
                  r"$r$ (fm)", r"$V(r)$ (MeV)", False),
    "distribution": (lambda r: r.barrier_distribution.B, lambda r: r.barrier_distribution.D,
                     r"$B$ (MeV)", r"$D(B)$ (1/MeV)", False),
    "mean_l": (None, lambda r: r.mean_l(), None, r"$\langle L \rangle$ ($\hbar$)", False),
}

# The label of the energy axis in each frame, by the frame's name, from the library's list.
ENERGY_AXES = {name: label for name, _, label, _ in _capture.energy_frames}


def why_no_curve(result, kind):
    """Why `result` has no curve of `kind`, or None when it has one."""
    if kind == "potential" or result.end == COMPLETE:
        return None
    return (f"{result.reaction}: no {kind} curve: the capture pocket is too shallow "
            f"(Bcap = {result.barrier.Bcap:.3f} MeV, less than 1 MeV), so no energy was "
            f"computed")


def plot(result, kind, ax, measured=None, energy="Ecm", band=None):
    if not isinstance(kind, str) or kind not in KINDS:
        raise ValueError(f"kind = {excerpt(kind)} is not one of {', '.join(map(repr, KINDS))}")
    if measured is not None and not isinstance(measured, Measurement):
        raise TypeError(f"measured = {excerpt(measured)} is not a capture.Measurement or None")
    for name, value in (("measured points", measured), ("a band", band)):
        if value is not None and kind != "sigma":
            raise ValueError(f"{name} go on the \"sigma\" plot, not on {excerpt(kind)}")
    if not isinstance(energy, str) or energy not in ENERGY_AXES:
        raise ValueError(f"x = {excerpt(energy)} is not one of {', '.join(map(repr, ENERGY_AXES))}")
    shading = result.band(band) if band is not None and not why_no_curve(result, kind) \
        else None
    x, y, x_label, y_label, logarithmic = KINDS[kind]
    if x is None:
        def x(r):
            return r.in_frame(energy, r.energies)
        x_label = ENERGY_AXES[energy]
    if ax is None:
        import matplotlib.pyplot as plt
        _, ax = plt.subplots()
    else:
        import matplotlib.axes
        if not isinstance(ax, matplotlib.axes.Axes):
            raise TypeError(f"ax = {ax!r} is not a matplotlib Axes or None")
    reason = why_no_curve(result, kind)
    if reason:
        ax.text(0.5, 0.5, reason, transform=ax.transAxes, ha="center", va="center", wrap=True)
    else:
        line, = ax.plot(x(result), y(result), label=str(result.reaction))
        if shading is not None:
            ax.fill_between(x(result), *shading, color=line.get_color(), alpha=0.25,
                            linewidth=0, label=f"{round(100 * band)} % band")
        if logarithmic:
            ax.set_yscale("log")
    if measured is not None:
        plot_measured(measured, ax, result.in_frame(energy, measured.E))
        ax.set_yscale("log")
    ax.set_xlabel(x_label)
    ax.set_ylabel(y_label)
    if ax.get_lines():
        ax.legend()
    return ax


def plot_measured(measurement, ax, E):
    """The measured points at the energies E with their error bars; a bar that would reach
    zero or below stops short of it, for the logarithmic axis."""
    dsigma = np.nan_to_num(measurement.dsigma)
    lower = np.minimum(dsigma, 0.99 * measurement.sigma)
    ax.errorbar(E, measurement.sigma, yerr=(lower, dsigma), fmt="o", markersize=4,
                capsize=2, label=f"{measurement.name} measured")
