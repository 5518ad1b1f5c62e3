"""How the package's messages quote what they were given, as the program's do
(src/textio/excerpt.h): a bounded, escaped excerpt, so that a message stays one short
line whatever the input held (a megabyte string, an escape sequence, a NUL)."""

#: At most this many characters of the input are quoted.
EXCERPT_LENGTH = 40


def _escaped(character):
    code = ord(character)
    if code < 0x100:
        return f"\\x{code:02x}"
    return f"\\u{code:04x}" if code < 0x10000 else f"\\U{code:08x}"


def excerpt(value):
    """`value` for a message: a string between single quotes, anything else as repr()
    gives it; its first EXCERPT_LENGTH characters, each one that is not printable (and
    the quote and the backslash of a string) escaped, and "..." behind when it goes on."""
    if isinstance(value, str):
        text, quote, special = value, "'", "'\\"
    else:
        text, quote, special = repr(value), "", ""
    shown = "".join(c if c.isprintable() and c not in special else _escaped(c)
                    for c in text[:EXCERPT_LENGTH])
    return f"{quote}{shown}{quote}" + ("..." if len(text) > EXCERPT_LENGTH else "")
