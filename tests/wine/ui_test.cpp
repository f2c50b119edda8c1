// The tool window and the frame, in-process: the tool window runs its modal
// loop on the main thread as in the program, while each test's script drives
// it from a second thread and reads the windows back.
#include <gtest/gtest.h>
#include <imm.h>
#include <shlobj.h>
#include <wincodec.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "ImportPatch.h"
#include "ProbeWindow.h"
#include "common/ScratchFolder.h"
#include "ProcessCounts.h"
#include "UiDriver.h"
#include "app/OutputLocation.h"
#include "app/VistrelDlg.h"
#include "windowing/CaptureExclusion.h"
#include "windowing/Dpi.h"
#include "windowing/Placement.h"
#include "windowing/ScreenSettle.h"
#include "frame/FrameLayout.h"
#include "frame/VistrelShotDlg.h"
#include "framework/DC.h"
#include "framework/Exceptions.h"
#include "framework/WinApp.h"
#include "imaging/GrabCalls.h"
#include "imaging/OpaquePixels.h"
#include "imaging/ScreenShot.h"
#include "res/resource.h"
#include "ui_test_resource.h"

CWinApp theTestApp;  // titled after the exe: "ui_test"

namespace {

using namespace ui_driver;

// The texts as the user reads them (this file is UTF-8; windows are read
// through the wide-character calls).
const char kAboutItem[] = "Vistrel のﾊﾞｰｼﾞｮﾝ情報(&A)...";
const char kLastRegionItem[] = "前回の範囲をもう一度取り込む(&L)";
const char kAboutCaption[] = "Vistrelのﾊﾞｰｼﾞｮﾝ情報";
const char kNoLayeredText[] = "SetLayeredWindowAttributes関数は無効";
const char kNotSavedText[] = "画像を保存できませんでした。";
const char kNotCopiedText[] = "画像をクリップボードにコピーできませんでした。";
const char kCopiedText[] = "クリップボードにコピーしました";

// The exit code of a copy that should have been told Windows 7 and was not.
constexpr DWORD kNotAsWindows7 = 0xFFFF;

// Wine's own worker threads and cached GDI objects come and go with the
// machine's load, a few at a time. A leak of the program's shows as one per
// repaint or per capture; so a count is taken once it has settled, and may
// stray from its baseline by this much and no more.
constexpr long kSystemNoise = 5;

// A key message's lParam for one press of an arrow key (an extended key)
// and of the keypad's arrow (the same code, not extended).
constexpr LPARAM kArrowKey = 1 | KF_EXTENDED << 16, kKeypadArrow = 1;

template <typename Counter>
long Settled(Counter count, long baseline)
{
    long n = count();
    for (DWORD start = ::GetTickCount(); n != baseline && ::GetTickCount() - start < 3000; n = count())
        ::Sleep(50);
    return n;
}

bool IsMessageBox(HWND h)
{
    char cls[32] = "";
    ::GetClassNameA(h, cls, sizeof cls);
    return std::strcmp(cls, "#32770") == 0 && WindowText(h) != "Capture" && ::GetDlgItem(h, 0xFFFF) &&
           ::GetDlgItem(h, IDOK);
}

// A message box of the UI thread, once one shows; null if none does.
HWND WaitForMessageBox()
{
    return WaitFor([] { return FindUiWindow(IsMessageBox); });
}

// Waits for a message box of the UI thread, reads it, presses OK and waits
// for it to go.
MessageBoxSeen TakeMessageBox()
{
    HWND box = WaitForMessageBox();
    if (!box) {
        ADD_FAILURE() << "no message box appeared";
        return {};
    }
    const MessageBoxSeen seen = ReadAndAnswerBox(box);
    WaitFor([box] { return !::IsWindow(box); });
    return seen;
}

// The pixels of an icon drawn at 32 x 32 on white.
std::string IconPixels(HICON icon)
{
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bmp = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(dc, bmp);
    ::PatBlt(dc, 0, 0, 32, 32, WHITENESS);
    ::DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
    ::GdiFlush();
    std::string pixels(static_cast<const char*>(bits), 32 * 32 * 4);
    ::SelectObject(dc, old);
    ::DeleteObject(bmp);
    ::DeleteDC(dc);
    return pixels;
}

// Whether a box's icon is the system's icon id (the box may hold its own
// copy of it, so the handles need not be equal).
bool IsSystemIcon(HICON icon, LPCWSTR id)
{
    return icon && IconPixels(icon) == IconPixels(::LoadIconW(nullptr, id));
}

TEST(ToolWindow, SetUpPlacesAndDecoratesTheWindow)
{
    RunToolWindow(theTestApp, [] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        RECT work{};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        const RECT r = WindowRect(tool);
        EXPECT_EQ(r.right, work.right);
        EXPECT_EQ(r.bottom, work.bottom);

        const LONG ex = ::GetWindowLongA(tool, GWL_EXSTYLE);
        EXPECT_TRUE(ex & WS_EX_TOPMOST);
        EXPECT_TRUE(ex & WS_EX_LAYERED);
        BYTE alpha = 0;
        DWORD flags = 0;
        ASSERT_TRUE(::GetLayeredWindowAttributes(tool, nullptr, &alpha, &flags));
        EXPECT_EQ(alpha, 255);
        EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));

        HMENU menu = ::GetSystemMenu(tool, FALSE);
        const int n = ::GetMenuItemCount(menu);
        ASSERT_GE(n, 3);
        EXPECT_EQ(::GetMenuState(menu, n - 3, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
        EXPECT_EQ(::GetMenuItemID(menu, n - 2), static_cast<UINT>(IDM_LAST_REGION));
        wchar_t last[128] = L"";
        ::GetMenuStringW(menu, n - 2, last, 128, MF_BYPOSITION);
        EXPECT_EQ(Utf8(last), kLastRegionItem);
        EXPECT_TRUE(::GetMenuState(menu, n - 2, MF_BYPOSITION) & MF_GRAYED) << "before the first capture";
        EXPECT_EQ(::GetMenuItemID(menu, n - 1), static_cast<UINT>(IDM_ABOUTBOX));
        wchar_t item[128] = L"";
        ::GetMenuStringW(menu, n - 1, item, 128, MF_BYPOSITION);
        EXPECT_EQ(Utf8(item), kAboutItem);

        const HICON icon = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME));
        EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageA(tool, WM_GETICON, ICON_BIG, 0)), icon);
        EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageA(tool, WM_GETICON, ICON_SMALL, 0)), icon);
        const auto bitmap = reinterpret_cast<HBITMAP>(
            ::SendMessageA(::GetDlgItem(tool, IDC_CAPTURE), BM_GETIMAGE, IMAGE_BITMAP, 0));
        BITMAP bm{};
        ASSERT_TRUE(::GetObjectA(bitmap, sizeof bm, &bm));
        EXPECT_EQ(bm.bmWidth, 57);
        EXPECT_EQ(bm.bmHeight, 42);
    });
}

// When the taskbar moves, is sized or hidden, the system tells every
// window that the work area changed: the idle tool window goes to the new
// corner, beside the taskbar's clock rather than over it. (Wine changes the
// work area but tells no window, so the test tells the tool window as
// Windows does.)
TEST(ToolWindow, FollowsTheWorkAreasCornerWhenItChanges)
{
    RECT old{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &old, 0);
    RunToolWindow(theTestApp, [&] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        RECT work{old.left, old.top, old.right - 60, old.bottom - 48};  // a taskbar below, a bar on the right
        ::SystemParametersInfoW(SPI_SETWORKAREA, 0, &work, SPIF_SENDCHANGE);
        ::SendMessageW(tool, WM_SETTINGCHANGE, SPI_SETWORKAREA, reinterpret_cast<LPARAM>(L""));
        EXPECT_TRUE(WaitFor([&] { return WindowRect(tool).right == work.right && WindowRect(tool).bottom == work.bottom; },
                            3000))
            << "the tool window is at " << WindowRect(tool).right << ", " << WindowRect(tool).bottom;
        ::SystemParametersInfoW(SPI_SETWORKAREA, 0, &old, SPIF_SENDCHANGE);
        ::SendMessageW(tool, WM_SETTINGCHANGE, SPI_SETWORKAREA, reinterpret_cast<LPARAM>(L""));
        RECT now{};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &now, 0);
        EXPECT_TRUE(WaitFor([&] { return WindowRect(tool).right == old.right && WindowRect(tool).bottom == old.bottom; },
                            3000))
            << "the tool window is at " << WindowRect(tool).right << ", " << WindowRect(tool).bottom << "; work "
            << now.right << ", " << now.bottom << "; old " << old.right << ", " << old.bottom;
    });
    ::SystemParametersInfoW(SPI_SETWORKAREA, 0, &old, SPIF_SENDCHANGE);
}

TEST(ToolWindow, SystemCommandsTenToOneFOpenTheAboutBox)
{
    RunToolWindow(theTestApp, [] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        for (UINT id = 0x10; id <= 0x1F; ++id) {
            ::PostMessageA(tool, WM_SYSCOMMAND, id, 0);
            HWND about = WaitFor([] { return FindUiWindow(kAboutCaption); });
            ASSERT_TRUE(about) << id;
            EXPECT_FALSE(::IsWindowEnabled(tool)) << "the About box is modal";
            ::PostMessageA(about, WM_COMMAND, IDOK, 0);
            ASSERT_TRUE(WaitFor([about] { return !::IsWindow(about); })) << id;
        }
        // The next command up is the system's, not the About box.
        ::PostMessageA(tool, WM_SYSCOMMAND, 0x20, 0);
        ::SendMessageA(tool, WM_NULL, 0, 0);
        EXPECT_FALSE(FindUiWindow(kAboutCaption));
    });
}

TEST(ToolWindow, MissingLayeredFunctionIsReportedAndSetUpCompletes)
{
    g_pszLayeredFunction = "SetLayeredWindowAttributesMissing";
    RunToolWindow(theTestApp, [] {
        const MessageBoxSeen box = TakeMessageBox();
        EXPECT_EQ(box.text, kNoLayeredText);
        EXPECT_FALSE(box.icon);
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        EXPECT_TRUE(::GetWindowLongA(tool, GWL_EXSTYLE) & WS_EX_LAYERED);
        EXPECT_EQ(WindowRect(tool).right, WindowRect(::GetDesktopWindow()).right);
    });
    g_pszLayeredFunction = "SetLayeredWindowAttributes";
}

