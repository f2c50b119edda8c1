/*
 * Thin wrappers over GDI device contexts. CDC forwards each call to m_hDC and deletes a memory DC
 * it created when it replaces it or is destroyed. CWindowDC and CPaintDC take a window's DC in
 * their constructors and give it back in their destructors.
 */
#include "DC.h"

#include "Wnd.h"

CDC::~CDC() { DeleteDC(); }

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    // Any DC held before is deleted first, so a second call leaks nothing; a null pDC gives a
    // memory DC compatible with the screen.
    DeleteDC();
    m_hDC = ::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr);
    return m_hDC != nullptr;
}

BOOL CDC::DeleteDC()
{
    // With nothing held it returns FALSE without calling GDI, so it may run any number of times.
    if (!m_hDC)
        return FALSE;
    const BOOL ok = ::DeleteDC(m_hDC);
    m_hDC = nullptr;
    return ok;
}

HGDIOBJ CDC::SelectObject(CGdiObject* pObject) { return ::SelectObject(m_hDC, pObject->m_hObject); }
HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }

HPALETTE CDC::SelectPalette(HPALETTE hPalette, BOOL bForceBackground)
{
    return ::SelectPalette(m_hDC, hPalette, bForceBackground);
}

UINT CDC::RealizePalette() { return ::RealizePalette(m_hDC); }
int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
    return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}

int CDC::SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
int CDC::FillRect(const RECT* lpRect, CBrush* pBrush) { return ::FillRect(m_hDC, lpRect, *pBrush); }
BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
BOOL CDC::MoveTo(int x, int y) { return ::MoveToEx(m_hDC, x, y, nullptr); }
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
COLORREF CDC::SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }

SIZE CDC::GetTextExtent(const std::wstring& text) const
{
    SIZE size{};
    if (!::GetTextExtentPoint32W(m_hDC, text.c_str(), static_cast<int>(text.size()), &size))
        return SIZE{};
    return size;
}

int CDC::DrawText(const std::wstring& text, RECT* lpRect, UINT nFormat)
{
    return ::DrawTextW(m_hDC, text.c_str(), static_cast<int>(text.size()), lpRect, nFormat);
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr)
{
    // This DC covers the whole window, non-client area included; a null pWnd gives the DC of the
    // whole screen.
    m_hDC = ::GetWindowDC(m_hWnd);
    if (!m_hDC)
        throw CResourceException();
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, m_hDC);
    // Cleared so that CDC's destructor, which runs next, finds nothing to delete: this DC is
    // released, never deleted.
    m_hDC = nullptr;
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd)
{
    // BeginPaint fills m_ps and validates the update region; the destructor's EndPaint pairs with
    // it.
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
    if (!m_hDC)
        throw CResourceException();
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    // Cleared for the same reason as in CWindowDC's destructor.
    m_hDC = nullptr;
}
