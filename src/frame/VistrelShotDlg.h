// The translucent frame the user places over the area to capture. It keeps
// the tool window docked to it and draws its marks; it never deletes itself.
#pragma once

#include "framework/Dialog.h"
#include "res/resource.h"

// Posted to the main window when the user ends the framing from the frame
// itself (Escape, Enter or Alt+F4), which the frame cannot do on its own: it
// never deletes itself.
constexpr UINT WM_FRAMING_CANCELLED = WM_APP + 1;

class CVistrelShotDlg : public CDialog {
public:
    explicit CVistrelShotDlg(CWnd* pParent = nullptr) : CDialog(IDD_SHOT_DIALOG, pParent) {}
    ~CVistrelShotDlg() override {}

protected:
    BOOL OnInitDialog() override;
    // Rather than hiding the frame while the framing goes on, as a modeless
    // dialog would, both end the framing.
    void OnOK() override;
    void OnCancel() override;

    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    void OnSize(UINT nType, int cx, int cy);
    void OnMove(int x, int y);
    LRESULT OnGetDpiScaledSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
