// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// program.h: the whole program, from the start-up checks to the end of the
// event loop.
#pragma once

#include <functional>

class MainWindow;

// The whole program: checks that a window can be opened and drawn in, builds
// the window, shows it and runs the event loop until it is closed. Returns
// the loop's exit code, or 1 with one line on stderr where the program cannot
// run. `beforeShow` sees the built window just before it is shown.
int runProgram(int argc, char** argv, const std::function<void(MainWindow& window)>& beforeShow = {});
