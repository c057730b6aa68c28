// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// report.h: the benchmark's tables on standard output, and frames.csv.
#pragma once

#include "framecost.h"
#include "latency.h"
#include "startup.h"

#include <string>
#include <vector>

void printFrameCostHeader();
void printCase(const Case& c);
// The frame targets: the view against floor (d) at depths 7 and 1.
void printFrameTargets(const std::vector<Case>& cases);
// Returns false where the file cannot be written.
bool writeCsv(const std::string& path, const std::vector<Case>& cases, const PerSubject<Subject>& subjects);

void printLatency(const std::vector<ActionResult>& results);

void printStartup(const std::vector<StartupResult>& results, const std::string& reference, int runs);
