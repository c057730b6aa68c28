// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// addressspace.cpp: whether more address space can be had.
#include "addressspace.h"

#include <algorithm>

#include <sys/mman.h>

int AddressSpace::mebibytes(qint64 bytes)
{
    return static_cast<int>((bytes + mebibyte - 1) / mebibyte);
}

bool AddressSpace::canReserve(qint64 bytes)
{
    const auto length = static_cast<size_t>(std::max<qint64>(bytes, 1));
    void* reserved = mmap(nullptr, length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED)
        return false;
    munmap(reserved, length);
    return true;
}
