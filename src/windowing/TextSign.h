// A short line of text in a small window of its own: above the other
// windows, asking nothing, taking neither the mouse nor the activation.
#pragma once

#include <windows.h>

#include "framework/Handle.h"

class CTextSign {
public:
    // The sign's size for the text in the font: the text with a margin.
    static SIZE SizeFor(HWND hOwner, LPCWSTR pszText, HFONT hFont);
    // Shows the text at the place (screen coordinates), owned by hOwner; a
    // sign already shown takes the new text and place.
    void Show(HWND hOwner, LPCWSTR pszText, HFONT hFont, const RECT& place);
    void Hide() { m_window.Reset(); }
    bool Shown() const { return m_window != nullptr; }
    HWND Handle() const { return m_window; }

private:
    CWindowHandle m_window;
};
