// The loupe on the edge being placed: a small window beside it showing the
// screen around the capture's edge pixel magnified, a grid between the
// pixels, that pixel marked and its coordinates. It takes neither the mouse
// nor the activation, and is never in a capture: it goes before one.
#pragma once

#include <windows.h>

class CLoupe {
public:
    CLoupe() = default;
    ~CLoupe() { Hide(); }
    CLoupe(const CLoupe&) = delete;
    CLoupe& operator=(const CLoupe&) = delete;

    // Shows the loupe for the edge pixel of the frame (screen coordinates)
    // at a display's dpi, or moves it there and shows the screen as it is
    // now.
    void Show(HWND hFrame, POINT edgePixel, const RECT& frame, const RECT& tool, int dpi);
    void Hide();
    bool Shown() const { return m_hWnd != nullptr; }

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Draws the screen around the pixel, magnified, into m_hPicture.
    void Draw(POINT edgePixel, int dpi);

    HWND m_hWnd = nullptr;
    HBITMAP m_hPicture = nullptr;  // what the loupe shows, drawn at each step
    SIZE m_size{};
    RECT m_place{};           // where it stands
    HFONT m_hFont = nullptr;  // for the coordinates, at m_nFontDpi
    int m_nFontDpi = 0;
};
