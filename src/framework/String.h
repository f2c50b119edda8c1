// CString: the narrow string of the program, in the system's ANSI code page.
#pragma once

#include <string>

#include "WinTypes.h"

class CString {
public:
    CString() = default;
    CString(const char* psz) : m_str(psz ? psz : "") {}

    operator LPCTSTR() const { return m_str.c_str(); }
    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }

    CString& operator=(const char* psz) { m_str = psz ? psz : ""; return *this; }
    CString& operator+=(const CString& s) { m_str += s.m_str; return *this; }
    CString& operator+=(const char* psz) { if (psz) m_str += psz; return *this; }
    CString& operator+=(char ch) { m_str += ch; return *this; }

    friend CString operator+(CString a, const CString& b) { a += b; return a; }
    friend CString operator+(CString a, const char* b) { a += b; return a; }
    friend CString operator+(const char* a, const CString& b) { return CString(a) += b; }
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const char* b) { return a.m_str == (b ? b : ""); }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }

private:
    std::string m_str;
};

#ifdef _WIN32
// Texts shown to the user go to the window system as UTF-16, so that they read
// as written whatever the system's code page; narrow strings hold paths and
// command lines in that code page.

// String resource nID of the program's module; empty when it is missing.
std::wstring AfxLoadStringW(UINT nID);
// A narrow string of the system's code page, as UTF-16.
std::wstring AfxAnsiToWide(LPCTSTR psz);
// text with every "%1" in it replaced by arg.
std::wstring AfxFormatString1(const std::wstring& text, const std::wstring& arg);
#endif
