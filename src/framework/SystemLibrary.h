// System libraries and their functions, looked up at run time.
#pragma once

#include <windows.h>

// A system library, loaded from the system folder only: a library of the
// same name planted beside the program, or in the current folder, is never
// loaded. Null when it cannot be loaded. pszName carries its extension.
HMODULE LoadSystemLibrary(LPCWSTR pszName);

// A function of a loaded library as the type it is called through; null
// when the library (or the function) is not there.
template <typename Fn>
Fn LibraryFunction(HMODULE hModule, const char* pszName)
{
    // GetProcAddress on a null module would search the program itself.
    return hModule ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(hModule, pszName))) : nullptr;
}
