// The capture button: the first press opens the frame, the second captures
// the area under it and hands the file to the image editor.
#include <new>
#include <string>

#include "OutputLocation.h"
#include "VistrelDlg.h"
#include "WindowSetup.h"
#include "frame/FrameGeometry.h"
#include "frame/VistrelShotDlg.h"
#include "imaging/ScreenShot.h"

void CVistrelDlg::OnBnClickedCapture()
{
    if (m_state == CaptureState::InPress)
        return;
    const bool framing = m_state == CaptureState::Framing;
    m_state = CaptureState::InPress;
    // However the press ends, a handler having thrown included, it leaves
    // the command framing if a frame is left, else idle.
    struct Settle {
        CVistrelDlg& dlg;
        ~Settle() { dlg.m_state = dlg.m_pShotDlg ? CaptureState::Framing : CaptureState::Idle; }
    } settle{*this};

    if (!framing)
        OpenFrame();
    else
        CaptureFrame();
}

void CVistrelDlg::OpenFrame()
{
    m_pShotDlg.reset(new (std::nothrow) CVistrelShotDlg(nullptr));
    if (!m_pShotDlg || !m_pShotDlg->Create(IDD_SHOT_DIALOG, nullptr)) {
        // No frame, no framing: stay idle rather than read the rectangle of
        // a window that does not exist.
        m_pShotDlg.reset();
        return;
    }

    RECT f, d, t;
    m_pShotDlg->GetWindowRect(&f);
    CWnd::FromHandle(::GetDesktopWindow())->GetWindowRect(&d);
    GetWindowRect(&t);
    const int w = f.right - f.left, h = f.bottom - f.top;
    const POINT at = CentredOrigin(d.right, d.bottom, w, h);
    m_pShotDlg->MoveWindow(at.x, at.y, w, h, TRUE);
    m_pShotDlg->ShowWindow(SW_SHOW);

    m_pShotDlg->GetWindowRect(&f);
    const RECT docked = DockToLeftEdge(t, f);
    MoveWindow(docked.left, docked.top, docked.right - docked.left, docked.bottom - docked.top, TRUE);
}

LRESULT CVistrelDlg::OnFramingCancelled(WPARAM, LPARAM)
{
    // A press being handled owns the frame; the frame then stays as it is.
    if (m_state != CaptureState::Framing)
        return 0;
    DestroyFrame();
    m_state = CaptureState::Idle;
    PlaceBottomRight(this);
    return 0;
}

void CVistrelDlg::DestroyFrame()
{
    m_pShotDlg->DestroyWindow();
    m_pShotDlg.reset();
}

namespace {
// Puts the tool window back in its corner when it goes: once the picture is
// taken, and also when taking it throws.
struct BackInCorner {
    CWnd* pWnd;
    ~BackInCorner() { PlaceBottomRight(pWnd); }
};
}  // namespace

void CVistrelDlg::CaptureFrame()
{
    RECT rcCapture;
    m_pShotDlg->GetWindowRect(&rcCapture);
    // Nothing of ours may be in the picture, wherever the frame stood: both
    // windows leave the screen first. They are moved, not hidden, since a
    // compositor fades a hidden or destroyed window out where it stood for a
    // while, and the grab would read it; for the same reason the frame is
    // destroyed only once the screen shows it gone.
    MoveOffScreen(m_pShotDlg.get());
    MoveOffScreen(this);
    HandToScreen();
    const LONGLONG left = PerformanceNow();

    CString strPath;
    bool saved = false;
    {
        const BackInCorner corner{this};
        const bool havePath = GetCaptureFilePath(m_hWnd, strPath);
        WaitForScreenUpdate(left);
        DestroyFrame();
        if (havePath) {
            CScreenShot shot;
            shot.m_rcCapture = rcCapture;
            saved = shot.CaptureToFile(strPath, FALSE) && shot.m_bFileWritten;
        }
    }
    if (!saved) {
        // The editor would open an older capture, or none, as if it were
        // this one; say so instead, and where it was to go.
        std::wstring text = AfxLoadStringW(IDS_NOT_SAVED);
        if (!strPath.IsEmpty())
            text += L"\n" + std::wstring(strPath);
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }

    LaunchEditorAndWait(strPath);
}
