/*
 * Makes each dpi's readout font once, on first request, from the face last set; SetFace and Clear
 * discard them.
 */
#include "ReadoutFonts.h"

#include "FrameLayout.h"

void CReadoutFonts::SetFace(const LOGFONTW& face)
{
    m_face = face;
    m_fonts.clear();
}

CFont* CReadoutFonts::At(int dpi)
{
    const auto [at, made] = m_fonts.try_emplace(dpi);
    CFont& font = at->second;
    if (made) {
        LOGFONTW face = m_face;
        face.lfHeight = -ScaledForDpi(kReadoutPixels, dpi);
        face.lfWidth = 0;
        face.lfWeight = FW_BOLD;
        font.CreateFontIndirect(&face);
    }
    // A font that failed to be made stays in the map and is not tried again until cleared.
    return font.GetSafeHandle() ? &font : nullptr;
}