TEST(Frame, FirstPressOpensATranslucentFrameThatKeepsTheToolDocked)
{
    RunToolWindow(theTestApp, [] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        const RECT t0 = WindowRect(tool);
        Press(tool);
        HWND frame = FrameWindow();
        ASSERT_TRUE(frame);

        EXPECT_TRUE(::GetWindowLongA(frame, GWL_EXSTYLE) & WS_EX_TOPMOST);
        BYTE alpha = 0;
        DWORD flags = 0;
        ASSERT_TRUE(::GetLayeredWindowAttributes(frame, nullptr, &alpha, &flags));
        EXPECT_EQ(alpha, 120);
        EXPECT_EQ(::GetWindow(frame, GW_OWNER), tool);

        MINMAXINFO mmi{};
        ::SendMessageA(frame, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        EXPECT_EQ(mmi.ptMinTrackSize.x, 150);
        EXPECT_EQ(mmi.ptMinTrackSize.y, 150);

        // Moves and size changes dock the tool window, keeping its size.
        const struct { int x, y, w, h; } places[] = {{300, 200, 400, 300}, {120, -40, 150, 150}, {40, 90, 220, 180}};
        for (const auto& p : places) {
            ::SetWindowPos(frame, nullptr, p.x, p.y, p.w, p.h, SWP_NOZORDER | SWP_NOACTIVATE);
            const RECT t = WindowRect(tool);
            const LONG w = t0.right - t0.left;
            EXPECT_EQ(t.left, p.x - w >= 0 ? p.x - w : p.x + p.w) << p.x;
            EXPECT_EQ(t.top, p.y);
            EXPECT_EQ(t.right - t.left, w);
            EXPECT_EQ(t.bottom - t.top, t0.bottom - t0.top);
        }

        // Moving the tool window by itself leaves the frame alone.
        const RECT f = WindowRect(frame);
        ::SetWindowPos(tool, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        const RECT f2 = WindowRect(frame);
        EXPECT_EQ(std::make_pair(f2.left, f2.top), std::make_pair(f.left, f.top));

        // Black ground, white marks, the circle filled with 0x000005.
        RECT c;
        ::GetClientRect(frame, &c);
        const int cx = c.right / 2, cy = c.bottom / 2;
        ::RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        HDC dc = ::GetDC(frame);
        const struct { int x, y; COLORREF colour; } pixels[] = {
            {cx - 40, cy, RGB(0, 0, 0)},      {cx, cy - 12, RGB(5, 0, 0)},  {cx - 12, cy, RGB(255, 255, 255)},
            {30, 10, RGB(255, 255, 255)},     {10, 30, RGB(255, 255, 255)}, {c.right - 55, c.bottom - 10, RGB(255, 255, 255)},
            {c.right - 65, c.bottom - 10, RGB(0, 0, 0)},
        };
        for (const auto& p : pixels)
            EXPECT_EQ(::GetPixel(dc, p.x, p.y), p.colour) << p.x << "," << p.y;
        ::ReleaseDC(frame, dc);

        // Painting creates and frees its pens and brush every time.
        auto repaint = [&](int times) {
            for (int i = 0; i < times; ++i) {
                ::RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
                ::RedrawWindow(tool, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW |
                                                           RDW_ALLCHILDREN);
            }
            ::SendMessageA(frame, WM_NULL, 0, 0);
        };
        repaint(5);
        const long before = process_counts::GdiObjects();
        repaint(300);
        EXPECT_NEAR(Settled(process_counts::GdiObjects, before), before, kSystemNoise);
    });
}

// Without a background brush the frame still paints its marks, and nothing
// is reported: only the pen is checked.
TEST(Frame, PaintsItsMarksWhenTheBackgroundBrushCannotBeMade)
{
    RunToolWindow(theTestApp, [] {
        HWND frame = OpenFrameByPress();
        ASSERT_TRUE(frame);

        static ImportPatch* patch = nullptr;
        ImportPatch noBlackBrush("gdi32.dll", "CreateSolidBrush", reinterpret_cast<const void*>(
            +[](COLORREF colour) -> HBRUSH {
                return colour == RGB(0, 0, 0) ? nullptr
                                              : patch->Original<HBRUSH(WINAPI*)(COLORREF)>()(colour);
            }));
        patch = &noBlackBrush;
        ASSERT_TRUE(noBlackBrush.Applied());
        ::InvalidateRect(frame, nullptr, TRUE);
        // The paint has begun once nothing is left to paint; once the UI
        // thread then takes a message again, the paint has ended, or its box
        // is up.
        EXPECT_TRUE(WaitFor([frame] { return !::GetUpdateRect(frame, nullptr, FALSE); })) << "not painted";
        DWORD_PTR ignored;
        ::SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
        if (FindUiWindow(IsMessageBox))
            ADD_FAILURE() << "reported: " << TakeMessageBox().text;

        RECT c;
        ::GetClientRect(frame, &c);
        HDC dc = ::GetDC(frame);
        EXPECT_EQ(::GetPixel(dc, 30, 10), RGB(255, 255, 255));
        EXPECT_EQ(::GetPixel(dc, c.right / 2, c.bottom / 2 - 12), RGB(5, 0, 0));
        ::ReleaseDC(frame, dc);
    });
}

// The frame's own handlers see the messages of its creation: a template
// below the minimum still gives a frame of 150 x 150.
// What a frame of a test's own (this thread's, for that test alone) is made
// with: the running tool window, and a record of the window worked in.
CWorkedInWindow g_workedIn;
CWnd& RunningTool() { return *CWnd::FromHandle(ToolWindow()); }

TEST(Frame, IsNeverSmallerThanTheMinimumEvenAsItIsCreated)
{
    RunToolWindow(theTestApp, [] {
        ASSERT_TRUE(ToolWindow());
        CVistrelShotDlg frame(RunningTool(), g_workedIn);
        ASSERT_TRUE(frame.Create(IDD_TEST_TINY_FRAME, nullptr));
        const RECT r = WindowRect(frame.m_hWnd);
        EXPECT_EQ(r.right - r.left, 150);
        EXPECT_EQ(r.bottom - r.top, 150);
        frame.DestroyWindow();
    });
}

// A window that another hook refuses to create is neither reported as made
// nor bound to the object.
TEST(Dispatch, ADialogThatAnotherHookRefusesIsNotMade)
{
    HHOOK veto = ::SetWindowsHookExW(
        WH_CBT, [](int code, WPARAM, LPARAM) -> LRESULT { return code == HCBT_CREATEWND; }, nullptr,
        ::GetCurrentThreadId());
    ASSERT_TRUE(veto);
    CWnd noTool;
    CVistrelShotDlg frame(noTool, g_workedIn);
    EXPECT_FALSE(frame.Create(IDD_SHOT_DIALOG, nullptr));
    ::UnhookWindowsHookEx(veto);
    EXPECT_EQ(frame.m_hWnd, nullptr);
}

// A frame whose default processing does what Windows' dialog manager does
// for a dialog that moves onto a monitor of another scale (Wine's does
// nothing): it asks for, and then takes, a size scaled by the new DPI.
class CRescaledFrame : public CVistrelShotDlg {
public:
    using CVistrelShotDlg::CVistrelShotDlg;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == 0x02E4 /* WM_GETDPISCALEDSIZE */) {
            auto* size = reinterpret_cast<SIZE*>(lParam);
            size->cx = size->cx * static_cast<LONG>(wParam) / 96;
            size->cy = size->cy * static_cast<LONG>(wParam) / 96;
            return TRUE;
        }
        if (message == WM_DPICHANGED) {
            const RECT* r = reinterpret_cast<const RECT*>(lParam);
            ::SetWindowPos(m_hWnd, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        return CVistrelShotDlg::DefWindowProc(message, wParam, lParam);
    }
};

// Moved onto a monitor of another scale, the frame keeps its size in pixels:
// it answers the size question with its own size, and leaves the suggested
// rectangle alone, so the dialog manager rescales nothing.
TEST(Frame, KeepsItsSizeOnAMonitorOfAnotherScale)
{
    RunToolWindow(theTestApp, [] {
        ASSERT_TRUE(ToolWindow());
        CRescaledFrame frame(RunningTool(), g_workedIn);
        ASSERT_TRUE(frame.Create(IDD_SHOT_DIALOG, nullptr));
        const RECT before = WindowRect(frame.m_hWnd);
        const LONG w = before.right - before.left, h = before.bottom - before.top;

        SIZE asked{w, h};
        EXPECT_TRUE(::SendMessageW(frame.m_hWnd, 0x02E4 /* WM_GETDPISCALEDSIZE */, 144,
                                   reinterpret_cast<LPARAM>(&asked)));
        EXPECT_EQ(asked.cx, w);
        EXPECT_EQ(asked.cy, h);
        RECT suggested{before.left, before.top, before.left + w * 3 / 2, before.top + h * 3 / 2};
        ::SendMessageW(frame.m_hWnd, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
        const RECT after = WindowRect(frame.m_hWnd);
        EXPECT_EQ(after.right - after.left, w);
        EXPECT_EQ(after.bottom - after.top, h);
        frame.DestroyWindow();
    });
}

// A tool window that the system rescales as it arrives, as it does when the
// window comes onto a monitor of another scale: once armed, its next move
// makes it half as big again.
class CRescaledOnArrival : public CVistrelDlg {
public:
    static inline std::atomic<bool> s_armed{false};

protected:
    LRESULT OnWindowPosChanging(WPARAM, LPARAM lParam)
    {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!(pos->flags & SWP_NOSIZE) && s_armed.exchange(false)) {
            pos->cx = pos->cx * 3 / 2;
            pos->cy = pos->cy * 3 / 2;
        }
        return Default();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRescaledOnArrival, CVistrelDlg)
    ON_MESSAGE(WM_WINDOWPOSCHANGING, OnWindowPosChanging)
END_MESSAGE_MAP()

// Back from off the screen, the tool window's corner is the desktop's even
// when its size changed on the way.
TEST(ToolWindow, ReturnsToTheCornerAtTheSizeItArrivesWith)
{
    RunToolWindow<CRescaledOnArrival>(theTestApp, [] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        const RECT before = WindowRect(tool);
        MoveOffScreen(tool);
        CRescaledOnArrival::s_armed = true;
        PlaceBottomRight(CWnd::FromHandle(tool));
        RECT desktop;
        ::GetWindowRect(::GetDesktopWindow(), &desktop);
        const RECT after = WindowRect(tool);
        EXPECT_EQ(after.right - after.left, (before.right - before.left) * 3 / 2);
        EXPECT_EQ(after.right, desktop.right);
        EXPECT_EQ(after.bottom, desktop.bottom);
    });
}

// A tool window whose default processing of a DPI change does what
// Windows' dialog manager does (Wine's does nothing): where the system has
// per-monitor awareness version 2, it rescales the window's button by the
// new scale; where it knows only the first version (Windows 10 before
// version 1703), it leaves everything as it is.
class CDpiChangingDlg : public CVistrelDlg {
public:
    static inline bool s_rescales = true;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_DPICHANGED)
            return CVistrelDlg::DefWindowProc(message, wParam, lParam);
        if (s_rescales) {
            HWND button = ::GetDlgItem(m_hWnd, IDC_CAPTURE);
            const RECT r = WindowRect(button);
            const int dpi = LOWORD(wParam), was = WindowDpi(m_hWnd);
            ::SetWindowPos(button, nullptr, 0, 0, (r.right - r.left) * dpi / was, (r.bottom - r.top) * dpi / was,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    }
};

SIZE ButtonPictureSize(HWND tool)
{
    BITMAP bm{};
    const auto picture = reinterpret_cast<HBITMAP>(
        ::SendMessageW(::GetDlgItem(tool, IDC_CAPTURE), BM_GETIMAGE, IMAGE_BITMAP, 0));
    ::GetObjectW(picture, sizeof bm, &bm);
    return SIZE{bm.bmWidth, bm.bmHeight};
}

// Moved onto a monitor of twice the scale, the button's picture fits the
// button as the system leaves it: drawn for the new scale where the button
// was rescaled, as it was where it was not.
TEST(ToolWindow, TheButtonsPictureFitsTheButtonAfterAScaleChange)
{
    for (const bool rescales : {true, false}) {
        CDpiChangingDlg::s_rescales = rescales;
        RunToolWindow<CDpiChangingDlg>(theTestApp, [rescales] {
            HWND tool = ToolWindow();
            ASSERT_TRUE(tool);
            const SIZE before = ButtonPictureSize(tool);
            ASSERT_GT(before.cx, 0);
            const int dpi = WindowDpi(tool) * 2;
            RECT suggested = WindowRect(tool);
            ::SendMessageW(tool, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
            const SIZE after = ButtonPictureSize(tool);
            const SIZE expected = rescales ? SIZE{ScaledForDpi(57, dpi), ScaledForDpi(42, dpi)} : before;
            EXPECT_EQ(after.cx, expected.cx) << (rescales ? "rescaled" : "not rescaled");
            EXPECT_EQ(after.cy, expected.cy) << (rescales ? "rescaled" : "not rescaled");
        });
    }
}

// An editor that ends at once, and its log, for many captures in a row.
struct QuickEditor {
    std::string log;
    QuickEditor()
    {
        char dir[MAX_PATH];
        ::GetTempPathA(MAX_PATH, dir);
        log = std::string(dir) + "vistrel-ui-editor.log";
        ::DeleteFileA(log.c_str());
        ::SetEnvironmentVariableA("VISTREL_EDITOR_LOG", log.c_str());
        ::SetEnvironmentVariableA("VISTREL_EDITOR_QUIT", "1");
    }
    ~QuickEditor()
    {
        ::SetEnvironmentVariableA("VISTREL_EDITOR_LOG", nullptr);
        ::SetEnvironmentVariableA("VISTREL_EDITOR_QUIT", nullptr);
        ::DeleteFileA(log.c_str());
    }
    int Starts() const
    {
        std::ifstream in(log);
        int n = 0;
        for (std::string line; std::getline(in, line);)
            ++n;
        return n;
    }
};

TEST(Capture, FiftyCyclesLeaveGdiObjectsAndHandlesUnchanged)
{
    QuickEditor editor;
    RunToolWindow(theTestApp, [&] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        auto cycle = [&] {
            Press(tool);
            ASSERT_TRUE(FrameWindow());
            Press(tool);  // returns when the editor has ended
        };
        for (int i = 0; i < 5; ++i)  // the system's first-use work
            cycle();
        const long gdi = process_counts::GdiObjects();
        const long handles = process_counts::Handles(::GetCurrentProcessId());
        for (int i = 0; i < 50; ++i)
            cycle();
        const long gdiAfter = Settled(process_counts::GdiObjects, gdi);
        const long handlesAfter = Settled([] { return process_counts::Handles(::GetCurrentProcessId()); }, handles);
        std::printf("50 captures: GDI objects %ld -> %ld, handles %ld -> %ld\n", gdi, gdiAfter, handles, handlesAfter);
        EXPECT_NEAR(gdiAfter, gdi, kSystemNoise);
        EXPECT_NEAR(handlesAfter, handles, kSystemNoise);
        EXPECT_EQ(editor.Starts(), 55);
        EXPECT_FALSE(FindUiWindow(IsFrame)) << "a frame was left";
    });
}

// The frame's set-up box runs a message loop that also serves the tool
// window; a press made then is dropped, and the first press completes.
TEST(Capture, APressWhileTheFramesSetUpBoxIsUpIsDropped)
{
    QuickEditor editor;
    g_pszLayeredFunction = "SetLayeredWindowAttributesMissing";
    RunToolWindow(theTestApp, [&] {
        EXPECT_EQ(TakeMessageBox().text, kNoLayeredText);  // the tool window's own
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        PostPress(tool);
        HWND box = WaitForMessageBox();
        ASSERT_TRUE(box);
        Press(tool);  // handled inside the box's loop
        EXPECT_EQ(ReadAndAnswerBox(box).text, kNoLayeredText);
        ASSERT_TRUE(WaitFor([box] { return !::IsWindow(box); }));

        HWND frame = FrameWindow();
        ASSERT_TRUE(frame);
        EXPECT_EQ(WindowRect(tool).right, WindowRect(frame).left);
        EXPECT_EQ(WindowRect(tool).top, WindowRect(frame).top);
        EXPECT_EQ(editor.Starts(), 0) << "the dropped press captured";
        Press(tool);
        EXPECT_EQ(editor.Starts(), 1);
        EXPECT_FALSE(::IsWindow(frame));
    });
    g_pszLayeredFunction = "SetLayeredWindowAttributes";
}

// Width and height of the capture on the Desktop.
std::string CaptureFilePath()
{
    char desktop[MAX_PATH];
    if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, desktop)))
        return "";
    return std::string(desktop) + "\\ScreenShot.BMP";
}

