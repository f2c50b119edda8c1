// CString: the program's string of TCHAR. The Windows build is a Unicode
// build: there it holds UTF-16, as the system's wide calls take paths, command
// lines and texts, so that a path outside the system's code page survives.
// The native build (tests, fuzzers, benchmarks) holds bytes, as POSIX file
// names are.
#pragma once

#include <string>

#include "WinTypes.h"

class CString {
public:
    CString() = default;
    CString(const TCHAR* psz) : m_str(psz ? psz : _T("")) {}
#ifdef UNICODE
    // A narrow text in the system's code page, widened; explicit, so that
    // no text goes through the code page unseen.
    explicit CString(const char* psz);
#endif

    operator LPCTSTR() const { return m_str.c_str(); }
    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }

    CString& operator+=(const CString& s) { m_str += s.m_str; return *this; }

    friend CString operator+(CString a, const CString& b) { a += b; return a; }
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, LPCTSTR b) { return a.m_str == (b ? b : _T("")); }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }

private:
    std::basic_string<TCHAR> m_str;
};

#ifdef _WIN32
// Texts shown to the user go to the window system as UTF-16 from the string
// table, so that they read as written whatever the system's code page.

// String resource nID of the program's module; empty when it is missing.
std::wstring AfxLoadStringW(UINT nID);
// text with every "%1" in it replaced by arg.
std::wstring AfxFormatString1(const std::wstring& text, const std::wstring& arg);
#endif
