/*
 * On Windows, loads string resources as UTF-16, widens code-page text into CString in the Unicode
 * build, and expands %1 placeholders.
 */
#include "String.h"

#ifdef _WIN32
#include "WinApp.h"

std::wstring AfxLoadStringW(UINT nID)
{
    // With a zero-length buffer LoadStringW hands out the resource itself,
    // so strings of any length load whole.
    const wchar_t* p = nullptr;
    const int n = ::LoadStringW(AfxGetResourceHandle(), nID, reinterpret_cast<LPWSTR>(&p), 0);
    return n > 0 && p ? std::wstring(p, static_cast<size_t>(n)) : std::wstring();
}

#ifdef UNICODE
CString::CString(const char* psz)
{
    if (!psz)
        return;
    const int n = ::MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
    // n counts the terminator, so 1 means an empty text; the string is filled at size n and then
    // drops its terminator.
    if (n <= 1)
        return;
    m_str.resize(static_cast<size_t>(n));
    ::MultiByteToWideChar(CP_ACP, 0, psz, -1, m_str.data(), n);
    m_str.resize(static_cast<size_t>(n - 1));
}
#endif

std::wstring AfxFormatString1(const std::wstring& text, const std::wstring& arg)
{
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only %1 is replaced; a lone % or a %2 is copied as is, and arg is not rescanned, so a %1
        // inside it stays.
        if (text[i] == L'%' && i + 1 < text.size() && text[i + 1] == L'1') {
            out += arg;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
#endif
