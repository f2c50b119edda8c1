#include "DibBlock.h"

#ifndef _WIN32
#include <cstdlib>

namespace {
// The size sits in front of the block; 16 bytes keep the block aligned.
constexpr size_t kPrefix = 16;
}

HANDLE DibBlockAlloc(size_t bytes)
{
    auto* p = static_cast<unsigned char*>(std::malloc(kPrefix + bytes));
    if (!p)
        return nullptr;
    *reinterpret_cast<size_t*>(p) = bytes;
    return p + kPrefix;
}

size_t DibBlockSize(HANDLE hDIB)
{
    return *reinterpret_cast<const size_t*>(static_cast<unsigned char*>(hDIB) - kPrefix);
}

void DibBlockFree(HANDLE hDIB)
{
    if (hDIB)
        std::free(static_cast<unsigned char*>(hDIB) - kPrefix);
}
#endif
