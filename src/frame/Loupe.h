// The loupe on the edge being placed: a small window beside it showing the
// screen around the capture's edge pixel magnified, a grid between the
// pixels, that pixel marked and its coordinates. It takes neither the mouse
// nor the activation, and is never in a capture: it goes before one.
#pragma once

#include "framework/Gdi.h"
#include "framework/Handle.h"

class CLoupe {
public:
    // Shows the loupe for the edge pixel of the frame (screen coordinates)
    // at a display's dpi, or moves it there and shows the screen as it is
    // now.
    void Show(HWND hFrame, POINT edgePixel, const RECT& frame, const RECT& tool, int dpi);
    void Hide();
    bool Shown() const { return m_window != nullptr; }

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Draws the screen around the pixel, magnified, into m_picture.
    void Draw(POINT edgePixel, int dpi);

    CWindowHandle m_window;
    CBitmap m_picture;  // what the loupe shows, drawn at each step
    SIZE m_size{};
    RECT m_place{};     // where it stands
    CFont m_font;       // for the coordinates, at m_nFontDpi
    int m_nFontDpi = 0;
};
