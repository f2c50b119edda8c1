// The main tool window: one bitmap button that opens the frame and, on the
// next press, captures the area under it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "CopiedSign.h"
#include "framework/Dialog.h"
#include "framework/Gdi.h"
#include "framework/Handle.h"
#include "res/resource.h"
#include "windowing/WorkedInWindow.h"

class CVistrelShotDlg;
enum class FramingEnd : WPARAM;

class CVistrelDlg : public CDialog {
public:
    explicit CVistrelDlg(CWnd* pParent = nullptr);
    ~CVistrelDlg() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnBnClickedCapture();
    void OnDestroy();
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    void OnActivate(UINT nState, HWND hWndOther, BOOL bMinimized);
    int OnMouseActivate(HWND hDesktopWnd, UINT nHitTest, UINT message);
    void OnSettingChange(UINT uFlags, LPCWSTR lpszSection);
    void OnDisplayChange();

    DECLARE_MESSAGE_MAP()

    // Where the capture command stands. A press is taken when idle or
    // framing. While one is handled (the frame's set-up, the capture, the
    // wait for the editor), the thread still serves messages; a press, or
    // an end of the framing, that arrives then is dropped, since the state
    // is half made.
    enum class CaptureState { Idle, Framing, InPress };

    CButton m_btnCapture;
    HICON m_hIcon;  // a shared resource icon, which the system owns
    std::unique_ptr<CVistrelShotDlg> m_pShotDlg;  // the frame, while there is one
    CBitmap m_hButtonBitmap;
    CaptureState m_state = CaptureState::Idle;

private:
    // Where a capture goes: the file and the editor, or the clipboard.
    enum class CaptureTo { File, Clipboard };

    int m_nButtonDpi = 96;  // the scale the button is laid out for
    RECT m_rcLast{};          // the last area captured in this run,
    bool m_bHaveLast = false;  // if any: the system menu captures it again
    CCopiedSign m_copiedSign;
    CWorkedInWindow m_workedIn;  // the user's window, for the frame's countdown to give back
    std::optional<FramingEnd> m_deferredEnd;  // a scrolling capture's end that came while our box was open
    std::wstring m_strSaveFolder;  // where the save dialog opens: the Desktop, then the last one chosen

    // Runs one press of the capture command (a press of the button, a key
    // in the frame, the system menu's item) if none is being handled:
    // while it runs a press is dropped; it leaves the command framing if a
    // frame is left, else idle, also when it throws.
    template <typename Step>
    void InPress(Step step);
    void OpenFrame();
    // The frame's area, taken from the frame, which goes with it.
    void CaptureFrame(CaptureTo to);
    // An area of the screen, with the frame (or none) and this window away.
    void CaptureArea(const RECT& rcCapture, CVistrelShotDlg* pFrame, CaptureTo to);
    // The last area captured, again, at once and with no frame; nothing
    // before the first capture or while a frame is up.
    void CaptureLastRegion();
    // The frame's area, taken as Enter takes it, to a file that the user
    // names in the save dialog; where the user cancels, or the file cannot
    // be written, the frame comes back where it was.
    void SaveFrame();
    // The area is this run's last captured one from now on.
    void NoteLastArea(const RECT& rcCapture);
    // A capture taken (done) goes on: the editor on the file, the sign of
    // the copy; one that failed is reported, naming where it was to go.
    void Deliver(bool done, CaptureTo to, const CString& strPath);
    // A scrolling capture's picture, to the file and the editor, or to the
    // clipboard, as any capture's; the frame goes.
    void DeliverStitched(CaptureTo to);
    LRESULT OnFramingEnded(WPARAM wParam, LPARAM lParam);
    // Destroys the frame's window and the frame.
    void DestroyFrame();
    // Puts the button's picture on it, drawn for the button's scale.
    void LoadButtonBitmap();
    // Back to its corner when idle: the taskbar, the displays or the scale
    // changed under it. While framing it stays docked to the frame.
    void PlaceInCornerIfIdle();
};

class CAboutDlg : public CDialog {
public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
    ~CAboutDlg() override;

protected:
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

private:
    CIconHandle m_hLargeIcon;  // the icon drawn for a scaled display
};
