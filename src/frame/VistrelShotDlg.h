// The translucent frame the user places over the area to capture, by mouse
// or by keys. It keeps the tool window docked to it, draws its marks and
// shows its size; it never deletes itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Countdown.h"
#include "FrameKeys.h"
#include "Loupe.h"
#include "ReadoutFonts.h"
#include "SizeEntry.h"
#include "framework/DC.h"
#include "framework/Dialog.h"
#include "imaging/ScrollCapture.h"
#include "res/resource.h"
#include "windowing/TextSign.h"
#include "windowing/WorkedInWindow.h"

// Posted to the tool window when the user ends the framing from the frame
// itself, which the frame cannot do on its own, as it never deletes itself;
// wParam says how (FramingEnd).
constexpr UINT WM_FRAMING_ENDED = WM_APP + 1;
enum class FramingEnd : WPARAM {
    Capture = 0x100,  // Enter, or the countdown's end: the file and the editor
    Cancel,           // Escape, Alt+F4: the frame put away
    Copy,             // Ctrl+C: the picture to the clipboard
    Save,             // Ctrl+S: the picture to a file the user names
    Stitched,         // a scrolling capture's end: its picture as Enter's (TakeStitched)
    StitchedCopy,     // a scrolling capture's end with Ctrl+C: its picture to the clipboard
};

// How long the timed capture counts down.
constexpr int kCountdownSeconds = 5;

class CVistrelShotDlg : public CDialog {
public:
    // tool: the tool window that opens the frame, docked to it and asked to
    // end the framing; workedIn: the window the user worked in before, for
    // the countdown to give back.
    CVistrelShotDlg(CWnd& tool, CWorkedInWindow& workedIn, CWnd* pParent = nullptr)
        : CDialog(IDD_SHOT_DIALOG, pParent), m_tool(tool), m_workedIn(workedIn)
    {
    }
    ~CVistrelShotDlg() override {}

    // The timed capture (Ctrl+Enter): for kCountdownSeconds the desktop is
    // the user's: the activation goes back to the window they worked in,
    // the mouse goes through the frame and it takes no key; it shows the
    // seconds left where its size was, and at zero asks for the capture as
    // Enter does. However it ends (the button, a capture refused at zero,
    // the frame closed), the frame takes the mouse and keys again.
    void StartCountdown();
    void StopCountdown();
    bool CountingDown() const { return m_countdown.Now() == Countdown::Phase::Counting; }
    // The frame and its loupe off the screen and out of captures, for a
    // grab of the area they covered.
    void LeaveScreen();
    // Back where it was (r) after LeaveScreen, in screen captures again,
    // active and docking the tool window: a save was cancelled.
    void ComeBack(const RECT& r);

    // The scrolling capture (Shift+Enter): the frame becomes a ring around
    // its inside, which the mouse and the wheel go through to the window
    // beneath, as the activation does; its inside is grabbed as the user
    // scrolls and stitched into one tall picture, whose size a sign beside
    // the frame and the window's text show. Enter, Ctrl+C and Escape are
    // taken from the system meanwhile and given back at its end.
    bool Scrolling() const { return m_scroll != nullptr; }
    // Ends it: Capture or Copy with the picture (asked of the tool window;
    // where nothing scrolled, as Enter or Ctrl+C take the frame's picture),
    // Cancel dropping it, the frame the user's again.
    void EndScroll(FramingEnd how);
    // The stitched picture, a packed DIB in a movable block that the
    // caller owns; null where there is none.
    HGLOBAL TakeStitched();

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
    void OnActivate(UINT nState, HWND hWndOther, BOOL bMinimized);
    int OnMouseActivate(HWND hDesktopWnd, UINT nHitTest, UINT message);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnHotKey(int nHotKeyId);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

    // What a paint draws on the frame's black.
    enum class Part : unsigned { Marks = 1, Readout = 2, All = Marks | Readout };
    static bool Has(Part parts, Part part) { return (static_cast<unsigned>(parts) & static_cast<unsigned>(part)) != 0; }
    // Draws the parts for a client area of rc's size at a display's dpi,
    // laid out first, then drawn.
    void Draw(CDC& dc, const RECT& rc, int dpi, Part parts);

private:
    // Where the frame may go, as the system lets the mouse put it.
    FrameLimits Limits() const;
    // Puts the frame at r (screen coordinates), docking the tool window.
    void MoveTo(const RECT& r);
    // Whether the frame acts on the user's keys and commands: not while a
    // modal window of the program (the About box, a message box) has the
    // tool window disabled, nor while the countdown hands the desktop to
    // the user.
    bool TakesCommands() const;
    // Asks the tool window to end the framing that way.
    void PostFramingEnded(FramingEnd how) const;
    // The mouse through the frame or not, and the activation taken or not;
    // as the countdown's phase has it.
    void SetClickThrough(bool through);
    void ApplyCountdownInput();
    void StartScrollCapture();
    // Enter, Ctrl+C and Escape taken from the system, or given back: while
    // a modal box of ours is open they are its keys.
    void HoldHotKeys(bool hold);
    // The activation taken again where it went to no one after a return
    // from off the screen.
    void CheckActivation();
    // The scrolling capture's size and state, on its sign and as the
    // window's text.
    void ShowScrollReadout();
    // The countdown's timer, set for its next change.
    void ArmCountdownTimer();
    // The loupe on the edge pixel of the frame as it is now, kept for a
    // while after the last step.
    void ShowLoupe(POINT edgePixel);
    void HideLoupe();

    // Shows the size, or the size being typed, as the window's text.
    void ShowReadoutAsText();
    // The panels that the window's own drawing shows around pt, in the
    // area of the screen given (screen coordinates), innermost first: read
    // from one grab of it, with the frame and the tool window away.
    std::vector<RECT> PanelsAt(POINT pt, const RECT& area);
    // The fit's chain ends: the frame was placed otherwise.
    void EndFitChain() { m_fitChain.clear(); }

    CWnd& m_tool;
    CWorkedInWindow& m_workedIn;
    std::wstring m_strReadout;  // what the window's text shows
    CReadoutFonts m_fonts;      // the readout's and the loupe's, by DPI
    Countdown m_countdown;
    SizeEntry m_entry;       // the size being typed, if any
    RECT m_rcSizing{};       // the frame as a border drag began
    SizingEdge m_sizingEdge = SizingEdge::None;  // the edge a border drag moves
    bool m_bLoupeStep = false;  // a key step, which shows the loupe, is moving the frame
    CLoupe m_loupe;
    // The frames a double-click fitted and the wheel steps through,
    // innermost first; the one the frame stands at; where that put it; and
    // the part of a wheel notch not yet taken.
    std::vector<RECT> m_fitChain;
    size_t m_fitStep = 0;
    RECT m_fitPlaced{};
    int m_wheelRest = 0;
    std::unique_ptr<CScrollCapture> m_scroll;  // while a scrolling capture runs
    CTextSign m_scrollSign;                    // its size and state, beside the frame
    LONGLONG m_scrollFrom = 0;                 // when the frame became a ring
    unsigned m_hotKeysHeld = 0;                // a bit for each hot key registered
    RECT m_scrollFrameWas{};                   // the frame's rectangle, which the capture reads
    bool m_scrollRing = false;                 // the frame drawn as the ring around it
    RECT m_scrollRingRect{};                   // the ring's window rectangle
    bool m_hotKeysLent = false;                // given back to a modal box of ours while it is open
    int m_activationChecks = 0;                // left after a return from off the screen
    int m_scrollShown = -1;                    // what the sign shows: rows, paused and full together
};
