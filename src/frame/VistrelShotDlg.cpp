#include "VistrelShotDlg.h"

#include "FrameGeometry.h"
#include "app/WindowSetup.h"
#include "framework/DC.h"
#include "framework/WinApp.h"

#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif

BEGIN_MESSAGE_MAP(CVistrelShotDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_GETMINMAXINFO()
    ON_WM_SIZE()
    ON_WM_MOVE()
    ON_MESSAGE(WM_GETDPISCALEDSIZE, OnGetDpiScaledSize)
    ON_MESSAGE(WM_DPICHANGED, OnDpiChanged)
END_MESSAGE_MAP()

BOOL CVistrelShotDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    MakeTopmostLayered(this, 120);
    DisableTransitions(this);
    return TRUE;
}

void CVistrelShotDlg::OnOK() { OnCancel(); }

void CVistrelShotDlg::OnCancel()
{
    ::PostMessageW(AfxGetApp()->m_pMainWnd->m_hWnd, WM_FRAMING_CANCELLED, 0, 0);
}

void CVistrelShotDlg::OnLButtonDown(UINT, CPoint point)
{
    Default();
    // Posted, so the system's move loop starts after this handler returns.
    ::PostMessageW(m_hWnd, WM_NCLBUTTONDOWN, HTCAPTION,
                   MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

void CVistrelShotDlg::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    lpMMI->ptMinTrackSize.x = 150;
    lpMMI->ptMinTrackSize.y = 150;
    Default();
}

void CVistrelShotDlg::OnSize(UINT, int, int)
{
    Default();
    RECT frame;
    GetWindowRect(&frame);
    // Settled, as the tool window may arrive on a monitor of another scale.
    MoveSettled(AfxGetApp()->m_pMainWnd, [&frame](const RECT& tool) { return DockToolWindow(tool, frame); });
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::UpdateWindow(m_hWnd);
}

// On a monitor of another scale the frame keeps its size in pixels, rather
// than being rescaled as dialogs are: it marks an area of the screen, which
// the user chose in pixels, and a rescale would change that area under the
// pointer in the middle of a drag. Its marks are drawn for the monitor's
// scale when they are next painted.
LRESULT CVistrelShotDlg::OnGetDpiScaledSize(WPARAM, LPARAM lParam)
{
    RECT r;
    GetWindowRect(&r);
    *reinterpret_cast<SIZE*>(lParam) = SIZE{r.right - r.left, r.bottom - r.top};
    return TRUE;
}

LRESULT CVistrelShotDlg::OnDpiChanged(WPARAM, LPARAM)
{
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return 0;
}

void CVistrelShotDlg::OnMove(int, int)
{
    Default();
    OnSize(0, 0, 0);
}

void CVistrelShotDlg::OnPaint()
{
    CPaintDC dc(this);
    RECT rc;
    GetClientRect(&rc);
    dc.SetBkMode(TRANSPARENT);
    {
        // Without a brush the ground stays as it is; the marks still come.
        CBrush background;
        if (background.CreateSolidBrush(RGB(0, 0, 0)))
            dc.FillRect(&rc, &background);
    }
    const FrameDrawing d = FrameDrawingFor(rc.right, rc.bottom, WindowDpi(m_hWnd));
    CPen pen(PS_SOLID, d.penWidth, RGB(255, 255, 255));
    CBrush fill;
    fill.CreateSolidBrush(RGB(5, 0, 0));  // near-black, not the background's black
    HGDIOBJ oldPen = dc.SelectObject(&pen);
    HGDIOBJ oldBrush = dc.SelectObject(&fill);

    dc.Ellipse(d.circle.left, d.circle.top, d.circle.right, d.circle.bottom);
    dc.MoveTo(d.centreLine.x0, d.centreLine.y0);
    dc.LineTo(d.centreLine.x1, d.centreLine.y1);
    for (const Stroke& s : d.corners) {
        dc.MoveTo(s.x0, s.y0);
        dc.LineTo(s.x1, s.y1);
    }

    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}
