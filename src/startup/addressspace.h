// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// addressspace.h: whether more address space can be had, and the figure a
// message gives for it.
#pragma once

#include <QtGlobal>

namespace AddressSpace {

constexpr qint64 mebibyte = qint64(1024) * 1024;

// `bytes` in whole mebibytes, rounded up, as the messages give them.
int mebibytes(qint64 bytes);
// Whether `bytes` more of address space can be had now, as under a limit on
// it (ulimit -v). Reserved without access, it is counted as any mapping, but
// takes no memory.
bool canReserve(qint64 bytes);

} // namespace AddressSpace
