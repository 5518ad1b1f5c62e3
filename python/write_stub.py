"""write_stub.py MODULE TEMPLATE OUTPUT

Writes the stub of the extension module MODULE (the built _capture shared object): the
stub TEMPLATE with the line "# @BARRIER_FIELDS@" replaced by Barrier's numbers as the
module lists them (capture::barrier_fields), each with its type and its doc: float for
those the radial scan finds, float | None for those a shallow pocket leaves unknown; and
the line "# @ENERGY_FRAMES@" by Result's energies in each frame the module lists
(capture::energy_frames), which the package adds to Result by their names.
"""

import importlib.machinery
import importlib.util
import sys



def load(path):
    """The extension module at `path`, loaded without its package."""
    loader = importlib.machinery.ExtensionFileLoader("_capture", path)
    spec = importlib.util.spec_from_file_location("_capture", path, loader=loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


def barrier_lines(module, indent):
    barrier = module.Barrier
    lines = []
    for name in barrier.fields:
        kind = "float" if name in barrier.scan_fields else "float | None"
        lines.append(f"{indent}@property\n")
        lines.append(f"{indent}def {name}(self) -> {kind}:\n")
        lines.append(f'{indent}    """{getattr(barrier, name).__doc__}"""\n')
    return lines


def frame_lines(module, indent):
    lines = []
    for name, *_ in module.energy_frames:
        lines.append(f"{indent}@property\n")
        lines.append(f"{indent}def {name}(self) -> npt.NDArray[np.float64]: ...\n")
    return lines


# Each line of the template that the module's lists replace, and what writes them.
MARKERS = {"# @BARRIER_FIELDS@": barrier_lines, "# @ENERGY_FRAMES@": frame_lines}


def main(arguments):
    if len(arguments) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    module_path, template, output = arguments
    module = load(module_path)
    with open(template, encoding="utf-8") as source:
        lines = source.readlines()
    written = []
    for line in lines:
        if line.strip() in MARKERS:
            written += MARKERS[line.strip()](module, line[:len(line) - len(line.lstrip())])
        else:
            written.append(line)
    missing = [marker for marker in MARKERS if marker not in map(str.strip, lines)]
    if missing:
        print(f"write_stub.py: {template} has no line {missing[0]}", file=sys.stderr)
        return 1
    with open(output, "w", encoding="utf-8") as stub:
        stub.writelines(written)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
