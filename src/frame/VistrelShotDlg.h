// The translucent frame the user places over the area to capture, by mouse
// or by keys. It keeps the tool window docked to it, draws its marks and
// shows its size; it never deletes itself.
#pragma once

#include <map>
#include <string>

#include "Countdown.h"
#include "FrameKeys.h"
#include "Loupe.h"
#include "SizeEntry.h"
#include "framework/DC.h"
#include "framework/Dialog.h"
#include "framework/Gdi.h"
#include "res/resource.h"

// Posted to the main window when the user ends the framing from the frame
// itself, which the frame cannot do on its own, as it never deletes itself:
// wParam IDOK to take the capture (Enter, or the countdown's end),
// IDCANCEL to put the frame away (Escape, Alt+F4), kCopyToClipboard to take
// the capture to the clipboard (Ctrl+C).
constexpr UINT WM_FRAMING_ENDED = WM_APP + 1;
constexpr WPARAM kCopyToClipboard = 3;

// How long the timed capture counts down.
constexpr int kCountdownSeconds = 5;

class CVistrelShotDlg : public CDialog {
public:
    explicit CVistrelShotDlg(CWnd* pParent = nullptr) : CDialog(IDD_SHOT_DIALOG, pParent) {}
    ~CVistrelShotDlg() override {}

    // The timed capture (Ctrl+Enter): for kCountdownSeconds the frame lets
    // the mouse through to the windows beneath and takes no activation,
    // shows the seconds left where its size was, and at zero asks for the
    // capture as Enter does. Stopping it gives the frame the mouse again.
    void StartCountdown();
    void StopCountdown();
    bool CountingDown() const { return m_countdown.Running(); }
    // Puts the loupe away, before a capture.
    void HideLoupe();

protected:
    BOOL OnInitDialog() override;
    // Rather than hiding the frame while the framing goes on, as a modeless
    // dialog would, both end the framing.
    void OnOK() override;
    void OnCancel() override;

    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    UINT OnGetDlgCode();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    void OnSize(UINT nType, int cx, int cy);
    void OnMove(int x, int y);
    LRESULT OnGetDpiScaledSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR nIDEvent);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSizing(UINT fwSide, LPRECT pRect);
    void OnEnterSizeMove();
    void OnExitSizeMove();

    DECLARE_MESSAGE_MAP()

    // What a paint draws on the frame's black.
    enum DrawnParts { kMarks = 1, kReadout = 2, kAll = kMarks | kReadout };
    // Draws the parts for a client area of rc's size at a display's dpi,
    // laid out first, then drawn.
    void Draw(CDC& dc, const RECT& rc, int dpi, int parts);

private:
    // Where the frame may go, as the system lets the mouse put it.
    FrameLimits Limits() const;
    // Puts the frame at r (screen coordinates), docking the tool window.
    void MoveTo(const RECT& r);
    // Whether the frame acts on the user's commands: not while a modal
    // window of the program (the About box, a message box) has the tool
    // window disabled.
    bool TakesCommands() const;
    // Asks the main window to end the framing that way (WM_FRAMING_ENDED).
    void PostFramingEnded(WPARAM how) const;
    // The readout's font at a scale, from the dialog's face, made once;
    // null when it cannot be made.
    CFont* ReadoutFont(int dpi);
    // Whether the mouse goes through the frame and it takes no activation.
    void SetClickThrough(bool through);
    // The countdown's timer, set for its next change.
    void ArmCountdownTimer();
    // The loupe on the edge pixel of the frame as it is now, kept for a
    // while after the last step.
    void ShowLoupe(POINT edgePixel);

    // Shows the size, or the size being typed, as the window's text.
    void ShowReadoutAsText();

    std::wstring m_strReadout;        // what the window's text shows
    std::map<int, CFont> m_readoutFonts;  // by DPI, for the display's scale
    Countdown m_countdown;
    SizeEntry m_entry;     // the size being typed, if any
    RECT m_rcSizing{};     // the frame as a border drag began
    UINT m_nSizingEdge = 0;  // the edge a border drag moves (WMSZ_), if any
    CLoupe m_loupe;
};
