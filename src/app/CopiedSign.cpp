#include "CopiedSign.h"

void CCopiedSign::Show(HWND hTool, LPCWSTR pszText)
{
    Hide();
    const HFONT hFont = reinterpret_cast<HFONT>(::SendMessageW(hTool, WM_GETFONT, 0, 0));
    const SIZE size = CTextSign::SizeFor(hTool, pszText, hFont);
    RECT tool;
    ::GetWindowRect(hTool, &tool);
    // Above the tool window, right edges together: where the eye is after
    // the key, never over the area just captured's middle.
    m_sign.Show(hTool, pszText, hFont, RECT{tool.right - size.cx, tool.top - size.cy, tool.right, tool.top});
    if (!m_sign.Shown())
        return;
    m_hTool = hTool;
    ::SetTimer(hTool, kTimer, kShownMs, nullptr);
}

void CCopiedSign::Hide()
{
    if (!Shown())
        return;
    ::KillTimer(m_hTool, kTimer);
    m_sign.Hide();
}
