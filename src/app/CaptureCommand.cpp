// The capture button: the first press opens the frame, the second captures
// the area under it and hands the file to the image editor.
#include <memory>

#include "OutputLocation.h"
#include "VistrelDlg.h"
#include "WindowSetup.h"
#include "frame/FrameGeometry.h"
#include "frame/VistrelShotDlg.h"
#include "imaging/ScreenShot.h"

namespace {
// "画像を保存できませんでした。"
const char kNotSaved[] = "\x89\xE6\x91\x9C\x82\xF0\x95\xDB\x91\xB6\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1"
                         "\x82\xC5\x82\xB5\x82\xBD\x81\x42";
}  // namespace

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
    const POINT at = CentredOrigin(d.right, d.bottom, w, h);
    m_pShotDlg->MoveWindow(at.x, at.y, w, h, TRUE);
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

    WaitForCompositor();
    CScreenShot shot;
    shot.m_rcCapture = rcCapture;
    if (!shot.CaptureToFile(strPath, FALSE) || !shot.m_bFileWritten) {
        // The editor would open an older capture, or none, as if it were
        // this one; say so instead.
        AfxMessageBox(CString(kNotSaved) + "\n" + strPath, MB_OK | MB_ICONEXCLAMATION);
        return;
    }

    LaunchEditorAndWait(strPath);
}
