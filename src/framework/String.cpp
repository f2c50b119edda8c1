#include "String.h"

#ifdef _WIN32
#include "WinApp.h"

BOOL CString::LoadString(UINT nID)
{
    // With a zero-length buffer LoadStringW hands out the resource itself,
    // so strings of any length load whole.
    const wchar_t* p = nullptr;
    const int n = ::LoadStringW(AfxGetResourceHandle(), nID, reinterpret_cast<LPWSTR>(&p), 0);
    m_str.clear();
    if (n <= 0 || !p)
        return FALSE;
    const int bytes = ::WideCharToMultiByte(CP_ACP, 0, p, n, nullptr, 0, nullptr, nullptr);
    m_str.resize(static_cast<size_t>(bytes));
    ::WideCharToMultiByte(CP_ACP, 0, p, n, m_str.data(), bytes, nullptr, nullptr);
    return TRUE;
}
#endif
