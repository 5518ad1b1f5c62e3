"""NuclideTable.default(): the table the package ships, loaded once."""

import functools
import pathlib

from ._capture import NuclideTable

#: The default table, written at build time by the project's make_nuclide_table.
PATH = pathlib.Path(__file__).with_name("WS4_Beta4.txt")


@functools.lru_cache(maxsize=None)
def default_table():
    """The default nuclide table the package ships (what make_nuclide_table writes),
    loaded on the first call and shared afterwards."""
    if not PATH.is_file():
        raise FileNotFoundError(f"the package's default table {PATH} is missing; "
                                f"rebuild the package (make python)")
    return NuclideTable(PATH)
