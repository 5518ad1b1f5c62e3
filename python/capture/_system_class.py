"""Classes of system: the one definition the validation, the calibration of the band and
Result.band share."""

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
