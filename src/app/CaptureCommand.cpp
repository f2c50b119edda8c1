// The capture button: the first press opens the frame, the second captures
// the area under it and hands the file to the image editor.
#include <new>
#include <string>

#include "OutputLocation.h"
#include "SaveDialog.h"
#include "VistrelDlg.h"
#include "frame/Docking.h"
#include "frame/VistrelShotDlg.h"
#include "imaging/SaveFormat.h"
#include "imaging/ScreenShot.h"
#include "windowing/CaptureExclusion.h"
#include "windowing/Clipboard.h"
#include "windowing/Placement.h"
#include "windowing/ScreenSettle.h"

template <typename Step>
void CVistrelDlg::InPress(Step step)
{
    if (m_state == CaptureState::InPress)
        return;
    m_state = CaptureState::InPress;
    struct Settle {
        CVistrelDlg& dlg;
        ~Settle() { dlg.m_state = dlg.m_pShotDlg ? CaptureState::Framing : CaptureState::Idle; }
    } settle{*this};
    step();
}

void CVistrelDlg::OnBnClickedCapture()
{
    // During the timed capture's countdown the button stops it: the frame
    // takes the mouse again and the framing goes on. During a scrolling
    // capture it ends it, as Enter does.
    if (m_state == CaptureState::Framing && m_pShotDlg->CountingDown()) {
        m_pShotDlg->StopCountdown();
        return;
    }
    if (m_state == CaptureState::Framing && m_pShotDlg->Scrolling()) {
        m_pShotDlg->EndScroll(FramingEnd::Capture);
        return;
    }
    const bool framing = m_state == CaptureState::Framing;
    InPress([this, framing] {
        if (!framing)
            OpenFrame();
        else
            CaptureFrame(CaptureTo::File);
    });
}

void CVistrelDlg::CaptureLastRegion()
{
    if (m_bHaveLast && m_state == CaptureState::Idle)
        InPress([this] { CaptureArea(m_rcLast, nullptr, CaptureTo::File); });
}

