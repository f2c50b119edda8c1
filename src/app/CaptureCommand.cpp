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
    // A press can arrive while one is still being handled: the frame's
    // set-up may show a box, whose message loop then serves the tool window.
    // The state is half-made at that point, so such a press is dropped.
    if (m_bInPress)
        return;
    m_bInPress = true;
    struct PressEnd {
        bool& b;
        ~PressEnd() { b = false; }
    } pressEnd{m_bInPress};

    if (!m_bFraming)
        OpenFrame();
    else
        CaptureFrame();
}

void CVistrelDlg::OpenFrame()
{
    m_bFraming = true;
    m_pShotDlg = new (std::nothrow) CVistrelShotDlg(nullptr);
    if (!m_pShotDlg || !m_pShotDlg->Create(IDD_SHOT_DIALOG, nullptr)) {
        // No frame, no framing: stay idle rather than read the rectangle of
        // a window that does not exist.
        delete m_pShotDlg;
        m_pShotDlg = nullptr;
        m_bFraming = false;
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
    if (m_bInPress || !m_bFraming)
        return 0;
    m_bFraming = false;
    DestroyFrame();
    PlaceBottomRight(this);
    return 0;
}

void CVistrelDlg::DestroyFrame()
{
    m_pShotDlg->DestroyWindow();
    delete m_pShotDlg;
    m_pShotDlg = nullptr;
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
    m_bFraming = false;
    // Nothing of ours may be in the picture, wherever the frame stood: both
    // windows leave the screen first. They are moved, not hidden, since a
    // compositor fades a hidden or destroyed window out where it stood for a
    // while, and the grab would read it; for the same reason the frame is
    // destroyed only once the screen shows it gone.
    MoveOffScreen(m_pShotDlg);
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
