"""CaptureWarning: a computation's warning, as Python's warnings module issues it."""


class CaptureWarning(UserWarning):
    """A warning of a computation: str() is the sentence the console program prints after
    "capture: warning: ", naming the cause and what to do; `code` is its short code
    ("missing-nuclide", "no-pocket", ...; see docs/warnings.md).

    compute() issues each warning of its Result through warnings.warn, so that the
    warnings filters apply (python -W error turns them into exceptions), and the Result
    keeps them in `warnings`.
    """

    def __init__(self, message, code):
        super().__init__(message, code)

    @property
    def code(self):
        return self.args[1]

    def __str__(self):
        return self.args[0]

    def __eq__(self, other):
        return type(other) is type(self) and other.args == self.args

    def __hash__(self):
        return hash(self.args)
