// The capture button: the first press opens the frame, the second captures
// the area under it and hands the file to the image editor.
#include <memory>

#include "OutputLocation.h"
#include "VistrelDlg.h"
#include "WindowSetup.h"
#include "frame/VistrelShotDlg.h"
#include "imaging/ScreenShot.h"

void CVistrelDlg::OnBnClickedCapture()
{
    if (!m_bFraming)
        OpenFrame();
    else
        CaptureFrame();
}

void CVistrelDlg::OpenFrame()
{
    m_bFraming = true;
    auto frame = std::make_unique<CVistrelShotDlg>(nullptr);
    frame->Create(IDD_SHOT_DIALOG, nullptr);
    if (!frame->m_hWnd) {
        // No window, no framing: stay idle rather than read a rectangle of
        // a window that does not exist.
        m_bFraming = false;
        return;
    }
    m_pShotDlg = frame.release();

    RECT f, d, t;
    m_pShotDlg->GetWindowRect(&f);
    CWnd::FromHandle(::GetDesktopWindow())->GetWindowRect(&d);
    GetWindowRect(&t);
    const int w = f.right - f.left, h = f.bottom - f.top;
    // Four separate halvings, each truncating.
    m_pShotDlg->MoveWindow(d.right / 2 - w / 2, d.bottom / 2 - h / 2, w, h, TRUE);
    m_pShotDlg->ShowWindow(SW_SHOW);

    m_pShotDlg->GetWindowRect(&f);
    MoveWindow(f.left - (t.right - t.left), f.top, t.right - t.left, t.bottom - t.top, TRUE);
}

void CVistrelDlg::CaptureFrame()
{
    RECT rcCapture;
    m_pShotDlg->GetWindowRect(&rcCapture);
    m_bFraming = false;
    m_pShotDlg->DestroyWindow();
    delete m_pShotDlg;
    m_pShotDlg = nullptr;
    PlaceBottomRight(this);

    CString strPath;
    if (!GetCaptureFilePath(m_hWnd, strPath))
        return;

    CScreenShot shot;
    shot.m_rcCapture = rcCapture;
    shot.CaptureToFile(strPath, FALSE);

    LaunchEditorAndWait(strPath);
}