void CVistrelDlg::OpenFrame()
{
    m_pShotDlg.reset(new (std::nothrow) CVistrelShotDlg(*this, m_workedIn));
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

LRESULT CVistrelDlg::OnFramingEnded(WPARAM wParam, LPARAM)
{
    // A press being handled owns the frame, and a modal window of ours,
    // which keeps this one disabled, sees no capture taken under it: the
    // frame stays as it is, and a countdown that ended meanwhile gives it
    // its input back.
    if (m_state != CaptureState::Framing || !::IsWindowEnabled(m_hWnd)) {
        const auto end = static_cast<FramingEnd>(wParam);
        if (m_state == CaptureState::Framing && (end == FramingEnd::Stitched || end == FramingEnd::StitchedCopy))
            m_deferredEnd = end;  // a stitched picture is never dropped: it goes once the box is closed
        else if (m_state == CaptureState::Framing)
            m_pShotDlg->StopCountdown();
        return 0;
    }
    switch (static_cast<FramingEnd>(wParam)) {
    case FramingEnd::Capture:  // as the second press does, also at a countdown's end
        InPress([this] { CaptureFrame(CaptureTo::File); });
        break;
    case FramingEnd::Copy:
        InPress([this] { CaptureFrame(CaptureTo::Clipboard); });
        break;
    case FramingEnd::Save:
        InPress([this] { SaveFrame(); });
        break;
    case FramingEnd::Stitched:
        InPress([this] { DeliverStitched(CaptureTo::File); });
        break;
    case FramingEnd::StitchedCopy:
        InPress([this] { DeliverStitched(CaptureTo::Clipboard); });
        break;
    case FramingEnd::Cancel:
        DestroyFrame();
        m_state = CaptureState::Idle;
        PlaceBottomRight(this);
        break;
    }
    return 0;
}

void CVistrelDlg::DestroyFrame()
{
    m_pShotDlg->DestroyWindow();
    m_pShotDlg.reset();
}

namespace {
// A packed DIB the command holds, given back however it ends.
using OwnedDib = std::unique_ptr<void, HGLOBAL(WINAPI*)(HGLOBAL)>;

// The program's windows away for the grab: left out of every screen capture
// where the system can leave them out, and moved off the screen. They are
// moved, not hidden, since a compositor fades a hidden or destroyed window
// out where it stood for a while, and the grab would read it. Once the
// grab is over, also when taking it throws, the tool window is seen again,
// in its corner.
class AwayForTheGrab {
public:
    AwayForTheGrab(CWnd* pTool, CVistrelShotDlg* pFrame) : m_pTool(pTool)
    {
        if (pFrame)
            pFrame->LeaveScreen();  // its loupe with it
        SetExcludedFromCapture(pTool->m_hWnd, true);
        MoveOffScreen(pTool->m_hWnd);
        SubmitWindowChanges();
        m_leftAt = PerformanceNow();
    }
    ~AwayForTheGrab()
    {
        SetExcludedFromCapture(m_pTool->m_hWnd, false);
        PlaceBottomRight(m_pTool);
    }
    AwayForTheGrab(const AwayForTheGrab&) = delete;
    AwayForTheGrab& operator=(const AwayForTheGrab&) = delete;

    // When the windows left the screen, on the performance counter.
    LONGLONG LeftScreenAt() const { return m_leftAt; }

private:
    CWnd* m_pTool;
    LONGLONG m_leftAt = 0;
};
}  // namespace

void CVistrelDlg::CaptureFrame(CaptureTo to)
{
    // The frame is the capture's from here on: it goes however the capture
    // ends, so that no frame is left off the screen for the next press.
    const std::unique_ptr<CVistrelShotDlg> pFrame = std::move(m_pShotDlg);
    RECT rcCapture;
    pFrame->GetWindowRect(&rcCapture);
    CaptureArea(rcCapture, pFrame.get(), to);
}

void CVistrelDlg::NoteLastArea(const RECT& rcCapture)
{
    m_rcLast = rcCapture;
    if (!m_bHaveLast) {
        m_bHaveLast = true;
        if (CMenu* pSysMenu = GetSystemMenu(FALSE))
            pSysMenu->EnableMenuItem(IDM_LAST_REGION, MF_BYCOMMAND | MF_ENABLED);
    }
}

void CVistrelDlg::CaptureArea(const RECT& rcCapture, CVistrelShotDlg* pFrame, CaptureTo to)
{
    m_copiedSign.Hide();  // never in a picture
    NoteLastArea(rcCapture);

    CString strPath;
    bool done = false;
    {
        const AwayForTheGrab away(this, pFrame);
        const bool havePath = to == CaptureTo::Clipboard || GetCaptureFilePath(m_hWnd, strPath);
        // Nothing of ours may be in the picture: the frame is destroyed only
        // once the screen shows it gone.
        WaitForScreenUpdate(away.LeftScreenAt());
        if (pFrame)
            pFrame->DestroyWindow();
        if (havePath) {
            CScreenShot shot;
            shot.m_rcCapture = rcCapture;
            if (to == CaptureTo::File) {
                done = shot.CaptureToFile(strPath, FALSE) && shot.m_bFileWritten;
            } else if (HANDLE hDIB = shot.CaptureToDIB()) {
                done = PutDibOnClipboard(m_hWnd, hDIB);
                ::GlobalFree(hDIB);
            }
        }
    }
    Deliver(done, to, strPath);
}

void CVistrelDlg::Deliver(bool done, CaptureTo to, const CString& strPath)
{
    if (!done) {
        // The editor would open an older capture, or none, as if it were
        // this one; say so instead, and where it was to go. The clipboard
        // keeps what it had.
        std::wstring text = AfxLoadStringW(to == CaptureTo::File ? IDS_NOT_SAVED : IDS_NOT_COPIED);
        if (!strPath.IsEmpty())
            text += L"\n" + std::wstring(strPath);
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (to == CaptureTo::Clipboard) {
        m_copiedSign.Show(m_hWnd, AfxLoadStringW(IDS_COPIED).c_str());
        return;
    }
    LaunchEditorAndWait(strPath);
}

void CVistrelDlg::DeliverStitched(CaptureTo to)
{
    // The picture is taken: the frame goes, and the tool window back to its
    // corner, before it is written.
    const std::unique_ptr<CVistrelShotDlg> pFrame = std::move(m_pShotDlg);
    RECT rcFrame;
    pFrame->GetWindowRect(&rcFrame);
    NoteLastArea(rcFrame);
    // A movable block, which the clipboard takes as it is: a picture that
    // may be hundreds of megabytes is not copied again here.
    OwnedDib dib(pFrame->TakeStitched(), ::GlobalFree);
    pFrame->DestroyWindow();
    PlaceBottomRight(this);
    CString strPath;
    bool done = false;
    if (dib && to == CaptureTo::Clipboard) {
        done = GiveDibToClipboard(m_hWnd, dib.get());
        if (done)
            dib.release();  // the clipboard's now
    } else if (dib && GetCaptureFilePath(m_hWnd, strPath)) {
        if (void* picture = ::GlobalLock(dib.get())) {
            CScreenShot writer;
            done = writer.SaveAsBMP(strPath, picture) != FALSE;
            ::GlobalUnlock(dib.get());
        }
    }
    Deliver(done, to, strPath);
}

namespace {
// JPEG's quality for a saved capture. Screen pictures are mostly text and
// flat areas, where JPEG's artefacts (ringing beside sharp edges) show
// first: at 90 they stay below what the eye sees at 100 % on text and
// thin lines, and files are a third of the size of those at 97 or more,
// where the size grows fast for nothing visible.
constexpr int kSavedJpegQuality = 90;

}  // namespace

void CVistrelDlg::SaveFrame()
{
    m_copiedSign.Hide();  // never in a picture
    CVistrelShotDlg* pFrame = m_pShotDlg.get();
    RECT rcCapture;
    pFrame->GetWindowRect(&rcCapture);
    NoteLastArea(rcCapture);
    SYSTEMTIME at;
    ::GetLocalTime(&at);
    // The frame waits off the screen for the answer: it comes back where
    // it was unless the picture is saved, also when saving throws.
    struct FrameBack {
        CVistrelShotDlg* pFrame;
        const RECT& rc;
        bool saved = false;
        ~FrameBack()
        {
            if (!saved)
                pFrame->ComeBack(rc);
        }
    } back{pFrame, rcCapture};
    OwnedDib dib(nullptr, ::GlobalFree);
    {
        const AwayForTheGrab away(this, pFrame);
        if (m_strSaveFolder.empty()) {
            CString strDesktopFile;
            if (GetCaptureFilePath(m_hWnd, strDesktopFile))
                m_strSaveFolder = FolderOf(std::wstring(strDesktopFile));
        }
        WaitForScreenUpdate(away.LeftScreenAt());
        CScreenShot shot;
        shot.m_rcCapture = rcCapture;
        dib.reset(shot.CaptureToDIB());
    }
    // Asked with the tool window back in its corner, which owns the dialog.
    SaveTarget target;
    if (dib && !AskWhereToSave(m_hWnd, m_strSaveFolder,
                               SuggestedName(at.wYear, at.wMonth, at.wDay, at.wHour, at.wMinute, at.wSecond), target))
        return;
    bool written = false;
    if (dib) {
        CScreenShot writer;
        const CString strPath(target.path.c_str());
        switch (target.format) {
        case SaveFormat::Png: written = writer.SaveAsPNG(strPath, dib.get()) != FALSE; break;
        case SaveFormat::Bmp: written = writer.SaveAsBMP(strPath, dib.get()) != FALSE; break;
        case SaveFormat::Jpeg: {
            CString strError;
            written = CScreenShot::SaveAsJPEG(static_cast<const BITMAPINFOHEADER*>(dib.get()), kSavedJpegQuality,
                                              strPath, &strError) == 1;
            break;
        }
        }
    }
    if (!written) {
        std::wstring text = AfxLoadStringW(IDS_NOT_SAVED);
        if (!target.path.empty())
            text += L"\n" + target.path;
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    back.saved = true;
    DestroyFrame();
}