// The last capture's bytes.
std::string ReadCapture()
{
    std::ifstream in(CaptureFilePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::pair<LONG, LONG> CaptureSize()
{
    std::ifstream in(CaptureFilePath(), std::ios::binary);
    BITMAPFILEHEADER bf{};
    BITMAPINFOHEADER bi{};
    in.read(reinterpret_cast<char*>(&bf), sizeof bf);
    in.read(reinterpret_cast<char*>(&bi), sizeof bi);
    return {bi.biWidth, bi.biHeight};
}

TEST(Capture, AHiddenFrameStillGivesTheAreaWhereItStood)
{
    QuickEditor editor;
    RunToolWindow(theTestApp, [&] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        HWND frame = OpenFrameAt(tool, 200, 100, 233, 177);
        ASSERT_TRUE(frame);
        ::ShowWindow(frame, SW_HIDE);
        Press(tool);
        EXPECT_EQ(editor.Starts(), 1);
        EXPECT_EQ(CaptureSize(), std::make_pair(LONG{233}, LONG{177}));
        EXPECT_FALSE(::IsWindow(frame));
        Press(tool);  // idle: a new frame
        EXPECT_TRUE(FrameWindow());
    });
}

// Cancel in the frame (Escape, Alt+F4) ends the framing rather than hide a
// frame that the next press would still capture; OK (Enter) takes the
// capture, as the second press does.
TEST(Capture, OkInTheFrameCapturesAndCancelEndsTheFraming)
{
    QuickEditor editor;
    RunToolWindow(theTestApp, [&] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        const RECT corner = WindowRect(tool);
        for (const WPARAM command : {IDCANCEL, IDOK}) {
            HWND frame = OpenFrameAt(tool, 200, 100, 233, 177);
            ASSERT_TRUE(frame);
            ::SendMessageA(frame, WM_COMMAND, command, 0);
            EXPECT_TRUE(WaitFor([frame] { return !::IsWindow(frame); })) << command;
            EXPECT_TRUE(WaitFor([&] {
                const RECT now = WindowRect(tool);
                return ::EqualRect(&corner, &now) != FALSE;
            })) << command;
            EXPECT_TRUE(WaitFor([&] { return editor.Starts() == (command == IDOK ? 1 : 0); })) << command;
        }
        EXPECT_EQ(CaptureSize(), std::make_pair(LONG{233}, LONG{177}));
        // Idle once the editor's wait is over: a new frame.
        EXPECT_TRUE(WaitFor([tool] { return ::IsWindowEnabled(tool) != FALSE; }));
        Press(tool);
        EXPECT_TRUE(FrameWindow());
    });
}

// The frame is active as it opens, and its keys reach it while the user's
// input method is on: it has no input context, where the tool window has
// one. The dialog manager leaves it the arrows: one moves it a pixel,
// docking the tool window; its window's text is its size.
TEST(Frame, TakesKeysAsItOpensAndShowsItsSize)
{
    RunToolWindow(theTestApp, [] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        Press(tool);
        HWND frame = FrameWindow();
        ASSERT_TRUE(frame);
        EXPECT_EQ(::GetForegroundWindow(), frame);
        EXPECT_TRUE(::ImmGetContext(tool)) << "the test proves nothing where no window has a context";
        EXPECT_FALSE(::ImmGetContext(frame));

        ::SetWindowPos(frame, nullptr, 300, 200, 240, 180, SWP_NOZORDER);
        EXPECT_EQ(WindowText(frame), "240 × 180");
        ::PostMessageW(frame, WM_KEYDOWN, VK_RIGHT, kArrowKey);
        ::PostMessageW(frame, WM_KEYDOWN, VK_DOWN, kArrowKey);
        ::SendMessageW(frame, WM_NULL, 0, 0);
        EXPECT_TRUE(WaitFor([frame] { return WindowRect(frame).left == 301 && WindowRect(frame).top == 201; }))
            << WindowRect(frame).left << "," << WindowRect(frame).top;
        // Docked as the frame's move is handled, which this thread may see
        // begin before it ends.
        EXPECT_TRUE(WaitFor([tool] { return WindowRect(tool).right == 301 && WindowRect(tool).top == 201; }))
            << WindowRect(tool).right << "," << WindowRect(tool).top;
    });
}

