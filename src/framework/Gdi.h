// GDI object wrappers. Each owns its handle and deletes it once, in its
// destructor or through DeleteObject.
#pragma once

#include "Exceptions.h"

// Copying is deleted so that exactly one wrapper owns each handle and deletes it.
class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject() { DeleteObject(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HGDIOBJ hObject);
    // Hands the handle out without deleting it; the caller owns it from then on.
    HGDIOBJ Detach();
    BOOL DeleteObject();

    // Null when empty; whatever it holds is deleted by the destructor.
    HGDIOBJ m_hObject = nullptr;
};

class CBitmap : public CGdiObject {
public:
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    BOOL CreateCompatibleBitmap(class CDC* pDC, int nWidth, int nHeight);
    // Gives 0 without a system call when no bitmap is held.
    int GetBitmap(BITMAP* pBitMap) const;
};

class CPalette : public CGdiObject {
public:
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
    BOOL CreatePalette(const LOGPALETTE* lpLogPalette);
};

class CPen : public CGdiObject {
public:
    // Holds no pen until a handle is attached.
    CPen() = default;
    // Throws CResourceException when the pen cannot be made.
    CPen(int nPenStyle, int nWidth, COLORREF crColor);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CFont : public CGdiObject {
public:
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    BOOL CreateFontIndirect(const LOGFONTW* lpLogFont);
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    // On FALSE the brush held before, if any, stays.
    BOOL CreateSolidBrush(COLORREF crColor);
};
