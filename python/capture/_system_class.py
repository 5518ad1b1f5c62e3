"""Classes of system, and which measured sets only bound capture from below: the one
definition the validation, the EXFOR index, the calibration of the band and Result.band
share."""

# By the product of the charges and the compound nucleus's charge; the first that holds
# names the class.
CLASSES = [("superheavy-forming", "Z_CN >= 104", lambda z1, z2: z1 + z2 >= 104),
           ("heavy", "Z1 Z2 >= 1600", lambda z1, z2: z1 * z2 >= 1600),
           ("medium", "500 <= Z1 Z2 < 1600", lambda z1, z2: z1 * z2 >= 500),
           ("light", "Z1 Z2 < 500", lambda z1, z2: True)]


def system_class(reaction):
    """The class of a Reaction's system."""
    z1, z2 = round(reaction.projectile.Z), round(reaction.target.Z)
    return next(name for name, _, holds in CLASSES if holds(z1, z2))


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