// While a modal window of the program is open (here the About box), the
// frame takes no command: its keys, Enter, Escape and the double-click do
// nothing, and no capture runs under the box. Once it closes they work.
TEST(Frame, TakesNoCommandWhileAModalWindowIsOpen)
{
    QuickEditor editor;
    RunToolWindow(theTestApp, [&] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        HWND frame = OpenFrameAt(tool, 300, 200, 240, 180);
        ASSERT_TRUE(frame);
        ::PostMessageA(tool, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
        HWND about = WaitFor([] { return FindUiWindow(kAboutCaption); });
        ASSERT_TRUE(about);
        ::PostMessageW(frame, WM_KEYDOWN, VK_RIGHT, kArrowKey);
        ::PostMessageW(frame, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(120, 20));
        ::PostMessageW(frame, WM_COMMAND, IDOK, 0);
        ::PostMessageW(frame, WM_COMMAND, IDCANCEL, 0);
        ::SendMessageW(frame, WM_NULL, 0, 0);
        ::SendMessageW(tool, WM_NULL, 0, 0);
        ::Sleep(300);
        const RECT still = WindowRect(frame);
        EXPECT_TRUE(::IsWindow(frame));
        EXPECT_EQ(still.left, 300);
        EXPECT_EQ(still.right - still.left, 240);
        EXPECT_EQ(editor.Starts(), 0) << "a capture ran under the About box";
        ::PostMessageA(about, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitFor([about] { return !::IsWindow(about); }));
        ::PostMessageW(frame, WM_KEYDOWN, VK_RIGHT, kArrowKey);
        EXPECT_TRUE(WaitFor([frame] { return WindowRect(frame).left == 301; }));
        ::PostMessageW(frame, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(WaitFor([&] { return editor.Starts() == 1; }));
    });
}

// With NumLock on, Windows lets Shift go for the keypad's arrows and sends
// them as arrows: such an arrow sizes the frame as Shift with an arrow key
// does. The arrow keys themselves still move it.
TEST(Frame, TheKeypadsArrowsUnderNumLockSizeAsWithShift)
{
    RunToolWindow(theTestApp, [] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        HWND frame = OpenFrameAt(tool, 300, 200, 240, 180);
        ASSERT_TRUE(frame);
        bool sized = false, moved = false;
        {
            const HeldKeys numLock({VK_NUMLOCK}, 1);  // toggled on
            ASSERT_TRUE(numLock.Attached());
            ::PostMessageW(frame, WM_KEYDOWN, VK_RIGHT, kKeypadArrow);
            sized = WaitFor([frame] { return WindowRect(frame).right == 541; }, 3000);
            ::PostMessageW(frame, WM_KEYDOWN, VK_RIGHT, kArrowKey);
            moved = WaitFor([frame] { return WindowRect(frame).left == 301; }, 3000);
        }
        EXPECT_TRUE(sized) << "the keypad's arrow did not size: " << WindowRect(frame).left << ","
                           << WindowRect(frame).right;
        EXPECT_TRUE(moved) << "the arrow key did not move";
    });
}

// A frame whose drawing a test can ask for, part by part.
class CDrawnFrame : public CVistrelShotDlg {
public:
    using CVistrelShotDlg::CVistrelShotDlg;
    using CVistrelShotDlg::Draw;
    using CVistrelShotDlg::Part;
};

// The pixels that one part of the frame's drawing lights, for a client area
// of w x h at a scale: drawn by the frame itself into a bitmap, white on
// black.
std::vector<bool> DrawnPixels(CDrawnFrame& frame, int w, int h, int dpi, CDrawnFrame::Part parts)
{
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<bool> lit(static_cast<size_t>(w) * h);
    CDC dc;
    if (!bitmap || !dc.CreateCompatibleDC(nullptr))
        return lit;
    const HGDIOBJ old = dc.SelectObject(bitmap);
    std::memset(bits, 0, lit.size() * 4);
    frame.Draw(dc, RECT{0, 0, w, h}, dpi, parts);
    ::GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    for (size_t i = 0; i < lit.size(); ++i)
        lit[i] = (pixels[i] & 0xFFFFFF) != 0;
    dc.SelectObject(old);
    ::DeleteObject(bitmap);
    return lit;
}

// Painted for real, the readout lights no pixel that a mark lights, at the
// scales Windows offers (110 % to 200 %, custom ones included) and from the
// smallest frame's client area up; and where there is room, it is there.
TEST(Frame, TheReadoutIsClearOfTheMarksAtEveryScale)
{
    RunToolWindow(theTestApp, [] {
        ASSERT_TRUE(ToolWindow());
        CDrawnFrame frame(RunningTool(), g_workedIn);
        ASSERT_TRUE(frame.Create(IDD_SHOT_DIALOG, nullptr));
        RECT window = WindowRect(frame.m_hWnd), client{};
        ::GetClientRect(frame.m_hWnd, &client);
        const int border = (window.right - window.left) - client.right;
        for (const int dpi : {106, 110, 115, 120, 144, 168, 192}) {
            // Client areas from that of the smallest frame with Windows 10's
            // borders at 200 % up; the readout shows the window's size.
            for (const int size : {110, 118, 126, 134, 142, 150, 166, 200, 260, 400}) {
                ::SetWindowPos(frame.m_hWnd, nullptr, 200, 100, size + border, size + border,
                               SWP_NOZORDER | SWP_NOACTIVATE);
                const int w = size, h = size;
                const std::vector<bool> marks = DrawnPixels(frame, w, h, dpi, CDrawnFrame::Part::Marks);
                const std::vector<bool> readout = DrawnPixels(frame, w, h, dpi, CDrawnFrame::Part::Readout);
                // Clear: no readout pixel on a mark's pixel or next to one.
                size_t touching = 0, text = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        if (!readout[static_cast<size_t>(y) * w + x])
                            continue;
                        ++text;
                        for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
                            for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx)
                                if (marks[static_cast<size_t>(ny) * w + nx]) {
                                    ++touching;
                                    ny = h;
                                    break;
                                }
                    }
                EXPECT_EQ(touching, 0u) << size << " at " << dpi << " DPI: readout pixels on or by the marks";
                if (size >= 260) {
                    EXPECT_GT(text, 20u) << size << " at " << dpi << " DPI: no readout";
                }
            }
        }
        frame.DestroyWindow();
    });
}

bool LetsTheMouseThrough(HWND frame)
{
    return (::GetWindowLongW(frame, GWL_EXSTYLE) & (WS_EX_TRANSPARENT | WS_EX_NOACTIVATE)) ==
           (WS_EX_TRANSPARENT | WS_EX_NOACTIVATE);
}

// Ctrl+Enter starts the timed capture: the frame lets the mouse through and
// takes no activation, and nothing is captured yet. The button stops it:
// the frame takes the mouse again and the framing goes on. Started again,
// it captures the frame's area at its end, as Enter does.
TEST(TimedCapture, TheButtonStopsTheCountdownAndItsEndCaptures)
{
    QuickEditor editor;
    RunToolWindow(theTestApp, [&] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        const RECT corner = WindowRect(tool);
        HWND frame = OpenFrameAt(tool, 200, 100, 233, 177);
        ASSERT_TRUE(frame);
        const auto ctrlEnter = [frame] {
            const HeldKeys ctrl({VK_CONTROL});
            ::SendMessageW(frame, WM_COMMAND, IDOK, 0);
        };
        ctrlEnter();
        EXPECT_TRUE(LetsTheMouseThrough(frame));
        ::Sleep(1500);
        EXPECT_EQ(editor.Starts(), 0) << "captured before the countdown's end";
        Press(tool);
        EXPECT_TRUE(::IsWindow(frame));
        EXPECT_FALSE(LetsTheMouseThrough(frame)) << "the button did not stop the countdown";
        ::Sleep(kCountdownSeconds * 1000);
        EXPECT_EQ(editor.Starts(), 0) << "a stopped countdown captured";

        const DWORD started = ::GetTickCount();
        ctrlEnter();
        EXPECT_TRUE(WaitFor([&] { return editor.Starts() == 1; }, (kCountdownSeconds + 5) * 1000));
        const DWORD took = ::GetTickCount() - started;
        EXPECT_GE(took, kCountdownSeconds * 1000u - 50);
        EXPECT_FALSE(::IsWindow(frame));
        EXPECT_EQ(CaptureSize(), std::make_pair(LONG{233}, LONG{177}));
        EXPECT_TRUE(WaitFor([&] {
            const RECT now = WindowRect(tool);
            return ::EqualRect(&corner, &now) != FALSE;
        }));
    });
}

// The countdown hands the desktop back: the activation goes to the window
// the user worked in before pressing the button, and the keys typed during
// the countdown are that window's, not the frame's. The button then stops
// it, and nothing was captured.
TEST(TimedCapture, TheCountdownGivesTheActivationBackToTheWindowWorkedIn)
{
    QuickEditor editor;
    ProbeWindow worked({60, 60, 360, 260}, RGB(0, 128, 255));
    RunToolWindow(theTestApp, [&] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        ::SetForegroundWindow(worked.Handle());
        ASSERT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == worked.Handle(); }));
        ClickAt(CentreOf(::GetDlgItem(tool, IDC_CAPTURE)));  // as the user presses it
        HWND frame = FrameWindow();
        ASSERT_TRUE(frame);
        ASSERT_TRUE(WaitFor([frame] { return ::GetForegroundWindow() == frame; })) << "the frame opened inactive";
        const RECT placed = WindowRect(frame);
        SendKeys({VK_CONTROL, VK_RETURN});
        EXPECT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == worked.Handle(); }, 3000))
            << "the frame kept the activation";
        EXPECT_TRUE(LetsTheMouseThrough(frame));
        const int before = worked.KeysTaken();
        for (int i = 0; i < 5; ++i)
            SendKeys({VK_RIGHT});
        EXPECT_TRUE(WaitFor([&] { return worked.KeysTaken() >= before + 5; }, 3000))
            << "the window worked in got " << worked.KeysTaken() - before << " of 5 keys";
        const RECT now = WindowRect(frame);
        EXPECT_TRUE(::EqualRect(&now, &placed)) << "the keys moved the frame";
        Press(tool);
        EXPECT_FALSE(LetsTheMouseThrough(frame));
        EXPECT_EQ(editor.Starts(), 0);
    });
}

// Where the keys still reach the frame during a countdown (no window of
// the user's is left to take them), it takes none: no arrow moves it, no
// digit opens a size, Enter captures nothing and Escape does not put it
// away.
TEST(TimedCapture, TheFrameTakesNoKeyWhileCounting)
{
    QuickEditor editor;
    RunToolWindow(theTestApp, [&] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        HWND frame = OpenFrameAt(tool, 200, 100, 233, 177);
        ASSERT_TRUE(frame);
        {
            const HeldKeys ctrl({VK_CONTROL});
            ::SendMessageW(frame, WM_COMMAND, IDOK, 0);
        }
        ASSERT_TRUE(LetsTheMouseThrough(frame));
        ::SendMessageW(frame, WM_KEYDOWN, VK_RIGHT, kArrowKey);
        ::SendMessageW(frame, WM_CHAR, '6', 1);
        ::SendMessageW(frame, WM_COMMAND, IDOK, 0);
        ::SendMessageW(frame, WM_COMMAND, IDCANCEL, 0);
        ::Sleep(300);
        const RECT now = WindowRect(frame);
        const RECT placed{200, 100, 433, 277};
        EXPECT_TRUE(::EqualRect(&now, &placed)) << "a key moved the frame";
        EXPECT_EQ(WindowText(frame), "233 \xC3\x97 177") << "a digit opened a size";
        EXPECT_TRUE(::IsWindowVisible(frame)) << "Escape put it away";
        EXPECT_EQ(editor.Starts(), 0) << "Enter captured";
        Press(tool);
    });
}

