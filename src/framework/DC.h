// Device contexts. CDC owns a memory DC it created; CWindowDC and CPaintDC
// hold a window's DC for their lifetime and throw CResourceException when
// none can be had.
#pragma once

#include <string>

#include "Gdi.h"

class CWnd;

class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }

    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();

    HGDIOBJ SelectObject(CGdiObject* pObject);
    HGDIOBJ SelectObject(HGDIOBJ hObject);
    HPALETTE SelectPalette(HPALETTE hPalette, BOOL bForceBackground);
    UINT RealizePalette();

    int GetDeviceCaps(int nIndex) const;
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop);
    int SetBkMode(int nBkMode);
    int FillRect(const RECT* lpRect, CBrush* pBrush);
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    COLORREF SetTextColor(COLORREF crColor);
    // The size of a line of text in the selected font; 0 x 0 when it
    // cannot be had.
    SIZE GetTextExtent(const std::wstring& text) const;
    int DrawText(const std::wstring& text, RECT* lpRect, UINT nFormat);

    HDC m_hDC = nullptr;
};

class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

private:
    HWND m_hWnd;
};

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

private:
    HWND m_hWnd;
};
