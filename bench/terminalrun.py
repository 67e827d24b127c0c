"""What the benchmarks of terminal commands share: the built executable, and an environment
as over ssh, with no display at all."""

import os
import sys
from pathlib import Path


def built_quarnel(build):
    """The Quarnel executable in the build folder; exits with 2 when it is not built."""
    quarnel = Path(build).resolve() / "Quarnel"
    if not os.access(quarnel, os.X_OK):
        print(f"{quarnel} is missing; build it first", file=sys.stderr)
        sys.exit(2)
    return quarnel


def without_display():
    return {k: v for k, v in os.environ.items()
            if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
