/*
 * Creates GDI objects through the system and hands each new handle to CGdiObject::Attach, which
 * deletes whatever the wrapper held before.
 */
#include "Gdi.h"

#include "DC.h"

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    // A failed creation call gives null, so this returns FALSE and the wrapper keeps its earlier
    // object.
    if (!hObject)
        return FALSE;
    DeleteObject();
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detach empties the wrapper before the system deletes the handle, so m_hObject is null even
    // if that deletion fails.
    return ::DeleteObject(Detach());
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const
{
    return m_hObject ? ::GetObjectW(m_hObject, sizeof(BITMAP), pBitMap) : 0;
}

BOOL CPalette::CreatePalette(const LOGPALETTE* lpLogPalette)
{
    return Attach(::CreatePalette(lpLogPalette));
}

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor)
{
    // Unlike the other creators, failure here throws rather than returning FALSE.
    if (!Attach(::CreatePen(nPenStyle, nWidth, crColor)))
        throw CResourceException();
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* lpLogFont)
{
    return Attach(::CreateFontIndirectW(lpLogFont));
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    return Attach(::CreateSolidBrush(crColor));
}
