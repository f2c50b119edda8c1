#include "VistrelShotDlg.h"

#include "FrameGeometry.h"
#include "app/WindowSetup.h"
#include "framework/DC.h"
#include "framework/WinApp.h"

BEGIN_MESSAGE_MAP(CVistrelShotDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_GETMINMAXINFO()
    ON_WM_SIZE()
    ON_WM_MOVE()
END_MESSAGE_MAP()

BOOL CVistrelShotDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    MakeTopmostLayered(this, 120);
    DisableTransitions(this);
    return TRUE;
}

void CVistrelShotDlg::OnLButtonDown(UINT, CPoint point)
{
    Default();
    // Posted, so the system's move loop starts after this handler returns.
    ::PostMessageA(m_hWnd, WM_NCLBUTTONDOWN, HTCAPTION,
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
    CWnd* pMain = AfxGetApp()->m_pMainWnd;
    RECT tool, frame;
    pMain->GetWindowRect(&tool);
    GetWindowRect(&frame);
    const RECT docked = DockToolWindow(tool, frame);
    pMain->MoveWindow(docked.left, docked.top, docked.right - docked.left, docked.bottom - docked.top, TRUE);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::UpdateWindow(m_hWnd);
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
    CPen pen(PS_SOLID, 2, RGB(255, 255, 255));
    CBrush fill;
    fill.CreateSolidBrush(RGB(5, 0, 0));  // near-black, not the background's black
    HGDIOBJ oldPen = dc.SelectObject(&pen);
    HGDIOBJ oldBrush = dc.SelectObject(&fill);

    const FrameDrawing d = FrameDrawingFor(rc.right, rc.bottom);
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
