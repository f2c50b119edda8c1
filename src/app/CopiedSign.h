// A short sign that the picture is on the clipboard: a small window above
// the tool window that asks nothing, takes neither the mouse nor the
// activation, and goes by itself.
#pragma once

#include "windowing/TextSign.h"

class CCopiedSign {
public:
    // Shows the text above the tool window, in its font, for kShownMs;
    // the tool window's timer kTimer then hides it.
    void Show(HWND hTool, LPCWSTR pszText);
    void Hide();
    bool Shown() const { return m_sign.Shown(); }

    static constexpr UINT_PTR kTimer = 0x5157;
    static constexpr UINT kShownMs = 1500;

private:
    CTextSign m_sign;
    HWND m_hTool = nullptr;
};
