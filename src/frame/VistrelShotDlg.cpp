#include "VistrelShotDlg.h"

#include <imm.h>

#include <algorithm>

#include "Docking.h"
#include "FrameFit.h"
#include "FrameLayout.h"
#include "LoupePlacement.h"
#include "Readouts.h"
#include "ChildElements.h"
#include "framework/FrameworkRes.h"
#include "framework/WinApp.h"
#include "imaging/PanelSearch.h"
#include "imaging/PixelGrab.h"
#include "imaging/ScreenPart.h"
#include "windowing/CaptureExclusion.h"
#include "windowing/DesktopWindows.h"
#include "windowing/Dpi.h"
#include "windowing/Placement.h"
#include "windowing/ScreenSettle.h"

#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif

namespace {
constexpr UINT_PTR kCountdownTimer = 1, kLoupeTimer = 2, kScrollTimer = 3, kActivationTimer = 4;
// How often, and how many times, the frame back from off the screen looks
// whether the activation was taken from it after all.
constexpr UINT kActivationCheckMs = 50;
constexpr int kActivationChecks = 8;
// The scrolling capture grabs about sixty times a second; the ring it
// leaves of the frame is this wide inside the border, at 100 %, and the
// area it grabs this far inside the ring: a margin against a system that
// draws a window's region a pixel or two off (Wine 10 does).
constexpr UINT kScrollGrabMs = 15;
constexpr int kScrollRing = 3, kScrollMargin = 3;
// The keys it takes from the system while it runs.
constexpr int kHotkeyEnter = 1, kHotkeyCopy = 2, kHotkeyEscape = 3;
// How long the loupe stays after the last step.
constexpr UINT kLoupeStaysMs = 1200;

uint64_t NowMs() { return ::GetTickCount64(); }
}  // namespace

BEGIN_MESSAGE_MAP(CVistrelShotDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
    ON_WM_GETMINMAXINFO()
    ON_WM_SIZE()
    ON_WM_MOVE()
    ON_WM_TIMER()
    ON_WM_CHAR()
    ON_WM_SIZING()
    ON_WM_ENTERSIZEMOVE()
    ON_WM_EXITSIZEMOVE()
    ON_WM_ACTIVATE()
    ON_WM_MOUSEACTIVATE()
    ON_WM_MOUSEWHEEL()
    ON_WM_HOTKEY()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_GETDPISCALEDSIZE, OnGetDpiScaledSize)
    ON_MESSAGE(WM_DPICHANGED, OnDpiChanged)
END_MESSAGE_MAP()

BOOL CVistrelShotDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!MakeTopmostLayered(this, 120))
        ::MessageBoxW(m_hWnd, AfxLoadStringW(IDS_NO_LAYERED_FUNCTION).c_str(), nullptr, MB_OK);
    DisableTransitions(m_hWnd);
    // The frame takes no text: with no input context of its own, its keys
    // reach it as keys while the user's input method is on.
    ::ImmAssociateContext(m_hWnd, nullptr);
    LOGFONTW face{};
    if (HGDIOBJ dialogFont = reinterpret_cast<HGDIOBJ>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)))
        ::GetObjectW(dialogFont, sizeof face, &face);
    m_fonts.SetFace(face);
    return TRUE;
}

void CVistrelShotDlg::OnDestroy()
{
    // A scrolling capture still running goes with the frame: only what it
    // holds of the system is given back.
    HoldHotKeys(false);
    ::KillTimer(m_hWnd, kScrollTimer);
    ::KillTimer(m_hWnd, kActivationTimer);
    m_scrollSign.Hide();
    m_scroll.reset();
    ::KillTimer(m_hWnd, kCountdownTimer);
    m_countdown.Stop();
    HideLoupe();
    Default();
}

