// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// leanstart.h: what hexagram-render does around the OpenGL driver so that a
// small picture's time goes to the picture: the heap grown once in huge
// pages, llvmpipe kept on the drawing thread, LLVM's library loaded first,
// and no teardown once the file is written.
#pragma once

class QSize;

namespace LeanStart {

void growHeapInHugePages();
void rasteriseSmallPictureInline(const QSize& size);
void loadDriverCompilerBoundToItself();
void leaveOnceWritten();

} // namespace LeanStart
