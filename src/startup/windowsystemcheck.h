// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// windowsystemcheck.h: why the window system, X11 or Wayland, cannot give a
// program its window.
#pragma once

#include <QString>

// Each check gives the problem as the line's text, or a null string where
// there is none.
namespace WindowSystemCheck {

// Whether `platform`, as Qt names it, is Wayland.
bool isWayland(const QString& platform);
// Before the application object: where Qt is asked for Wayland alone
// (-platform in `argv`, or QT_QPA_PLATFORM) and the compositor cannot be
// looked for, as XDG_RUNTIME_DIR is not set. The Wayland library would
// print a line of its own on the way.
QString whyNoWaylandLookup(int argc, char** argv);
// Where the platform Qt started puts no windows on a screen.
QString whyNoWindows();
// Why Qt gave up with `fatalText` while the application object started
// the window system, from what its platform plugins `said` before.
QString whyNoWindowSystem(const QString& said, const QString& fatalText);
// The X display the program is connected to, as ":1" or "host:0.0", or an
// empty string on any other platform.
QString xDisplayName();

} // namespace WindowSystemCheck
