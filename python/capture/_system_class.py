"""Classes of system, and which measured sets only bound capture from below: the one
definition the validation, the EXFOR index, the calibration of the band and Result.band
share. The classes are the library's (the band is computed there)."""

from . import _capture

#: (name, rule in words), in the order the first that holds names the class.
CLASSES = _capture.system_classes


def system_class(reaction):
    """The class of a Reaction's system."""
    return _capture.system_class(reaction.projectile.Z, reaction.target.Z)


# Projectiles that break up easily: their complete fusion is less than capture.
WEAKLY_BOUND = {(6, 3), (7, 3), (9, 4), (10, 5), (11, 5)}
# Below this compound-nucleus charge, evaporation residues are a large part of capture.
FISSION_ONLY_BELOW_Z = 90


def lower_bound(reaction, fission_only):
    """Why a set of `reaction` bounds capture from below, or "": `fission_only` when it
    measures fission alone."""
    projectile, target = reaction.projectile, reaction.target
    if (round(projectile.A), round(projectile.Z)) in WEAKLY_BOUND:
        return "weakly bound projectile"
    if fission_only and projectile.Z + target.Z < FISSION_ONLY_BELOW_Z:
        return f"fission only, Z_CN < {FISSION_ONLY_BELOW_Z}"
    return ""
