#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 the hexagram authors
# SPDX-License-Identifier: MIT

"""Prints what a screen reader hears of a running program over AT-SPI.

    scripts/atspi-tree.py [APPLICATION]      (default: hexagram)

Lists every accessible object of the application, indented by depth, as
role, "name", description and, for sliders, the value with its range. Needs
python3-pyatspi and the program started on the same session bus with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, for example under a virtual display:

    xvfb-run -a dbus-run-session -- sh -c '
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 build/hexagram & sleep 3
        scripts/atspi-tree.py; kill $!'

Exits 1 with one line when the application is not on the bus.
"""

import sys
import time

try:
    import pyatspi
except ImportError:
    sys.exit("atspi-tree: python3-pyatspi is not installed")


def find_application(name, seconds=10):
    # The program registers with the bus a moment after its window appears.
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def describe(accessible):
    text = f'{accessible.getRoleName()} "{accessible.name}"'
    if accessible.description:
        text += f" - {accessible.description}"
    try:
        value = accessible.queryValue()
        text += f" [value {value.currentValue:g} of {value.minimumValue:g}..{value.maximumValue:g}]"
    except NotImplementedError:
        pass
    return text


def print_tree(accessible, depth=0):
    print("  " * depth + describe(accessible))
    for child in accessible:
        if child is not None:
            print_tree(child, depth + 1)


def main():
    name = sys.argv[1] if len(sys.argv) > 1 else "hexagram"
    app = find_application(name)
    if app is None:
        sys.exit(f"atspi-tree: no application '{name}' on the accessibility bus; "
                 "start it with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on this session bus")
    print_tree(app)


if __name__ == "__main__":
    main()
