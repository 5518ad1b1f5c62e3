"""Energies of one's choice: an energies string, or values in a frame, as the library
reads them (docs/physics.md gives the frames)."""

from typing import Optional

import numpy as np

from . import _capture
from ._excerpt import excerpt

FRAMES = ("Ecm", "Elab", "Estar")


def energies_text(energies, frame: Optional[str]) -> Optional[str]:
    """The library's energy list of `energies`: None for None; a string as it is (its
    frame written in it, "E*=30:50:1"), `frame` then None; values (a number or a
    one-dimensional array, MeV, increasing) in `frame`, "Ecm" when None, written exactly.
    The library refuses what it cannot take with a ValueError saying why."""
    if energies is None:
        if frame is not None:
            raise ValueError(f"frame = {excerpt(frame)} needs energies")
        return None
    if isinstance(energies, str):
        if frame is not None:
            raise ValueError("an energies string names its frame itself, "
                             "as in \"E*=30:50:1\"; frame goes with values")
        return energies
    values = np.asarray(energies, dtype=float)
    if values.ndim > 1:
        raise ValueError(f"energies of shape {values.shape}: give a number or a "
                         f"one-dimensional array")
    frame = checked_frame("Ecm" if frame is None else frame)
    # repr gives the shortest text that reads back as the same double.
    return f"{frame}=" + ",".join(repr(float(v)) for v in np.atleast_1d(values))



def checked_frame(frame: str) -> str:
    """`frame` when it names a frame ("E*" too); ValueError otherwise."""
    if frame not in FRAMES and frame != "E*":
        raise ValueError(f"frame = {excerpt(frame)} is not one of {', '.join(map(repr, FRAMES))}")
    return frame