void CVistrelShotDlg::ShowReadoutAsText()
{
    // The window's text is the readout too, for a screen reader and the
    // taskbar button: the size, or the size being typed.
    RECT frame;
    GetWindowRect(&frame);
    const std::wstring readout = m_entry.IsOpen() ? m_entry.Text() : SizeReadout(frame);
    if (readout != m_strReadout) {
        m_strReadout = readout;
        SetWindowText(m_strReadout.c_str());
    }
}

bool CVistrelShotDlg::TakesCommands() const
{
    return m_countdown.Input().keys && !m_scroll && ::IsWindowEnabled(m_tool.m_hWnd);
}

void CVistrelShotDlg::PostFramingEnded(FramingEnd how) const
{
    ::PostMessageW(m_tool.m_hWnd, WM_FRAMING_ENDED, static_cast<WPARAM>(how), 0);
}

// The window the user worked in is noted as one of the program's takes the
// activation from it, so that the countdown can give it back.
int CVistrelShotDlg::OnMouseActivate(HWND, UINT, UINT)
{
    m_workedIn.BeforeMouseActivation();
    return static_cast<int>(Default());
}

void CVistrelShotDlg::OnActivate(UINT nState, HWND hWndOther, BOOL)
{
    Default();
    if (nState != WA_INACTIVE)
        m_workedIn.Activated(hWndOther);
}

void CVistrelShotDlg::OnOK()
{
    if (!TakesCommands())
        return;
    // Enter applies a size being typed; once applied, it captures again.
    if (m_entry.IsOpen()) {
        SIZE size;
        if (m_entry.Complete(size)) {
            RECT r;
            GetWindowRect(&r);
            m_entry.Drop();
            EndFitChain();
            MoveTo(FrameSizedTo(r, size, Limits()));
            ShowReadoutAsText();
        }
        return;
    }
    if (::GetKeyState(VK_CONTROL) < 0)
        StartCountdown();
    else if (::GetKeyState(VK_SHIFT) < 0)
        StartScrollCapture();
    else
        PostFramingEnded(FramingEnd::Capture);
}