// A countdown that reaches zero while the About box is open takes no
// capture, and leaves a frame that takes the mouse again and shows its
// size: it is dragged by its inside as before.
TEST(TimedCapture, ACountdownEndingUnderTheAboutBoxGivesTheFrameTheMouseBack)
{
    QuickEditor editor;
    RunToolWindow(theTestApp, [&] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        HWND frame = OpenFrameAt(tool, 300, 200, 300, 200);
        ASSERT_TRUE(frame);
        {
            const HeldKeys ctrl({VK_CONTROL});
            ::SendMessageW(frame, WM_COMMAND, IDOK, 0);
        }
        ASSERT_TRUE(LetsTheMouseThrough(frame));
        ::PostMessageW(tool, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
        HWND about = WaitFor([] { return FindUiWindow(kAboutCaption); });
        ASSERT_TRUE(about);
        ::Sleep(kCountdownSeconds * 1000 + 700);
        ::PostMessageW(about, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitFor([about] { return !::IsWindow(about); }));
        EXPECT_EQ(editor.Starts(), 0) << "captured under the About box";
        ASSERT_TRUE(::IsWindow(frame));
        EXPECT_FALSE(LetsTheMouseThrough(frame)) << "the frame still lets the mouse through";
        EXPECT_EQ(WindowText(frame), "300 \xC3\x97 200");
        const POINT from = CentreOf(frame);
        DragFrom(from, POINT{from.x + 40, from.y + 30});
        EXPECT_TRUE(WaitFor([frame] { return WindowRect(frame).left == 340 && WindowRect(frame).top == 230; }, 3000))
            << "the frame was not dragged: it is at " << WindowRect(frame).left << ", " << WindowRect(frame).top;
    });
}

// The clipboard's device-independent bitmap: its header and its bytes.
std::string ClipboardDib()
{
    std::string bytes;
    if (!::OpenClipboard(nullptr))
        return bytes;
    if (HANDLE data = ::GetClipboardData(CF_DIB))
        if (const void* p = ::GlobalLock(data)) {
            bytes.assign(static_cast<const char*>(p), ::GlobalSize(data));
            ::GlobalUnlock(data);
        }
    ::CloseClipboard();
    return bytes;
}

void PutTextOnClipboard(const char* text)
{
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::memcpy(::GlobalLock(h), text, std::strlen(text) + 1);
    ::GlobalUnlock(h);
    ::SetClipboardData(CF_TEXT, h);
    ::CloseClipboard();
}

std::string ClipboardText()
{
    std::string text;
    if (!::OpenClipboard(nullptr))
        return text;
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(::GlobalLock(data));
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

// Ctrl+C in the frame puts the frame's picture on the clipboard, the same
// pixels as the grab of its area, opaque to any reader (a window of known
// colour beneath comes out as that colour, fourth byte 255): no file, no
// editor, the tool window back in its corner and a sign that goes by
// itself.
TEST(Clipboard, CtrlCPutsTheFramesPictureThereAndNothingElse)
{
    QuickEditor editor;
    PutTextOnClipboard("before");
    ProbeWindow beneath({200, 100, 433, 277}, RGB(10, 200, 30));
    RunToolWindow(theTestApp, [&] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        const RECT corner = WindowRect(tool);
        const auto before = CaptureSize();
        HWND frame = OpenFrameAt(tool, 200, 100, 233, 177);
        ASSERT_TRUE(frame);
        {
            const HeldKeys ctrl({VK_CONTROL});
            ::SendMessageW(frame, WM_KEYDOWN, 'C', 1);
        }
        ASSERT_TRUE(WaitFor([frame] { return !::IsWindow(frame); }));
        HWND sign = WaitFor([] { return FindUiWindow(kCopiedText); });
        EXPECT_TRUE(sign) << "no sign of the copy";
        EXPECT_TRUE(WaitFor([] { return !FindUiWindow(kCopiedText); }, 4000)) << "the sign stays";
        const RECT back = WindowRect(tool);
        EXPECT_TRUE(::EqualRect(&corner, &back));
        EXPECT_EQ(editor.Starts(), 0);
        EXPECT_EQ(CaptureSize(), before) << "a file was written";

        const std::string dib = ClipboardDib();
        ASSERT_GE(dib.size(), sizeof(BITMAPINFOHEADER));
        const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
        EXPECT_EQ(header->biWidth, 233);
        EXPECT_EQ(header->biHeight, 177);
        ASSERT_EQ(header->biBitCount, 32);
        const auto* pixels = reinterpret_cast<const unsigned char*>(dib.data() + sizeof(BITMAPINFOHEADER));
        size_t wrong = 0;
        for (size_t i = 0; i + 4 <= dib.size() - sizeof(BITMAPINFOHEADER); i += 4)
            wrong += !(pixels[i] == 30 && pixels[i + 1] == 200 && pixels[i + 2] == 10 && pixels[i + 3] == 255);
        EXPECT_EQ(wrong, 0u) << "pixels not the window's colour, fully opaque";
        CScreenShot shot;
        shot.m_rcCapture = {200, 100, 433, 277};
        HANDLE grabbed = shot.CaptureToDIB();
        ASSERT_TRUE(grabbed);
        MakeOpaque(grabbed, ::GlobalSize(grabbed));
        EXPECT_TRUE(dib == std::string(static_cast<const char*>(grabbed), ::GlobalSize(grabbed)))
            << "not the pixels of the frame's area";
        ::GlobalFree(grabbed);
    });
}

// A clipboard that another program holds open cannot take the picture: a
// message says so, and the clipboard keeps what it had.
TEST(Clipboard, AClipboardHeldElsewhereIsReportedAndKeepsItsContents)
{
    QuickEditor editor;
    PutTextOnClipboard("kept");
    RunToolWindow(theTestApp, [&] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        HWND frame = OpenFrameAt(tool, 200, 100, 233, 177);
        ASSERT_TRUE(frame);
        // Another program, a copy of this one, holds the clipboard open.
        HANDLE held = ::CreateEventW(nullptr, TRUE, FALSE, L"VistrelTestClipboardHeld");
        HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, L"VistrelTestClipboardRelease");
        wchar_t self[MAX_PATH];
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring command = L"\"" + std::wstring(self) + L"\" --hold-clipboard";
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        ASSERT_TRUE(::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
        ASSERT_EQ(::WaitForSingleObject(held, 20000), WAIT_OBJECT_0);
        {
            const HeldKeys ctrl({VK_CONTROL});  // until the key is handled
            ::PostMessageW(frame, WM_KEYDOWN, 'C', 1);
            WaitForMessageBox();
        }
        EXPECT_EQ(TakeMessageBox().text, kNotCopiedText);
        ::SetEvent(release);
        ::WaitForSingleObject(pi.hProcess, 20000);
        for (HANDLE h : {pi.hThread, pi.hProcess, held, release})
            ::CloseHandle(h);
        EXPECT_EQ(ClipboardText(), "kept");
        EXPECT_EQ(editor.Starts(), 0);
    });
}

namespace {
// The system's save dialog of the UI thread, driven as the user drives it.
struct SaveDialogDriver {
    HWND dialog = nullptr;

    static bool IsSaveDialog(HWND h) { return ::GetDlgItem(h, 0x470) && ::GetDlgItem(h, 0x47C); }
    bool Wait()
    {
        dialog = WaitFor([] { return FindUiWindow(IsSaveDialog); });
        return dialog != nullptr;
    }
    std::string Name() const { return WindowText(::GetDlgItem(dialog, 0x47C)); }
    // A name typed, and a type chosen in the list (0 PNG, 1 JPEG, 2 BMP).
    void Choose(const std::wstring& name, int type) const
    {
        HWND types = ::GetDlgItem(dialog, 0x470);
        ::SendMessageW(types, CB_SETCURSEL, static_cast<WPARAM>(type), 0);
        // As a choice in the list tells the dialog: changed, then taken.
        for (const WORD code : {CBN_SELCHANGE, CBN_SELENDOK})
            ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(0x470, code), reinterpret_cast<LPARAM>(types));
        ::SendMessageW(::GetDlgItem(dialog, 0x47C), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    void Save() const { ::PostMessageW(dialog, WM_COMMAND, IDOK, 0); }
    void Cancel() const { ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); }
};

void CtrlS(HWND frame)
{
    const HeldKeys ctrl({VK_CONTROL});
    ::SendMessageW(frame, WM_KEYDOWN, 'S', 1);
}

// A picture file's pixels as the system's imaging component decodes it,
// blue, green, red, top row first; its size in w and h.
std::vector<BYTE> DecodedPixels(const std::wstring& path, UINT& w, UINT& h)
{
    std::vector<BYTE> pixels;
    w = h = 0;
    const HRESULT apartment = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IWICImagingFactory* factory = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) &&
        SUCCEEDED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                     WICDecodeMetadataCacheOnDemand, &decoder)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
        SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat24bppBGR, WICBitmapDitherTypeNone, nullptr, 0,
                                        WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(converter->GetSize(&w, &h))) {
        pixels.resize(static_cast<size_t>(w) * h * 3);
        if (FAILED(converter->CopyPixels(nullptr, w * 3, static_cast<UINT>(pixels.size()), pixels.data())))
            pixels.clear();
    }
    for (IUnknown* p : {static_cast<IUnknown*>(converter), static_cast<IUnknown*>(frame),
                        static_cast<IUnknown*>(decoder), static_cast<IUnknown*>(factory)})
        if (p)
            p->Release();
    if (SUCCEEDED(apartment))
        ::CoUninitialize();
    return pixels;
}

// The screen's pixels of r, as the grab reads them, in the same order.
std::vector<BYTE> ScreenPixels(const RECT& r)
{
    CScreenShot shot;
    shot.m_rcCapture = r;
    HANDLE dib = shot.CaptureToDIB();
    std::vector<BYTE> pixels;
    if (!dib)
        return pixels;
    const auto* bi = static_cast<const BITMAPINFOHEADER*>(dib);
    const int w = bi->biWidth, h = bi->biHeight;
    const auto* bits = static_cast<const BYTE*>(dib) + bi->biSize;
    for (int y = 0; y < h; ++y) {
        const BYTE* row = bits + static_cast<size_t>(h - 1 - y) * w * 4;  // 32 bits, bottom-up
        for (int x = 0; x < w; ++x)
            pixels.insert(pixels.end(), row + 4 * x, row + 4 * x + 3);
    }
    ::GlobalFree(dib);
    return pixels;
}

