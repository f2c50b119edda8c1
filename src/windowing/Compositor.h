// The desktop compositor's functions (dwmapi), where the system has them.
#pragma once

#include "framework/SystemLibrary.h"

// The compositor's library from the system folder; null where there is
// none. Loaded once and kept, as its functions serve every capture.
HMODULE CompositorLibrary();

template <typename Fn>
Fn CompositorFunction(const char* pszName)
{
    return LibraryFunction<Fn>(CompositorLibrary(), pszName);
}
