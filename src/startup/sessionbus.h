// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// sessionbus.h: no D-Bus daemon started on the program's behalf.
#pragma once

namespace SessionBus {

// Where no session bus runs, libdbus would start one the first time Qt asks
// for it (for accessibility, or the file dialog's portal): on X11 it runs
// dbus-launch, whose daemon outlives the program and which writes
// ~/.dbus/session-bus. Where DBUS_SESSION_BUS_ADDRESS is not set and there
// is no bus at $XDG_RUNTIME_DIR/bus, this sets it, for this process and the
// programs it starts, to an address that connects to nothing, so that Qt
// finds no bus and goes on without one. Wherever a bus runs, nothing
// changes. Called before any thread starts: it sets the environment.
void preventAutolaunch();

} // namespace SessionBus
