// The memory block of a packed DIB. On Windows it is fixed global memory,
// whose handle is its address; the native build uses a heap block that
// records its own size, which is all the readers need.
#pragma once

#include <cstddef>

#include "../framework/WinTypes.h"

#ifdef _WIN32
inline size_t DibBlockSize(HANDLE hDIB) { return ::GlobalSize(hDIB); }
inline void DibBlockFree(HANDLE hDIB) { ::GlobalFree(hDIB); }
inline HANDLE DibBlockAlloc(size_t bytes) { return ::GlobalAlloc(GMEM_FIXED, bytes); }
#else
HANDLE DibBlockAlloc(size_t bytes);
size_t DibBlockSize(HANDLE hDIB);
void DibBlockFree(HANDLE hDIB);
#endif
