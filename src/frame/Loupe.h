// The loupe on the edge being placed: a small window beside it showing the
// screen around the capture's edge pixel magnified, a grid between the
// pixels, that pixel marked and its coordinates. It takes neither the mouse
// nor the activation, never stands over its frame, and is never in a
// capture: it leaves the screen with the frame.
#pragma once

#include <cstdint>

#include "ReadoutFonts.h"
#include "framework/DC.h"
#include "framework/Gdi.h"
#include "framework/Handle.h"

class CLoupe {
public:
    CLoupe() = default;
    ~CLoupe() { Hide(); }
    CLoupe(const CLoupe&) = delete;
    CLoupe& operator=(const CLoupe&) = delete;

    // Shows the loupe for the edge pixel of the frame (screen coordinates),
    // at the scale of the monitor that shows that pixel, or moves it there
    // and shows the screen as it is now. Where no place beside the pixels
    // is clear of the frame, there is no loupe.
    void Show(HWND hFrame, POINT edgePixel, const RECT& frame, const RECT& tool, CReadoutFonts& fonts);
    void Hide();
    // Off the screen and out of captures, as the frame leaves for a grab;
    // it goes with the frame's window, off the screen, so that no closing
    // fade is left for the grab to see.
    void LeaveScreen();
    bool Shown() const { return m_window != nullptr; }

private:
    // Draws the screen around the pixel, magnified, into the picture; the
    // pixels inside the frame tinted as the frame tints them.
    void Draw(POINT edgePixel, const RECT& frame, CFont* font);
    // The picture and the patch of screen it magnifies, for a layout.
    bool MakeBitmaps(int pixels, SIZE window);

    CWindowHandle m_window;
    CBitmap m_picture, m_patch;       // 32-bit top-down sections
    CDC m_pictureDC, m_patchDC;       // each with its bitmap selected while there is a loupe
    HGDIOBJ m_oldPicture = nullptr, m_oldPatch = nullptr;
    uint32_t* m_pictureBits = nullptr;
    const uint32_t* m_patchBits = nullptr;
    int m_pixels = 0;
    SIZE m_size{};
    RECT m_place{};  // where it stands
};
