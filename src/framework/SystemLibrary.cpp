#include "SystemLibrary.h"

#include <cwchar>

HMODULE LoadSystemLibrary(LPCWSTR pszName)
{
    if (HMODULE hModule = ::LoadLibraryExW(pszName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
        return hModule;
    // Systems without the search flags (Windows 7 before its update
    // KB2533623) refuse them as an invalid parameter. There the library is
    // named by its path in the system folder, and the libraries it needs in
    // turn are looked for in that folder first, not in the program's; only
    // where the system folder lacks one does the usual search go on.
    if (::GetLastError() != ERROR_INVALID_PARAMETER)
        return nullptr;
    WCHAR szPath[MAX_PATH];
    const UINT n = ::GetSystemDirectoryW(szPath, MAX_PATH);
    const size_t length = std::wcslen(pszName);
    if (n == 0 || n + 1 + length >= MAX_PATH)
        return nullptr;
    szPath[n] = L'\\';
    std::wmemcpy(szPath + n + 1, pszName, length + 1);
    return ::LoadLibraryExW(szPath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
