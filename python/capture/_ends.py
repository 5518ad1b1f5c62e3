"""The names of a computation's ends, Result.end, as the library names them."""

from . import _capture

#: "complete": every energy computed; "shallow_pocket": the pocket is too shallow, so none.
COMPLETE, SHALLOW_POCKET = _capture.ends