// A baseline JPEG's size from its start-of-frame marker; 0 x 0 without one.
std::pair<int, int> BaselineJpegSize(const std::string& bytes)
{
    for (size_t i = 2; i + 9 < bytes.size(); ++i)
        if (static_cast<BYTE>(bytes[i]) == 0xFF && static_cast<BYTE>(bytes[i + 1]) == 0xC0) {
            const auto at = [&](size_t k) { return static_cast<BYTE>(bytes[k]); };
            return {at(i + 7) << 8 | at(i + 8), at(i + 5) << 8 | at(i + 6)};
        }
    return {0, 0};
}

std::string FileBytes(const std::wstring& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

// Ctrl+S takes the frame's picture as Enter does and asks where it goes,
// offering a name from the capture's time: the format follows the
// extension typed, else the type chosen; PNG and BMP hold the screen's
// pixels exactly, JPEG is baseline and of the frame's size. Nothing else
// is written, no editor starts, the frame is gone and the tool window in
// its corner.
TEST(Save, CtrlSSavesInTheFormatTypedOrChosen)
{
    QuickEditor editor;
    ScratchFolder folder;
    const RECT area{220, 140, 220 + 233, 140 + 177};
    ProbeWindow beneath(area, ProbeWindow::kPattern);
    RunToolWindow(theTestApp, [&] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        const RECT corner = WindowRect(tool);
        const auto before = CaptureSize();
        const std::vector<BYTE> seen = ScreenPixels(area);
        const struct { const char* typed; int type; const char* file; const char* format; } cases[] = {
            {"shot", 0, "shot.png", "png"},
            {"shot.jpg", 0, "shot.jpg", "jpeg"},
            {"pic", 2, "pic.bmp", "bmp"},
            {"Photo.JPEG", 2, "Photo.JPEG", "jpeg"},
            {"plain", 1, "plain.jpg", "jpeg"},
        };
        for (const auto& c : cases) {
            HWND frame = OpenFrameAt(tool, area.left, area.top, area.right - area.left, area.bottom - area.top);
            ASSERT_TRUE(frame);
            CtrlS(frame);
            SaveDialogDriver dialog;
            ASSERT_TRUE(dialog.Wait()) << c.typed;
            if (c.type == 0) {
                SYSTEMTIME now;
                ::GetLocalTime(&now);
                EXPECT_EQ(dialog.Name().rfind("ScreenShot " + std::to_string(now.wYear) + "-", 0), 0u) << dialog.Name();
                EXPECT_EQ(dialog.Name().size(), std::string("ScreenShot 2026-12-13 120501").size()) << dialog.Name();
            }
            dialog.Choose((folder.Root() / c.typed).wstring(), c.type);
            dialog.Save();
            ASSERT_TRUE(WaitFor([frame] { return !::IsWindow(frame); })) << c.typed;
            const std::wstring saved = (folder.Root() / c.file).wstring();
            const std::string bytes = FileBytes(saved);
            if (bytes.empty()) {
                std::string seenNames;
                for (const std::string& n : folder.Entries())
                    seenNames += n + " ";
                FAIL() << c.file << " not written; the folder holds " << seenNames;
            }
            if (std::string(c.format) == "jpeg") {
                EXPECT_EQ(bytes.compare(0, 2, "\xFF\xD8"), 0) << c.file;
                EXPECT_EQ(BaselineJpegSize(bytes), std::make_pair(233, 177)) << c.file;
            } else {
                EXPECT_EQ(bytes.compare(0, 2, std::string(c.format) == "png" ? "\x89P" : "BM"), 0) << c.file;
                UINT w = 0, h = 0;
                const std::vector<BYTE> decoded = DecodedPixels(saved, w, h);
                EXPECT_EQ(std::make_pair(w, h), std::make_pair(233u, 177u)) << c.file;
                EXPECT_TRUE(decoded == seen) << c.file << ": not the screen's pixels";
            }
        }
        EXPECT_EQ(folder.Entries().size(), std::size(cases)) << "other files written";
        EXPECT_EQ(editor.Starts(), 0);
        EXPECT_EQ(CaptureSize(), before) << "ScreenShot.BMP was written";
        const RECT now = WindowRect(tool);
        EXPECT_TRUE(::EqualRect(&now, &corner)) << "the tool window is not in its corner";
    });
}

// Cancel gives the frame back where it was, the tool window docked to it,
// and nothing is written; the frame takes keys again.
TEST(Save, CancelGivesTheFrameBackWhereItWas)
{
    QuickEditor editor;
    RunToolWindow(theTestApp, [&] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        HWND frame = OpenFrameAt(tool, 300, 200, 260, 190);
        ASSERT_TRUE(frame);
        const auto before = CaptureSize();
        CtrlS(frame);
        SaveDialogDriver dialog;
        ASSERT_TRUE(dialog.Wait());
        dialog.Cancel();
        ASSERT_TRUE(WaitFor([&] { return !::IsWindow(dialog.dialog); }));
        EXPECT_TRUE(WaitFor([frame] { return WindowRect(frame).left == 300 && WindowRect(frame).top == 200; }))
            << "the frame is at " << WindowRect(frame).left << ", " << WindowRect(frame).top;
        EXPECT_EQ(WindowRect(frame).right, 560);
        EXPECT_TRUE(WaitFor([&] { return WindowRect(tool).right == 300 && WindowRect(tool).top == 200; }))
            << "the tool window is not docked";
        ::SendMessageW(frame, WM_KEYDOWN, VK_RIGHT, kArrowKey);
        EXPECT_EQ(WindowRect(frame).left, 301) << "the frame takes no key";
        EXPECT_EQ(editor.Starts(), 0);
        EXPECT_EQ(CaptureSize(), before);
    });
}

namespace {
ImportPatch* g_refusingCreates = nullptr;

// A folder that takes no new file.
HANDLE WINAPI RefusingNewFiles(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD disposition, DWORD flags, HANDLE templateFile)
{
    if (disposition == CREATE_NEW && std::wstring(name).find(L"refusing") != std::wstring::npos) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return g_refusingCreates->Original<decltype(&::CreateFileW)>()(name, access, share, security, disposition,
                                                                   flags, templateFile);
}
}  // namespace

// A file that cannot be written is reported, naming it; the frame then
// comes back for another try.
TEST(Save, AFolderThatRefusesTheFileIsReportedAndTheFrameComesBack)
{
    ScratchFolder folder;
    const auto refusing = folder.Root() / "refusing";
    std::filesystem::create_directory(refusing);
    ImportPatch patch("kernel32.dll", "CreateFileW", reinterpret_cast<const void*>(&RefusingNewFiles));
    g_refusingCreates = &patch;
    ASSERT_TRUE(patch.Applied());
    RunToolWindow(theTestApp, [&] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        HWND frame = OpenFrameAt(tool, 300, 200, 260, 190);
        ASSERT_TRUE(frame);
        CtrlS(frame);
        SaveDialogDriver dialog;
        ASSERT_TRUE(dialog.Wait());
        dialog.Choose((refusing / "shot.png").wstring(), 0);
        dialog.Save();
        const MessageBoxSeen box = TakeMessageBox();
        EXPECT_EQ(box.text.rfind(kNotSavedText, 0), 0u) << box.text;
        EXPECT_NE(box.text.find("shot.png"), std::string::npos) << box.text;
        EXPECT_TRUE(WaitFor([frame] { return ::IsWindow(frame) && WindowRect(frame).left == 300; }))
            << "the frame did not come back";
        EXPECT_TRUE(std::filesystem::is_empty(refusing));
    });
}

// Where a scrolling capture reads the screen: the frame's inside, short of
// the ring the frame becomes (at 96 DPI).
RECT ScrollArea(HWND frame)
{
    RECT client;
    ::GetClientRect(frame, &client);
    ::MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return RECT{client.left + 6, client.top + 6, client.right - 6, client.bottom - 6};
}

void StartScrolling(HWND frame)
{
    const HeldKeys shift({VK_SHIFT});
    ::SendMessageW(frame, WM_COMMAND, IDOK, 0);
}

// A frame at 200, 100 of 260 x 300, shown a moment, then a scrolling
// capture started in it and given a moment for its first picture.
HWND ScrollingFrame(HWND tool)
{
    HWND frame = OpenFrameAt(tool, 200, 100, 260, 300);
    if (!frame)
        return nullptr;
    ::Sleep(300);
    StartScrolling(frame);
    ::Sleep(300);
    return frame;
}

// Notches of the wheel where the pointer is, as the user turns it.
void Wheel(POINT at, int notches)
{
    ::SetCursorPos(at.x, at.y);
    for (int i = 0; i < notches; ++i) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_WHEEL;
        in.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
        ::SendInput(1, &in, sizeof in);
        ::Sleep(150);
    }
}

// How many of a bottom-up 32-bit DIB's pixels are not the page's from
// page row `top` and column `left` down, the fourth byte aside.
size_t PixelsNotThePages(const BITMAPINFOHEADER& bi, int left, int top)
{
    const auto* rows = reinterpret_cast<const DWORD*>(&bi + 1);
    size_t wrong = 0;
    for (int y = 0; y < bi.biHeight; ++y)
        for (int x = 0; x < bi.biWidth; ++x) {
            const COLORREF c = ProbeWindow::PageColour(left + x, top + y);
            const DWORD want = GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
            wrong += (rows[static_cast<size_t>(bi.biHeight - 1 - y) * bi.biWidth + x] & 0xFFFFFF) != want;
        }
    return wrong;
}

