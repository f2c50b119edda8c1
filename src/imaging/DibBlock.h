// The memory block of a packed DIB. On Windows it is global memory, fixed
// (its handle is its address) or movable and locked (a stitched picture,
// which the clipboard takes as it is), known by its address; the native
// build uses a heap block that records its own size, which is all the
// readers need.
#pragma once

#include <cstddef>

#include "../framework/WinTypes.h"

#ifdef _WIN32
inline size_t DibBlockSize(HANDLE hDIB) { return ::GlobalSize(::GlobalHandle(hDIB)); }
inline void DibBlockFree(HANDLE hDIB) { ::GlobalFree(hDIB); }
inline HANDLE DibBlockAlloc(size_t bytes) { return ::GlobalAlloc(GMEM_FIXED, bytes); }
#else
HANDLE DibBlockAlloc(size_t bytes);
size_t DibBlockSize(HANDLE hDIB);
void DibBlockFree(HANDLE hDIB);
#endif
