// The font of the frame's readout and the loupe's coordinates, made once for
// each scale it is asked for.
#pragma once

#include <map>

#include "framework/Gdi.h"

class CReadoutFonts {
public:
    // The face the fonts are made from (the dialog's font, say); the made
    // ones go.
    void SetFace(const LOGFONTW& face);
    // Bold, kReadoutPixels tall at 100 %, scaled for dpi; null when it
    // cannot be made.
    CFont* At(int dpi);
    void Clear() { m_fonts.clear(); }

private:
    LOGFONTW m_face{};
    std::map<int, CFont> m_fonts;
};