// Shift+Enter starts a scrolling capture: the frame lets the mouse through
// its middle and gives the activation back, and the wheel there scrolls the
// page beneath, notch by notch. Ctrl+C, taken from the window worked in,
// ends it and puts the page on the clipboard: the area's rows from the
// page's top down to the last one shown, each once and nothing of the
// frame; no file, no editor. The keys are the page's again afterwards.
TEST(ScrollCapture, CtrlCPutsTheWholePageOnTheClipboardAndGivesTheKeysBack)
{
    QuickEditor editor;
    ProbeWindow page({150, 80, 550, 560}, ProbeWindow::kPage);
    RunToolWindow(theTestApp, [&] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        const auto before = CaptureSize();
        PutTextOnClipboard("before");  // no picture there yet
        // The user works in the page, then presses the button.
        ::SetForegroundWindow(page.Handle());
        ASSERT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == page.Handle(); }));
        ClickAt(CentreOf(::GetDlgItem(tool, IDC_CAPTURE)));
        HWND frame = FrameWindow();
        ASSERT_TRUE(frame);
        ::SetWindowPos(frame, nullptr, 200, 100, 260, 300, SWP_NOZORDER);
        ::Sleep(300);
        StartScrolling(frame);
        ASSERT_TRUE(LetsTheMouseThrough(frame));
        EXPECT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == page.Handle(); }, 3000))
            << "the activation is not the page's";
        const RECT area = ScrollArea(frame);
        const int w = area.right - area.left, h = area.bottom - area.top;
        ::Sleep(300);
        Wheel(POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2}, 6);
        ASSERT_EQ(page.Offset(), 6 * ProbeWindow::kNotch) << "the wheel did not reach the page";
        const std::string size = std::to_string(w) + " \xC3\x97 " + std::to_string(h + 6 * ProbeWindow::kNotch);
        EXPECT_TRUE(WaitFor([&] { return WindowText(frame).rfind(size, 0) == 0; }, 3000))
            << "the frame's text is " << WindowText(frame) << ", not " << size;
        SendKeys({VK_CONTROL, 'C'});
        ASSERT_TRUE(WaitFor([frame] { return !::IsWindow(frame); }));
        // The frame goes before the picture is handed over.
        std::string dib;
        EXPECT_TRUE(WaitFor([&dib] { return !(dib = ClipboardDib()).empty(); }, 3000));
        ASSERT_GE(dib.size(), sizeof(BITMAPINFOHEADER));
        const auto& bi = *reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
        ASSERT_EQ(bi.biWidth, w);
        ASSERT_EQ(bi.biHeight, h + 6 * ProbeWindow::kNotch);
        ASSERT_EQ(dib.size(), sizeof bi + size_t{4} * w * bi.biHeight);
        EXPECT_EQ(PixelsNotThePages(bi, area.left - 150, area.top - 80), 0u);
        EXPECT_EQ(static_cast<unsigned char>(dib[sizeof bi + 3]), 255) << "not opaque";
        EXPECT_EQ(editor.Starts(), 0);
        EXPECT_EQ(CaptureSize(), before) << "a file was written";
        const int keys = page.KeysTaken();
        SendKeys({VK_RETURN});
        EXPECT_TRUE(WaitFor([&] { return page.KeysTaken() == keys + 1; }, 3000)) << "Enter is still taken";
    });
}

// Escape, taken the same way, drops the scrolling capture: the frame is
// whole again where it was, takes the mouse and the activation, shows its
// size, and nothing is captured; Enter is the other windows' again.
TEST(ScrollCapture, EscapeDropsItAndGivesTheFrameBack)
{
    QuickEditor editor;
    ProbeWindow page({150, 80, 550, 560}, ProbeWindow::kPage);
    RunToolWindow(theTestApp, [&] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        HWND frame = ScrollingFrame(tool);
        ASSERT_TRUE(frame);
        ASSERT_TRUE(LetsTheMouseThrough(frame));
        const RECT area = ScrollArea(frame);
        Wheel(POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2}, 2);
        SendKeys({VK_ESCAPE});
        EXPECT_TRUE(WaitFor([frame] { return !LetsTheMouseThrough(frame); }, 3000));
        EXPECT_TRUE(WaitFor([frame] { return ::GetForegroundWindow() == frame; }, 3000));
        HRGN region = ::CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(::GetWindowRgn(frame, region), ERROR) << "the frame is still a ring";
        ::DeleteObject(region);
        const RECT placed{200, 100, 460, 400};
        EXPECT_TRUE(WaitFor([&] { const RECT now = WindowRect(frame); return ::EqualRect(&placed, &now) != FALSE; }, 3000));
        EXPECT_TRUE(WaitFor([frame] { return WindowText(frame) == "260 \xC3\x97 300"; }, 3000)) << WindowText(frame);
        ::SetForegroundWindow(page.Handle());
        ASSERT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == page.Handle(); }, 3000));
        const int keys = page.KeysTaken();
        SendKeys({VK_RETURN});
        EXPECT_TRUE(WaitFor([&] { return page.KeysTaken() == keys + 1; }, 3000)) << "Enter is still taken";
        EXPECT_EQ(editor.Starts(), 0);
        EXPECT_TRUE(::IsWindow(frame));
    });
}

// Enter before anything scrolled takes the frame's picture, as Enter always
// does; the tool window's button ends a scrolling capture as Enter does,
// the page stitched into ScreenShot.BMP and the editor started on it.
TEST(ScrollCapture, EnterBeforeAnyScrollTakesTheFrameAndTheButtonEndsOne)
{
    QuickEditor editor;
    ProbeWindow page({150, 80, 550, 560}, ProbeWindow::kPage);
    RunToolWindow(theTestApp, [&] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        HWND frame = ScrollingFrame(tool);
        ASSERT_TRUE(frame);
        ASSERT_TRUE(LetsTheMouseThrough(frame));
        SendKeys({VK_RETURN});
        ASSERT_TRUE(WaitFor([&] { return editor.Starts() == 1; }));
        EXPECT_EQ(CaptureSize(), std::make_pair(LONG{260}, LONG{300}));
        ASSERT_TRUE(WaitFor([tool] { return ::IsWindowEnabled(tool) != FALSE; }));

        frame = ScrollingFrame(tool);  // its first picture, of the page's top
        ASSERT_TRUE(frame);
        const RECT area = ScrollArea(frame);
        Wheel(POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2}, 3);
        ::Sleep(300);
        Press(tool);
        ASSERT_TRUE(WaitFor([&] { return editor.Starts() == 2; }));
        EXPECT_EQ(CaptureSize(), std::make_pair(area.right - area.left,
                                                area.bottom - area.top + 3 * ProbeWindow::kNotch));
        std::ifstream in(CaptureFilePath(), std::ios::binary);
        std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(file.size(), sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER));
        EXPECT_EQ(PixelsNotThePages(*reinterpret_cast<const BITMAPINFOHEADER*>(file.data() + sizeof(BITMAPFILEHEADER)),
                                    area.left - 150, area.top - 80),
                  0u);
    });
}

// The About box opened during a scrolling capture has its keys: Enter
// closes it, and the capture goes on; Enter then ends it, the page stitched
// into the file.
TEST(ScrollCapture, TheAboutBoxKeepsItsKeysAndTheCaptureGoesOn)
{
    QuickEditor editor;
    ProbeWindow page({150, 80, 550, 560}, ProbeWindow::kPage);
    RunToolWindow(theTestApp, [&] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        HWND frame = ScrollingFrame(tool);
        ASSERT_TRUE(frame);
        const RECT area = ScrollArea(frame);
        Wheel(POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2}, 2);
        ::PostMessageW(tool, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
        HWND about = WaitFor([] { return FindUiWindow(kAboutCaption); });
        ASSERT_TRUE(about);
        ASSERT_TRUE(WaitFor([about] { return ::GetForegroundWindow() == about; }, 3000));
        ::Sleep(100);
        SendKeys({VK_RETURN});
        const bool closed = WaitFor([about] { return !::IsWindow(about); }, 3000);
        if (!closed)
            ::PostMessageW(about, WM_COMMAND, IDOK, 0);  // so that the tool window can close
        ASSERT_TRUE(closed) << "Enter did not reach the About box";
        ::Sleep(300);
        EXPECT_EQ(editor.Starts(), 0) << "Enter for the About box ended the capture";
        EXPECT_TRUE(LetsTheMouseThrough(frame)) << "the capture did not go on";
        Wheel(POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2}, 1);
        ::Sleep(300);
        SendKeys({VK_RETURN});
        ASSERT_TRUE(WaitFor([&] { return editor.Starts() == 1; }));
        EXPECT_EQ(CaptureSize(), std::make_pair(area.right - area.left,
                                                area.bottom - area.top + 3 * ProbeWindow::kNotch));
    });
}

// The system menu's item captures the last area again, at once and with no
// frame; before the first capture it is greyed and does nothing.
TEST(LastRegion, TheSystemMenuCapturesTheLastAreaAgain)
{
    QuickEditor editor;
    RunToolWindow(theTestApp, [&] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        HMENU menu = ::GetSystemMenu(tool, FALSE);
        ::SendMessageW(tool, WM_SYSCOMMAND, IDM_LAST_REGION, 0);
        EXPECT_EQ(editor.Starts(), 0) << "captured before any capture";
        HWND frame = OpenFrameAt(tool, 240, 130, 211, 163);
        ASSERT_TRUE(frame);
        Press(tool);
        ASSERT_EQ(editor.Starts(), 1);
        EXPECT_FALSE(::GetMenuState(menu, IDM_LAST_REGION, MF_BYCOMMAND) & MF_GRAYED);
        const std::string first = ReadCapture();
        ::SendMessageW(tool, WM_SYSCOMMAND, IDM_LAST_REGION, 0);
        EXPECT_EQ(editor.Starts(), 2);
        EXPECT_FALSE(FindUiWindow(IsFrame)) << "a frame opened";
        EXPECT_EQ(CaptureSize(), std::make_pair(LONG{211}, LONG{163}));
        EXPECT_EQ(ReadCapture(), first) << "not the same pixels";
    });
}

TEST(Capture, APictureThatIsNotSavedIsReportedAndNoEditorStarts)
{
    QuickEditor editor;
    auto& calls = TheGrabCalls();
    const auto realAlloc = calls.GlobalAlloc;
    calls.GlobalAlloc = [](UINT, SIZE_T) -> HGLOBAL { return nullptr; };
    RunToolWindow(theTestApp, [&] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        Press(tool);
        ASSERT_TRUE(FrameWindow());
        PostPress(tool);
        const MessageBoxSeen box = TakeMessageBox();
        EXPECT_EQ(box.caption, "ui_test");
        EXPECT_EQ(box.text.rfind(kNotSavedText, 0), 0u) << box.text;
        EXPECT_NE(box.text.find("\\ScreenShot.BMP"), std::string::npos) << box.text;
        EXPECT_TRUE(IsSystemIcon(box.icon, IDI_EXCLAMATION));
        EXPECT_EQ(editor.Starts(), 0);
        Press(tool);  // idle again: the next press opens a frame
        EXPECT_TRUE(FrameWindow());
    });
    calls.GlobalAlloc = realAlloc;
}

