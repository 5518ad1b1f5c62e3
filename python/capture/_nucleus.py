"""Nuclei and reactions as the package takes them: "48Ca", (48, 20) or Nucleus(48, 20)."""

import collections
import math
import numbers
from typing import Tuple, Union

from . import _capture
from ._excerpt import excerpt


def _exact(value):
    """A whole number as an int (16.0 becomes 16), any other real as a float: the same
    value, shown as it is meant."""
    return int(value) if float(value).is_integer() else float(value)


def _text(value, what):
    """`value` when it is a str; a TypeError saying it must name `what` otherwise."""
    if not isinstance(value, str):
        raise TypeError(f"{value!r} is not a str naming {what}")
    return value


class Nucleus(collections.namedtuple("Nucleus", "A Z")):
    """A nucleus: mass number A and proton number Z, Nucleus(48, 20) for 48Ca.

    A and Z are real numbers, used exactly as given (as the console program takes
    them), whole ones held as int; a ValueError says why a pair is not a nucleus: a
    value that is not finite, A below 1, Z below 0 or Z above A. str() gives the
    name, "48Ca".
    """

    __slots__ = ()

    def __new__(cls, A, Z):
        for name, value in (("A", A), ("Z", Z)):
            if isinstance(value, bool) or not isinstance(value, numbers.Real):
                raise TypeError(f"{name} = {excerpt(value)} is not a number")
            if not math.isfinite(value):
                raise ValueError(f"{name} = {excerpt(value)} is not finite")
        if A < 1:
            raise ValueError(f"A = {excerpt(A)}: a nucleus has a mass number of at least 1")
        if Z < 0:
            raise ValueError(f"Z = {excerpt(Z)}: a proton number is not negative")
        if Z > A:
            raise ValueError(f"Z = {excerpt(Z)} exceeds A = {excerpt(A)}")
        return super().__new__(cls, _exact(A), _exact(Z))

    @classmethod
    def parse(cls, text):
        """The nucleus named by `text`, such as "48Ca"; ValueError if it names none."""
        A, Z = _capture.parse_nucleus(_text(text, 'a nucleus such as "48Ca"'))
        return cls(A, Z)

    def __str__(self):
        return _capture.nucleus_name(self.A, self.Z)


#: What a nucleus may be given as: "48Ca", (48, 20) or Nucleus(48, 20).
NucleusLike = Union[str, Tuple[float, float], "Nucleus"]
#: What a reaction may be given as: "48Ca+248Cm" or "48 20 248 96" (as a batch line),
#: a Reaction or a (projectile, target) pair.
ReactionLike = Union[str, Tuple[NucleusLike, NucleusLike], "Reaction"]


def _as(kind, value, what):
    """A `kind` (Nucleus or Reaction) from its name, a pair of its fields or itself."""
    if isinstance(value, kind):
        return value
    if isinstance(value, str):
        return kind.parse(value)
    try:
        first, second = value
    except (TypeError, ValueError):
        raise TypeError(f"{excerpt(value)} is not {what}") from None
    return kind(first, second)


def as_nucleus(value):
    """A Nucleus from a name, an (A, Z) pair or a Nucleus."""
    return _as(Nucleus, value, 'a nucleus: give a name such as "48Ca", an (A, Z) pair '
                               "or capture.Nucleus(A, Z)")


class Reaction(collections.namedtuple("Reaction", "projectile target")):
    """Projectile and target, each a Nucleus made from what as_nucleus takes;
    str() gives "48Ca+248Cm"."""

    __slots__ = ()

    def __new__(cls, projectile, target):
        return super().__new__(cls, as_nucleus(projectile), as_nucleus(target))

    @classmethod
    def parse(cls, text):
        """The reaction `text` names as a line of a batch's list does: "48Ca+248Cm",
        "48Ca 248Cm" or "48 20 248 96"; ValueError if it names none."""
        text = _text(text, 'a reaction such as "48Ca+248Cm"')
        (A1, Z1), (A2, Z2) = _capture.parse_reaction(text)
        return cls((A1, Z1), (A2, Z2))

    def __str__(self):
        return f"{self.projectile}+{self.target}"


def as_reaction(value):
    """A Reaction from a name such as "48Ca+248Cm", a Reaction or a (projectile, target)
    pair."""
    return _as(Reaction, value, 'a reaction: give a name such as "48Ca+248Cm" or a '
                                "(projectile, target) pair")


def reaction_of(arguments):
    """The Reaction that compute's positional arguments give: one reaction, or two nuclei."""
    if len(arguments) == 1:
        return as_reaction(arguments[0])
    if len(arguments) == 2:
        return Reaction(*arguments)
    raise TypeError(f"give one reaction (\"16O+208Pb\", a Reaction) or two nuclei, not "
                    f"{len(arguments)} arguments (the table is given as table=...)")


def reactions_of(reactions):
    """The Reactions of an iterable of reactions; a single reaction is a TypeError."""
    if isinstance(reactions, (str, Reaction)):
        raise TypeError(f"{excerpt(reactions)} is one reaction: give a list of reactions, or "
                        f"compute it with capture.compute")
    try:
        given = iter(reactions)
    except TypeError:
        raise TypeError(f"{reactions!r} is not reactions: give an iterable of reactions, "
                        f"such as [\"16O+208Pb\", (\"48Ca\", \"248Cm\")]") from None
    return [as_reaction(reaction) for reaction in given]