void CVistrelShotDlg::OnCancel()
{
    if (!TakesCommands())
        return;
    // Escape drops a size being typed; the next ends the framing.
    if (!m_entry.IsOpen()) {
        PostFramingEnded(FramingEnd::Cancel);
        return;
    }
    m_entry.Drop();
    ShowReadoutAsText();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CVistrelShotDlg::OnLButtonDown(UINT, CPoint point)
{
    Default();
    // Posted, so the system's move loop starts after this handler returns.
    ::PostMessageW(m_hWnd, WM_NCLBUTTONDOWN, HTCAPTION,
                   MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

// Fits the frame to the innermost element under the pointer: a panel that
// the window draws itself, else the innermost child window, else the
// window; the wheel then steps out from it and back. The first click of
// the double-click started a move that went nowhere; this one starts none.
void CVistrelShotDlg::OnLButtonDblClk(UINT, CPoint point)
{
    if (!TakesCommands())
        return;
    POINT at = point;
    ::ClientToScreen(m_hWnd, &at);
    const std::vector<SeenWindow> windows = TopLevelWindows(at, m_hWnd);
    const int chosen = WindowAt(at, windows);
    if (chosen < 0)
        return;
    const SeenWindow& top = windows[static_cast<size_t>(chosen)];
    const FrameLimits limits = Limits();
    std::vector<RECT> inner;
    if (top.handle && !IsDesktopWindow(top)) {  // the bare desktop fits its monitor, whatever is drawn on it
        const ChildrenFound found = ChildrenAt(at, ClientOnScreen(top.handle), ChildWindows(top.handle));
        if (found.painted.right > found.painted.left && found.painted.bottom > found.painted.top)
            inner = PanelsAt(at, found.painted);
        inner.insert(inner.end(), found.chain.begin(), found.chain.end());
    }
    m_fitChain = FitChain(at, top, inner, limits);
    if (m_fitChain.empty())
        return;
    m_fitStep = 0;
    m_wheelRest = 0;
    MoveTo(m_fitChain.front());
    GetWindowRect(&m_fitPlaced);
}

std::vector<RECT> CVistrelShotDlg::PanelsAt(POINT pt, const RECT& area)
{
    // The window's visible part, on the monitors.
    RECT shown = area;
    const RECT screen = VirtualScreenRect();
    shown = RECT{std::max(shown.left, screen.left), std::max(shown.top, screen.top), std::min(shown.right, screen.right),
                 std::min(shown.bottom, screen.bottom)};
    if (shown.right <= shown.left || shown.bottom <= shown.top)
        return {};
    // The screen under the frame shows the frame where the system draws it
    // as it is (without a compositor): the frame and the tool window step
    // away for the grab, and come back after it.
    RECT before;
    GetWindowRect(&before);
    LeaveScreen();
    SetExcludedFromCapture(m_tool.m_hWnd, true);
    MoveOffScreen(m_tool.m_hWnd);
    SubmitWindowChanges();
    WaitForScreenUpdate(PerformanceNow());
    CPixelGrab grab;
    const bool grabbed = grab.Grab(shown);
    SetExcludedFromCapture(m_tool.m_hWnd, false);
    ComeBack(before);
    if (!grabbed)
        return {};
    std::vector<RECT> panels = PanelsAround(grab.Pixels(), grab.Width(), grab.Height(), grab.Stride() * 4,
                                            POINT{pt.x - shown.left, pt.y - shown.top});
    for (RECT& r : panels)
        r = RECT{r.left + shown.left, r.top + shown.top, r.right + shown.left, r.bottom + shown.top};
    return panels;
}

// Each notch away from the user steps the frame out to the next larger
// element around the first one fitted, each towards the user back in; only
// while the frame stands where the fit put it.
BOOL CVistrelShotDlg::OnMouseWheel(UINT, short zDelta, CPoint)
{
    RECT now;
    GetWindowRect(&now);
    if (!TakesCommands() || m_fitChain.empty() || !EqualRect(&now, &m_fitPlaced)) {
        EndFitChain();
        return FALSE;
    }
    m_wheelRest += zDelta;
    const int notches = m_wheelRest / WHEEL_DELTA;
    m_wheelRest -= notches * WHEEL_DELTA;
    const int step = std::clamp(static_cast<int>(m_fitStep) + notches, 0, static_cast<int>(m_fitChain.size()) - 1);
    if (static_cast<size_t>(step) != m_fitStep) {
        m_fitStep = static_cast<size_t>(step);
        MoveTo(m_fitChain[m_fitStep]);
        GetWindowRect(&m_fitPlaced);
    }
    return TRUE;
}

// The arrows are the frame's own, not the dialog manager's to move a focus
// between controls (it has none).
UINT CVistrelShotDlg::OnGetDlgCode()
{
    // Characters too, for a typed size, and while one is typed, Tab as its
    // separator.
    return DLGC_WANTARROWS | DLGC_WANTCHARS | (m_entry.IsOpen() ? DLGC_WANTTAB : 0);
}

void CVistrelShotDlg::OnChar(UINT nChar, UINT, UINT)
{
    if (!TakesCommands())
        return;
    const wchar_t c = static_cast<wchar_t>(nChar);
    if (c == L'\b' && m_entry.IsOpen())
        m_entry.Erase();
    else if (!m_entry.Type(c))
        return;
    ShowReadoutAsText();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CVistrelShotDlg::OnEnterSizeMove()
{
    Default();
    EndFitChain();
    GetWindowRect(&m_rcSizing);
    m_sizingEdge = SizingEdge::None;
}

void CVistrelShotDlg::OnExitSizeMove()
{
    Default();
    m_sizingEdge = SizingEdge::None;
    if (m_loupe.Shown())  // a moment longer, then it goes
        ::SetTimer(m_hWnd, kLoupeTimer, kLoupeStaysMs, nullptr);
}

// With Shift held, a border drag keeps the frame's ratio as the drag began.
void CVistrelShotDlg::OnSizing(UINT fwSide, LPRECT pRect)
{
    Default();
    if (fwSide < WMSZ_LEFT || fwSide > WMSZ_BOTTOMRIGHT)
        return;
    m_sizingEdge = static_cast<SizingEdge>(fwSide);  // the loupe follows it as the frame is sized
    if (::GetKeyState(VK_SHIFT) < 0)
        *pRect = FrameKeepingRatio(m_rcSizing, *pRect, m_sizingEdge, Limits());
}

void CVistrelShotDlg::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    ArrowKey key;
    switch (nChar) {
    case VK_LEFT: key = ArrowKey::Left; break;
    case VK_RIGHT: key = ArrowKey::Right; break;
    case VK_UP: key = ArrowKey::Up; break;
    case VK_DOWN: key = ArrowKey::Down; break;
    case 'C':
    case 'S':
        if (::GetKeyState(VK_CONTROL) < 0 && TakesCommands())
            PostFramingEnded(nChar == 'C' ? FramingEnd::Copy : FramingEnd::Save);
        return;
    default: Default(); return;
    }
    if (!TakesCommands())
        return;
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0 ||
                       ShiftedByNumLock((nFlags & KF_EXTENDED) != 0, (::GetKeyState(VK_NUMLOCK) & 1) != 0);
    EndFitChain();
    const FrameLimits limits = Limits();
    RECT r;
    GetWindowRect(&r);
    // Repeats that came faster than they were handled, all at once.
    for (UINT i = 0; i < std::max(nRepCnt, 1u); ++i)
        r = FrameAfterKey(r, key, ctrl, shift, limits);
    m_bLoupeStep = true;
    MoveTo(r);
    m_bLoupeStep = false;
    GetWindowRect(&r);
    const bool across = key == ArrowKey::Left || key == ArrowKey::Right;
    ShowLoupe(LoupeEdgePixel(r, !shift ? LoupeOn::Corner : across ? LoupeOn::RightEdge : LoupeOn::BottomEdge));
}

void CVistrelShotDlg::MoveTo(const RECT& r)
{
    SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

FrameLimits CVistrelShotDlg::Limits() const
{
    RECT window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    POINT inside{0, 0};
    ::ClientToScreen(m_hWnd, &inside);
    FrameLimits limits{
        DesktopMonitors(),
        RECT{inside.x - window.left, inside.y - window.top, window.right - (inside.x + client.right),
             window.bottom - (inside.y + client.bottom)},
        SIZE{kFrameMinimum, kFrameMinimum},
        SIZE{},
    };
    limits.maximum = LargestFrame(LargestTrackingSize(m_hWnd), limits.monitors, limits.border, limits.minimum);
    return limits;
}

void CVistrelShotDlg::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    lpMMI->ptMinTrackSize.x = kFrameMinimum;
    lpMMI->ptMinTrackSize.y = kFrameMinimum;
    Default();
    // The ring around a frame as large as the system lets a window be is
    // larger still: its area stays the frame's rectangle.
    if (m_scrollRing) {
        lpMMI->ptMaxTrackSize.x = std::max<LONG>(lpMMI->ptMaxTrackSize.x, m_scrollRingRect.right - m_scrollRingRect.left);
        lpMMI->ptMaxTrackSize.y = std::max<LONG>(lpMMI->ptMaxTrackSize.y, m_scrollRingRect.bottom - m_scrollRingRect.top);
    }
}

void CVistrelShotDlg::OnSize(UINT, int, int)
{
    Default();
    RECT frame;
    GetWindowRect(&frame);
    // Settled, as the tool window may arrive on a monitor of another scale.
    MoveSettled(&m_tool, [&frame](const RECT& tool) { return DockToolWindow(tool, frame); });
    ShowReadoutAsText();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::UpdateWindow(m_hWnd);
    // The loupe follows a border drag; any other change of the frame (a
    // drag by its inside, a typed size, a fit) leaves it where the frame
    // may now stand, so it goes. A key's step shows it again itself.
    if (m_sizingEdge != SizingEdge::None)
        ShowLoupe(LoupeEdgePixel(frame, m_sizingEdge));
    else if (!m_bLoupeStep)
        HideLoupe();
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
    m_fonts.Clear();
    HideLoupe();
    if (m_scrollRing)
        ShowScrollReadout();  // the sign drawn with a font of the new scale, never one cleared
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
    if (m_scrollRing) {
        // Of a scrolling capture's frame only the ring shows: white, so that
        // the area is plain to see over any page.
        CBrush ring;
        if (ring.CreateSolidBrush(RGB(255, 255, 255)))
            dc.FillRect(&rc, &ring);
        return;
    }
    {
        // Without a brush the ground stays as it is; the marks still come.
        CBrush background;
        if (background.CreateSolidBrush(RGB(0, 0, 0)))
            dc.FillRect(&rc, &background);
    }
    Draw(dc, rc, WindowDpi(m_hWnd), Part::All);
}

void CVistrelShotDlg::ShowLoupe(POINT edgePixel)
{
    RECT frame, tool;
    GetWindowRect(&frame);
    m_tool.GetWindowRect(&tool);
    m_loupe.Show(m_hWnd, edgePixel, frame, tool, m_fonts);
    if (m_loupe.Shown())
        ::SetTimer(m_hWnd, kLoupeTimer, kLoupeStaysMs, nullptr);
}

void CVistrelShotDlg::HideLoupe()
{
    ::KillTimer(m_hWnd, kLoupeTimer);
    m_loupe.Hide();
}

void CVistrelShotDlg::LeaveScreen()
{
    ::KillTimer(m_hWnd, kLoupeTimer);
    m_loupe.LeaveScreen();
    SetExcludedFromCapture(m_hWnd, true);
    MoveOffScreen(m_hWnd);
}

void CVistrelShotDlg::ComeBack(const RECT& r)
{
    SetExcludedFromCapture(m_hWnd, false);
    MoveTo(r);
    ::SetForegroundWindow(m_hWnd);
    // Where the window system takes the activation away for the move and
    // gives it to no one (X without a window manager does, late, as the
    // frame off the screen is unmapped), the frame takes it again for a
    // moment after: the keys after are the frame's.
    m_activationChecks = kActivationChecks;
    ::SetTimer(m_hWnd, kActivationTimer, kActivationCheckMs, nullptr);
}

void CVistrelShotDlg::CheckActivation()
{
    const HWND now = ::GetForegroundWindow();
    if (!now || now == ::GetDesktopWindow() || now == m_tool.m_hWnd)
        ::SetForegroundWindow(m_hWnd);
    if (--m_activationChecks <= 0)
        ::KillTimer(m_hWnd, kActivationTimer);
}

void CVistrelShotDlg::SetClickThrough(bool through)
{
    constexpr LONG kThrough = WS_EX_TRANSPARENT | WS_EX_NOACTIVATE;
    const LONG ex = ::GetWindowLongW(m_hWnd, GWL_EXSTYLE);
    const LONG now = through ? ex | kThrough : ex & ~kThrough;
    if (now != ex)
        ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, now);
}

void CVistrelShotDlg::ApplyCountdownInput() { SetClickThrough(!m_countdown.Input().mouse); }

void CVistrelShotDlg::StartScrollCapture()
{
    if (m_scroll || m_countdown.Active())
        return;
    HideLoupe();
    EndFitChain();
    // The frame's border and the ring step outside the frame's rectangle,
    // so that the area read is that rectangle, as Enter takes it. Where the
    // system keeps the frame from growing, the area is what the ring holds.
    GetWindowRect(&m_scrollFrameWas);
    const RECT& was = m_scrollFrameWas;
    RECT inside = ClientOnScreen(m_hWnd);
    const int ring = ScaledForDpi(kScrollRing, WindowDpi(m_hWnd));
    const int inset = ring + ScaledForDpi(kScrollMargin, WindowDpi(m_hWnd));
    m_scrollRingRect = RECT{was.left - (inside.left - was.left) - inset, was.top - (inside.top - was.top) - inset,
                            was.right + (was.right - inside.right) + inset,
                            was.bottom + (was.bottom - inside.bottom) + inset};
    m_scrollRing = true;  // painted as the ring from the first move on
    MoveTo(m_scrollRingRect);
    RECT window;
    GetWindowRect(&window);
    inside = ClientOnScreen(m_hWnd);
    const RECT area{inside.left + inset, inside.top + inset, inside.right - inset, inside.bottom - inset};
    auto scroll = std::make_unique<CScrollCapture>();
    if (!scroll->Start(area)) {
        m_scrollRing = false;
        MoveTo(m_scrollFrameWas);
        AfxMessageBox(AFX_IDS_MEMORY_EXCEPTION, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_scroll = std::move(scroll);
    // The frame a ring around the area: nothing of it in the grabs, and the
    // wheel and the document through its middle.
    HRGN ringRegion = ::CreateRectRgn(0, 0, window.right - window.left, window.bottom - window.top);
    HRGN hole = ::CreateRectRgn(inside.left + ring - window.left, inside.top + ring - window.top,
                                inside.right - ring - window.left, inside.bottom - ring - window.top);
    if (ringRegion && hole && ::CombineRgn(ringRegion, ringRegion, hole, RGN_DIFF) != ERROR &&
        ::SetWindowRgn(m_hWnd, ringRegion, TRUE))
        ringRegion = nullptr;  // the system's now
    if (ringRegion)
        ::DeleteObject(ringRegion);
    if (hole)
        ::DeleteObject(hole);
    SetClickThrough(true);
    // Taken from the system while it runs, so that they end it wherever the
    // activation is. One that another program holds stays its: the
    // button still ends the capture.
    HoldHotKeys(true);
    m_hotKeysLent = false;
    m_workedIn.GiveBack();
    m_scrollShown = -1;
    ShowScrollReadout();
    // The first grab once the screen shows the ring.
    m_scrollFrom = PerformanceNow();
    ::SetTimer(m_hWnd, kScrollTimer, kScrollGrabMs, nullptr);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CVistrelShotDlg::ShowScrollReadout()
{
    if (!m_scroll)
        return;
    // The picture's size so far: the area's until anything scrolled.
    const int rows = m_scroll->Scrolled() ? m_scroll->Rows() : m_scroll->Height();
    const UINT state = m_scroll->Full() ? IDS_SCROLL_FULL : m_scroll->Paused() ? IDS_SCROLL_TOO_FAST : IDS_SCROLLING;
    const std::wstring text =
        AfxFormatString1(AfxLoadStringW(state), SizeReadout(RECT{0, 0, m_scroll->Width(), rows}));
    SetWindowText(text.c_str());
    m_strReadout = text;
    // Below the ring, else above it, on the monitor of the area read and
    // never over it; where neither fits (a frame as large as its monitor),
    // the window's text alone tells.
    RECT ring;
    GetWindowRect(&ring);
    CFont* font = m_fonts.At(WindowDpi(m_hWnd));
    const HFONT hFont = font ? static_cast<HFONT>(*font) : nullptr;
    const SIZE size = CTextSign::SizeFor(m_hWnd, text.c_str(), hFont);
    const RECT& area = m_scrollFrameWas;
    const RECT monitor = MonitorBoundsAt(POINT{area.left + (area.right - area.left) / 2, area.top + (area.bottom - area.top) / 2});
    const LONG left = std::clamp<LONG>(ring.left, monitor.left, std::max(monitor.left, monitor.right - size.cx));
    for (const LONG top : {ring.bottom, ring.top - size.cy}) {
        const RECT place{left, top, left + size.cx, top + size.cy};
        RECT over;
        if (place.top >= monitor.top && place.bottom <= monitor.bottom && !::IntersectRect(&over, &place, &area)) {
            m_scrollSign.Show(m_hWnd, text.c_str(), hFont, place);
            return;
        }
    }
    m_scrollSign.Hide();
}

void CVistrelShotDlg::EndScroll(FramingEnd how)
{
    if (!m_scroll)
        return;
    HoldHotKeys(false);
    ::KillTimer(m_hWnd, kScrollTimer);
    // One grab more of the screen, still now: it confirms the rows last
    // scrolled into view.
    if (how != FramingEnd::Cancel)
        m_scroll->Finish();
    m_scrollSign.Hide();
    // Where it stood first (the frame's picture, or the last area, is its
    // rectangle), then whole and taking the mouse again.
    MoveTo(m_scrollFrameWas);
    m_scrollRing = false;
    ::SetWindowRgn(m_hWnd, nullptr, TRUE);
    SetClickThrough(false);
    if (how == FramingEnd::Cancel || !m_scroll->Scrolled()) {
        m_scroll.reset();
        m_strReadout.clear();
        ShowReadoutAsText();
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        if (how == FramingEnd::Cancel)
            ::SetForegroundWindow(m_hWnd);
        else  // nothing scrolled: the frame's picture, as Enter or Ctrl+C take it
            PostFramingEnded(how);
        return;
    }
    PostFramingEnded(how == FramingEnd::Copy ? FramingEnd::StitchedCopy : FramingEnd::Stitched);
}

HGLOBAL CVistrelShotDlg::TakeStitched()
{
    HGLOBAL picture = m_scroll ? m_scroll->TakePicture() : nullptr;
    m_scroll.reset();
    return picture;
}

void CVistrelShotDlg::HoldHotKeys(bool hold)
{
    struct HotKey {
        int id;
        UINT modifiers, key;
    };
    static constexpr HotKey kKeys[] = {{kHotkeyEnter, MOD_NOREPEAT, VK_RETURN},
                                       {kHotkeyCopy, MOD_CONTROL | MOD_NOREPEAT, 'C'},
                                       {kHotkeyEscape, MOD_NOREPEAT, VK_ESCAPE}};
    for (const HotKey& k : kKeys) {
        const unsigned bit = 1u << k.id;
        if (hold && !(m_hotKeysHeld & bit) && ::RegisterHotKey(m_hWnd, k.id, k.modifiers, k.key))
            m_hotKeysHeld |= bit;
        else if (!hold && (m_hotKeysHeld & bit) && ::UnregisterHotKey(m_hWnd, k.id))
            m_hotKeysHeld &= ~bit;
    }
}

void CVistrelShotDlg::OnHotKey(int nHotKeyId)
{
    if (!m_scroll || !::IsWindowEnabled(m_tool.m_hWnd))
        return;  // one that came before a box of ours opened
    EndScroll(nHotKeyId == kHotkeyEscape ? FramingEnd::Cancel
              : nHotKeyId == kHotkeyCopy ? FramingEnd::Copy
                                         : FramingEnd::Capture);
}

void CVistrelShotDlg::StartCountdown()
{
    if (m_countdown.Active())
        return;
    HideLoupe();
    m_countdown.Start(NowMs(), kCountdownSeconds);
    ApplyCountdownInput();
    // The desktop is the user's while it counts: where no window of theirs
    // is left, none is activated, and the frame takes no key all the same.
    m_workedIn.GiveBack();
    ArmCountdownTimer();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CVistrelShotDlg::StopCountdown()
{
    ::KillTimer(m_hWnd, kCountdownTimer);
    m_countdown.Stop();
    ApplyCountdownInput();
    ShowReadoutAsText();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CVistrelShotDlg::ArmCountdownTimer()
{
    // Set for each change of the seconds shown, so that the last one comes
    // at zero itself, not up to a tick later.
    ::SetTimer(m_hWnd, kCountdownTimer, std::max<UINT>(m_countdown.MsToNextChange(NowMs()), USER_TIMER_MINIMUM),
               nullptr);
}

void CVistrelShotDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kScrollTimer) {
        LARGE_INTEGER frequency;
        ::QueryPerformanceFrequency(&frequency);
        if (!m_scroll)
            return;
        // While a modal box of ours is open, Enter and Escape are its keys.
        const bool boxOpen = !::IsWindowEnabled(m_tool.m_hWnd);
        if (boxOpen != m_hotKeysLent) {
            m_hotKeysLent = boxOpen;
            HoldHotKeys(!boxOpen);
        }
        if (PerformanceNow() - m_scrollFrom < frequency.QuadPart * kScreenSettleMs / 1000)
            return;
        m_scroll->Step();  // once full, it keeps what it holds and grabs no more
        const int shown = m_scroll->Rows() * 4 + m_scroll->Paused() * 2 + m_scroll->Full();
        if (shown != m_scrollShown) {
            m_scrollShown = shown;
            ShowScrollReadout();
        }
        return;
    }
    if (nIDEvent == kActivationTimer) {
        CheckActivation();
        return;
    }
    if (nIDEvent == kLoupeTimer) {
        // Kept while a border is still being dragged.
        if (m_sizingEdge == SizingEdge::None)
            HideLoupe();
        return;
    }
    if (nIDEvent != kCountdownTimer || !m_countdown.Active()) {
        Default();
        return;
    }
    if (m_countdown.Tick(NowMs())) {
        // At zero the frame still lets the mouse through: it leaves the
        // screen with the capture, as Enter's does; a capture refused gives
        // it back its input (StopCountdown).
        ::KillTimer(m_hWnd, kCountdownTimer);
        PostFramingEnded(FramingEnd::Capture);
        return;
    }
    ArmCountdownTimer();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CVistrelShotDlg::Draw(CDC& dc, const RECT& rc, int dpi, Part parts)
{
    RECT frame;
    GetWindowRect(&frame);
    // The countdown's seconds, or the size being typed with a caret, where
    // the size is shown otherwise.
    const std::wstring readout = m_countdown.Input().seconds ? SecondsReadout(m_countdown.SecondsLeft(NowMs()))
                                 : m_entry.IsOpen()           ? m_entry.Text() + L"_"
                                                              : SizeReadout(frame);
    // The marks and the readout at the display's scale where the readout
    // fits clear of the marks, else as large as it fits.
    const FrameLayout layout = LayOutFrame(rc.right, rc.bottom, dpi, [&](int at) {
        CFont* font = m_fonts.At(at);
        if (!font)
            return SIZE{};
        const HGDIOBJ old = dc.SelectObject(font);
        const SIZE size = dc.GetTextExtent(readout);
        dc.SelectObject(old);
        return size;
    });
    dc.SetBkMode(TRANSPARENT);
    const FrameDrawing d = FrameDrawingFor(rc.right, rc.bottom, layout.dpi);
    if (Has(parts, Part::Marks)) {
        CPen pen(PS_SOLID, d.penWidth, RGB(255, 255, 255));
        CBrush fill;
        fill.CreateSolidBrush(RGB(5, 0, 0));  // near-black, not the background's black
        const HGDIOBJ oldPen = dc.SelectObject(&pen);
        const HGDIOBJ oldBrush = dc.SelectObject(&fill);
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
    // White on the frame's black: the same contrast over any background.
    CFont* font = layout.showReadout ? m_fonts.At(layout.dpi) : nullptr;
    if (Has(parts, Part::Readout) && font) {
        RECT box = layout.readout;
        const HGDIOBJ oldFont = dc.SelectObject(font);
        dc.SetTextColor(RGB(255, 255, 255));
        dc.DrawText(readout, &box, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | DT_CENTER);
        dc.SelectObject(oldFont);
    }
}