// An exception anywhere in the capture, here out of memory as the Desktop
// folder is looked up (while the windows are off the screen), leaves no
// frame: the tool window is back in its corner, and the next press opens a
// new frame in the middle.
TEST(Capture, AnExceptionInTheCaptureLeavesNoFrame)
{
    QuickEditor editor;
    ImportPatch outOfMemory("shell32.dll", "SHGetMalloc",
                            reinterpret_cast<const void*>(+[](LPMALLOC*) -> HRESULT { throw CMemoryException(); }));
    ASSERT_TRUE(outOfMemory.Applied());
    RunToolWindow(theTestApp, [&] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        const RECT corner = WindowRect(tool);
        Press(tool);
        HWND frame = FrameWindow();
        ASSERT_TRUE(frame);
        const RECT opened = WindowRect(frame);
        ::SetWindowPos(frame, nullptr, 100, 80, 300, 200, SWP_NOZORDER);
        PostPress(tool);
        EXPECT_EQ(TakeMessageBox().text, "メモリが不足しています。");
        ASSERT_FALSE(::IsWindow(frame)) << "the frame was left";
        const RECT back = WindowRect(tool);
        EXPECT_TRUE(::EqualRect(&corner, &back)) << "the tool window is not in its corner";
        DWORD affinity = 0xFF;
        if (SystemCanExcludeFromCapture()) {
            ASSERT_TRUE(::GetWindowDisplayAffinity(tool, &affinity));
            EXPECT_EQ(affinity, DWORD{WDA_NONE}) << "the tool window is still left out of captures";
        }
        EXPECT_EQ(editor.Starts(), 0);
        Press(tool);
        frame = FrameWindow();
        ASSERT_TRUE(frame);
        const RECT reopened = WindowRect(frame);
        EXPECT_TRUE(::EqualRect(&opened, &reopened)) << "not a new frame in the middle";
    });
}

namespace {
// What a compatibility mode for Windows 7 makes the version calls report.
BOOL WINAPI VerifyAsWindows7(LPOSVERSIONINFOEXW, DWORD, DWORDLONG) { return FALSE; }
NTSTATUS WINAPI GetVersionAsWindows7(PRTL_OSVERSIONINFOW version)
{
    version->dwMajorVersion = 6;
    version->dwMinorVersion = 1;
    version->dwBuildNumber = 7601;
    return 0;
}
}  // namespace

// Whether the windows can be left out of captures is told by the kernel's
// own numbers, not by the calls that a compatibility mode answers for
// Windows 7 (it does so by patching the program's imports, as here): the
// lane that reports Windows 11 can, the one that reports Windows 7 cannot.
TEST(CaptureExclusion, IsToldByTheRealVersionWhateverACompatibilityModeReports)
{
    ImportPatch verify("kernel32.dll", "VerifyVersionInfoW", reinterpret_cast<const void*>(&VerifyAsWindows7));
    ImportPatch version("ntdll.dll", "RtlGetVersion", reinterpret_cast<const void*>(&GetVersionAsWindows7));
    ASSERT_TRUE(verify.Applied() || version.Applied());
    const char* lane = std::getenv("VISTREL_LANE");
    ASSERT_TRUE(lane);
    EXPECT_EQ(SystemCanExcludeFromCapture(), std::strcmp(lane, "wine10") == 0);
}

// Touch and pen are input wherever the system has them, whatever version of
// Windows it reports: a copy of this program run as in a compatibility mode
// for Windows 7 (Wine's version for one program) waits for and discards the
// same classes of input as this one. Where the system is Windows 11, they
// are among them.
TEST(ModalWait, InputClassesAreWhatTheSystemHasWhateverItsReportedVersion)
{
    wchar_t self[MAX_PATH], temp[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring copy = std::wstring(temp) + L"vistrel_as_windows7.exe";
    ASSERT_TRUE(::CopyFileW(self, copy.c_str(), FALSE));
    const wchar_t key[] = L"Software\\Wine\\AppDefaults\\vistrel_as_windows7.exe";
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, key, L"Version", REG_SZ, L"win7", sizeof L"win7"), ERROR_SUCCESS);
    std::wstring command = L"\"" + copy + L"\" --input-classes";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(::CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    ::WaitForSingleObject(pi.hProcess, 30000);
    DWORD classes = 0;
    ::GetExitCodeProcess(pi.hProcess, &classes);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    ::RegDeleteKeyW(HKEY_CURRENT_USER, key);
    ::DeleteFileW(copy.c_str());

    ASSERT_NE(classes, kNotAsWindows7) << "the copy was not told Windows 7";
    EXPECT_EQ(classes, AfxInputQueueClasses());
    if (AfxWindowsIsAtLeast(10, 0, 22000)) {
        constexpr UINT kTouchAndPen = 0x0800 | 0x1000;  // QS_TOUCH, QS_POINTER
        EXPECT_EQ(AfxInputQueueClasses() & kTouchAndPen, kTouchAndPen);
    }
}

// A shell folder that names every item with the record it is given.
class NamingFolder : public IShellFolder {
public:
    explicit NamingFolder(STRRET name) : m_name(name) {}
    STDMETHODIMP GetDisplayNameOf(PCUITEMID_CHILD, SHGDNF, STRRET* pName) override
    {
        *pName = m_name;
        if (m_name.uType == STRRET_WSTR) {  // the caller's to free
            const size_t bytes = (std::wcslen(m_name.pOleStr) + 1) * sizeof(WCHAR);
            pName->pOleStr = static_cast<LPWSTR>(::CoTaskMemAlloc(bytes));
            std::memcpy(pName->pOleStr, m_name.pOleStr, bytes);
        }
        return S_OK;
    }
    STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP ParseDisplayName(HWND, IBindCtx*, LPWSTR, ULONG*, PIDLIST_RELATIVE*, ULONG*) override { return E_NOTIMPL; }
    STDMETHODIMP EnumObjects(HWND, SHCONTF, IEnumIDList**) override { return E_NOTIMPL; }
    STDMETHODIMP BindToObject(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void**) override { return E_NOTIMPL; }
    STDMETHODIMP BindToStorage(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void**) override { return E_NOTIMPL; }
    STDMETHODIMP CompareIDs(LPARAM, PCUIDLIST_RELATIVE, PCUIDLIST_RELATIVE) override { return E_NOTIMPL; }
    STDMETHODIMP CreateViewObject(HWND, REFIID, void**) override { return E_NOTIMPL; }
    STDMETHODIMP GetAttributesOf(UINT, PCUITEMID_CHILD_ARRAY, SFGAOF*) override { return E_NOTIMPL; }
    STDMETHODIMP GetUIObjectOf(HWND, UINT, PCUITEMID_CHILD_ARRAY, REFIID, UINT*, void**) override { return E_NOTIMPL; }
    STDMETHODIMP SetNameOf(HWND, PCUITEMID_CHILD, LPCWSTR, SHGDNF, PITEMID_CHILD*) override { return E_NOTIMPL; }

private:
    STRRET m_name;
};

// The path comes whole in any length and letter, never cut to MAX_PATH or
// narrowed to the code page; a narrow one is read no further than its
// record's MAX_PATH bytes.
TEST(OutputLocation, DisplayNamesBecomeWholePaths)
{
    const std::wstring longName = L"C:\\users\\Zoë\\" + std::wstring(300, L'長') + L"\\Desktop";
    STRRET wide{STRRET_WSTR, {}};
    wide.pOleStr = const_cast<LPWSTR>(longName.c_str());
    STRRET narrow{STRRET_CSTR, {}};
    std::strcpy(narrow.cStr, "C:\\Desktop");
    STRRET unterminated{STRRET_CSTR, {}};
    std::memset(unterminated.cStr, 'a', sizeof unterminated.cStr);
    const struct { STRRET name; int result; std::wstring path; } cases[] = {
        {wide, 1, longName},
        {narrow, 1, L"C:\\Desktop"},
        {unterminated, 0, L"unchanged"},
    };
    for (const auto& c : cases) {
        NamingFolder folder(c.name);
        CString path(L"unchanged");
        EXPECT_EQ(StrRetToPath(&folder, nullptr, SHGDN_FORPARSING, path), c.result);
        EXPECT_TRUE(path == c.path.c_str()) << Utf8(static_cast<LPCTSTR>(path));
    }
}

// A tool window whose button throws each of the class library's exceptions.
class CThrowingDlg : public CDialog {
public:
    CThrowingDlg() : CDialog(IDD_VISTREL_DIALOG) {}
    static inline int s_next = 0;

protected:
    void OnThrow()
    {
        switch (s_next++ % 4) {
        case 0: throw CFileException(CFileException::diskFull, ERROR_DISK_FULL, CString(L"Z:\\full.bmp"));
        case 1: throw CFileException(CFileException::genericException, ERROR_ACCESS_DENIED, CString(L"Z:\\locked.bmp"));
        case 2: throw CResourceException();
        default: throw CMemoryException();
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingDlg, CDialog)
    ON_BN_CLICKED(IDC_CAPTURE, OnThrow)
END_MESSAGE_MAP()

TEST(Dispatch, AnExceptionLeavingAHandlerIsShownAndTheLoopGoesOn)
{
    RunToolWindow<CThrowingDlg>(theTestApp, [] {
        HWND tool = ToolWindow();
        ASSERT_TRUE(tool);
        const struct { const char* text; LPCWSTR icon; } expected[] = {
            {"Z:\\full.bmp への書き込み中にディスクがいっぱいになりました。", IDI_HAND},
            {"Z:\\locked.bmp への書き込み中にエラーが発生しました。", IDI_HAND},
            {"リソースが不足しています。", IDI_HAND},
            {"メモリが不足しています。", IDI_EXCLAMATION},
        };
        for (const auto& e : expected) {
            PostPress(tool);
            const MessageBoxSeen box = TakeMessageBox();
            EXPECT_EQ(box.caption, "ui_test");
            EXPECT_EQ(box.text, e.text);
            EXPECT_TRUE(IsSystemIcon(box.icon, e.icon)) << e.text;
            EXPECT_FALSE(IsSystemIcon(box.icon, e.icon == IDI_HAND ? IDI_EXCLAMATION : IDI_HAND));
        }
        EXPECT_TRUE(::IsWindowVisible(tool));
    });
}

}  // namespace

int main(int argc, char** argv)
{
    // As a copy told to be Windows 7: the input classes it waits for, as its
    // exit code.
    if (argc == 2 && std::strcmp(argv[1], "--input-classes") == 0)
        return AfxWindowsIsAtLeast(6, 2) ? static_cast<int>(kNotAsWindows7) : static_cast<int>(AfxInputQueueClasses());

    // As another program that holds the clipboard open until told.
    if (argc == 2 && std::strcmp(argv[1], "--hold-clipboard") == 0) {
        if (!::OpenClipboard(nullptr))
            return 1;
        ::SetEvent(::OpenEventW(EVENT_MODIFY_STATE, FALSE, L"VistrelTestClipboardHeld"));
        ::WaitForSingleObject(::OpenEventW(SYNCHRONIZE, FALSE, L"VistrelTestClipboardRelease"), 30000);
        ::CloseClipboard();
        return 0;
    }

    // A run for a given system code page must get it, or it proves nothing.
    if (const char* acp = std::getenv("VISTREL_EXPECT_ACP"))
        if (::GetACP() != std::strtoul(acp, nullptr, 10)) {
            std::fprintf(stderr, "system code page %u, expected %s\n", ::GetACP(), acp);
            return 1;
        }
    ui_driver::g_uiThread = ::GetCurrentThreadId();
    theTestApp.InitApplication(::GetModuleHandleA(nullptr));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
