// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// exportprogress.h: how far a picture's export has come, for those that
// show it.
#pragma once

#include <functional>

enum class ExportStage { Drawing, Encoding };

// Told the stage an export is in and how much of it is done, 0 to 1; called
// on the thread that exports, a few hundred times at most.
using ExportProgress = std::function<void(ExportStage stage, double done)>;
