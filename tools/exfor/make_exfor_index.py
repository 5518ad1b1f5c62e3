#!/usr/bin/env python3
"""make_exfor_index.py ENTRIES_DIR OUTPUT

Writes the index of the EXFOR entries shipped in data/exfor/entries/ (data/exfor/index.csv):
one row per usable subentry as the package's X4 reader reads it, in the order of the
entries' names and of the subentries in each. Columns: name, file, subentry, process,
Zp, Ap, Zt, At, points, Emin and Emax (c.m. MeV), lower_bound (why the data bound capture
from below, empty where they do not), reference, authors. Needs the package `capture` on
PYTHONPATH; a test holds the committed index to its output.
"""

import csv
import pathlib
import sys

import capture

COLUMNS = ["name", "file", "subentry", "process", "Zp", "Ap", "Zt", "At", "points",
           "Emin", "Emax", "lower_bound", "reference", "authors"]
# Projectiles that break up easily: their complete fusion is less than capture.
WEAKLY_BOUND = {(6, 3), (7, 3), (9, 4), (10, 5), (11, 5)}
# Below this compound-nucleus charge, evaporation residues are a large part of capture.
FISSION_ONLY_BELOW_Z = 90


def lower_bound(process, reaction):
    projectile, target = reaction.projectile, reaction.target
    if (round(projectile.A), round(projectile.Z)) in WEAKLY_BOUND:
        return "weakly bound projectile"
    if process == "F" and projectile.Z + target.Z < FISSION_ONLY_BELOW_Z:
        return f"fission only, Z_CN < {FISSION_ONLY_BELOW_Z}"
    return ""


def rows(entries):
    for path in sorted(pathlib.Path(entries).glob("*.x4")):
        for subentry in capture.exfor_subentries(path):
            m = subentry.measurement
            r = m.reaction
            yield {"name": m.name, "file": path.name, "subentry": subentry.subentry,
                   "process": subentry.process, "Zp": round(r.projectile.Z),
                   "Ap": round(r.projectile.A), "Zt": round(r.target.Z), "At": round(r.target.A),
                   "points": len(m), "Emin": f"{m.E.min():.3f}", "Emax": f"{m.E.max():.3f}",
                   "lower_bound": lower_bound(subentry.process, r),
                   "reference": subentry.reference, "authors": subentry.authors}


def main(arguments):
    if len(arguments) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(arguments[1], "w", newline="") as index:
        writer = csv.DictWriter(index, COLUMNS, lineterminator="\n")
        writer.writeheader()
        writer.writerows(rows(arguments[0]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
