// What a Windows program sees of the system it runs on, for tests that must
// be sure of their set-up. Commands:
//   load NAME   loads the library NAME as a program does by default
//               (LoadLibraryA) and prints "loaded" or "not loaded"
//   system      prints the Windows version the system reports, its code
//               page, its DPI, the monitors, the virtual screen and the
//               Desktop folder, as key=value lines (the folder in UTF-8)
//   windows     prints each visible top-level window: its window rectangle
//               (left, top, right, bottom) and its caption in UTF-8
//   answers CAPTION
//               of the top-level window so captioned: whether the system
//               takes it for hung (IsHungAppWindow) and whether it answers
//               a WM_NULL within 2 s, as "hung=0 answered=1"
//   close CAPTION
//               posts WM_CLOSE to that window, as another program asks a
//               window to close
//   hold PATH   opens the file sharing nothing, prints "held" and keeps it
//               open until its standard input ends
//   window X Y W H [OPTION...]
//               shows a window of that rectangle, painted in coloured
//               bands, prints "shown" once it is painted and keeps it until
//               its standard input ends. Options: hidden: a topmost window
//               that is never shown, prints "made"; class=NAME: of that
//               window class (the desktop's own, the taskbar's); topmost;
//               bottom: beneath every other window, as the desktop's are;
//               maximised: a captioned window, maximised where the system
//               puts maximised windows (the rectangle is its restored one);
//               popup: a click in it opens a topmost magenta window, as a
//               menu opens, 40 pixels right and down of its corner, 120 x 80
//               ("Probe popup"), and prints "popup" once it is painted;
//               line=X: a vertical line, one pixel wide, of pure green at
//               the client's column X; keys: prints "key" and the key's
//               code for each key it is given
//   foreground  prints the caption of the window that has the activation
//   elements X Y
//               shows a window of 760 x 460 at X, Y with a pane (a child
//               window) holding a button (a grandchild), and panels nested
//               three deep drawn beside them without windows; prints each
//               element's rectangle ("NAME X Y W H") and "shown", and keeps
//               it until its standard input ends
//   document X Y W H [smooth] [render=PATH]
//               shows a long document that the wheel scrolls (in steps
//               with smooth), a header and a status bar that stay
//               put; prints "content TOP BOTTOM line L lines N" and
//               "shown", then "offset PIXELS" at each scroll, until its
//               standard input ends; with render=, first writes the
//               document's lines as a BMP file, top row first
//   child CAPTION TEXT|class=NAME
//               prints the rectangle of the child window with that text or
//               class (or its child's) in the window with that caption
//   clipboard PATH
//               writes the clipboard's device-independent bitmap as a BMP
//               file and prints its width and height; exit code 1 if the
//               clipboard has none
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "MessageBoxReader.h"

namespace {
int g_lineAt = -1;  // the green line's column, if any

void FillWith(HDC dc, const RECT& r, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
}

// Answers WM_PAINT by drawing the client area with draw(dc, client).
template <typename Draw>
LRESULT Painted(HWND hwnd, Draw draw)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(hwnd, &ps);
    RECT client;
    ::GetClientRect(hwnd, &client);
    draw(dc, client);
    ::EndPaint(hwnd, &ps);
    return 0;
}

// A window of coloured bands, each 7 pixels wide, with a white stripe every
// 11 rows: no two places of it look alike for long.
LRESULT CALLBACK BandsProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    return Painted(hwnd, [](HDC dc, const RECT& client) {
        for (int x = 0; x < client.right; x += 7)
            FillWith(dc, RECT{x, 0, x + 7, client.bottom}, RGB((x * 37) & 255, (x * 91) & 255, 200 - (x & 127)));
        for (int y = 5; y < client.bottom; y += 11)
            FillWith(dc, RECT{0, y, client.right, y + 2}, RGB(255, 255, 255));
        if (g_lineAt >= 0)
            FillWith(dc, RECT{g_lineAt, 0, g_lineAt + 1, client.bottom}, RGB(0, 255, 0));
    });
}

// A topmost window of one colour, as a menu or a tooltip stands above
// topmost windows.
LRESULT CALLBACK PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    return Painted(hwnd, [](HDC dc, const RECT& client) { FillWith(dc, client, RGB(255, 0, 255)); });
}

// The bands, telling each key given to them.
LRESULT CALLBACK BandsTellingKeysProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN) {
        std::printf("key %u\n", static_cast<unsigned>(wParam));
        std::fflush(stdout);
        return 0;
    }
    return BandsProc(hwnd, message, wParam, lParam);
}

// The bands, and on a click the popup.
LRESULT CALLBACK BandsWithPopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN) {
        RECT r;
        ::GetWindowRect(hwnd, &r);
        WNDCLASSW wc{};
        wc.lpfnWndProc = PopupProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VistrelProbePopup";
        ::RegisterClassW(&wc);
        HWND popup = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, wc.lpszClassName,
                                       L"Probe popup", WS_POPUP | WS_VISIBLE, r.left + 40, r.top + 40, 120, 80, hwnd,
                                       nullptr, wc.hInstance, nullptr);
        ::UpdateWindow(popup);
        std::puts("popup");
        std::fflush(stdout);
        return 0;
    }
    return BandsProc(hwnd, message, wParam, lParam);
}

// Serves the thread's windows (they repaint what others uncover) until
// standard input ends.
void ServeUntilInputEnds()
{
    const DWORD thread = ::GetCurrentThreadId();
    HANDLE reader = ::CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            while (std::getchar() != EOF) {
            }
            ::PostThreadMessageW(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(p)), WM_QUIT, 0, 0);
            return 0;
        },
        reinterpret_cast<LPVOID>(static_cast<UINT_PTR>(thread)), 0, nullptr);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
        ::DispatchMessageW(&msg);
    ::WaitForSingleObject(reader, INFINITE);
    ::CloseHandle(reader);
}

// Panels drawn without child windows, nested three deep, each a one-pixel
// border on a fill of its own, with lines of text inside the innermost:
// the part of a window that a browser or a new app draws itself.
constexpr RECT kOuterPanel{360, 20, 740, 440}, kMiddlePanel{380, 40, 720, 420}, kInnerPanel{420, 80, 680, 380};

LRESULT CALLBACK ElementsProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    return Painted(hwnd, [](HDC dc, const RECT& client) {
        FillWith(dc, client, RGB(240, 240, 240));
        const struct { RECT r; COLORREF border, fill; } panels[] = {
            {kOuterPanel, RGB(120, 120, 120), RGB(255, 255, 255)},
            {kMiddlePanel, RGB(40, 80, 160), RGB(220, 232, 250)},
            {kInnerPanel, RGB(60, 60, 60), RGB(255, 255, 255)},
        };
        for (const auto& p : panels) {
            FillWith(dc, p.r, p.border);
            FillWith(dc, RECT{p.r.left + 1, p.r.top + 1, p.r.right - 1, p.r.bottom - 1}, p.fill);
        }
        ::SetBkMode(dc, TRANSPARENT);
        for (int y = kInnerPanel.top + 12; y + 14 < kInnerPanel.bottom; y += 18) {
            RECT line{kInnerPanel.left + 10, y, kInnerPanel.right - 10, y + 16};
            ::DrawTextW(dc, L"A card of text, drawn without a window.", -1, &line, DT_SINGLELINE);
        }
    });
}

// A window of the test's own with a pane (a child window) holding a button
// (a grandchild), and beside them panels drawn without windows; prints each
// element's rectangle on the screen, then keeps the window until standard
// input ends.
int ShowElementsUntilInputEnds(int x, int y)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = ElementsProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VistrelProbeElements";
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    ::RegisterClassW(&wc);
    HWND hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"Probe elements", WS_POPUP | WS_VISIBLE, x, y, 760, 460,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    HWND pane = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_WHITERECT, 20, 20, 300,
                                  260, hwnd, nullptr, wc.hInstance, nullptr);
    HWND button = ::CreateWindowExW(0, L"BUTTON", L"Button", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 40, 40, 200, 160,
                                    pane, nullptr, wc.hInstance, nullptr);
    if (!hwnd || !pane || !button)
        return 1;
    ::UpdateWindow(hwnd);
    const auto print = [](const char* name, RECT r) {
        std::printf("%s %ld %ld %ld %ld\n", name, r.left, r.top, r.right - r.left, r.bottom - r.top);
    };
    RECT r;
    ::GetWindowRect(hwnd, &r);
    print("window", r);
    ::GetWindowRect(pane, &r);
    print("pane", r);
    ::GetWindowRect(button, &r);
    print("button", r);
    for (const auto& [name, panel] : {std::pair{"outer", kOuterPanel}, std::pair{"middle", kMiddlePanel},
                                      std::pair{"inner", kInnerPanel}})
        print(name, RECT{panel.left + x, panel.top + y, panel.right + x, panel.bottom + y});
    std::puts("shown");
    std::fflush(stdout);
    ServeUntilInputEnds();
    ::DestroyWindow(hwnd);
    return 0;
}

// A long document that the wheel scrolls, as a program's would: a header
// and a status bar that stay put, and between them lines of 20 pixels, each
// of its own colour and text, with a stretch of blank ones. A scroll moves
// what is shown and paints the lines it uncovers afterwards, as programs
// do; "smooth" scrolls each notch in steps of a quarter of what is pending.
namespace document {
constexpr int kHeader = 36, kFooter = 20, kLine = 20, kLines = 400, kNotch = 3 * kLine;
int g_offset = 0, g_pending = 0;
bool g_smooth = false;
HFONT g_font = nullptr;

bool Blank(int line) { return line >= 30 && line < 42; }

// Document rows [from, to) into dc, whose row 0 is document row `from`.
void DrawLines(HDC dc, int width, int from, int to, int top)
{
    ::SelectObject(dc, g_font);
    ::SetBkMode(dc, TRANSPARENT);
    for (int line = std::max(0, from / kLine); line * kLine < to && line < kLines; ++line) {
        const int y = top + line * kLine - from;
        const RECT r{0, y, width, y + kLine};
        FillWith(dc, r, Blank(line) ? RGB(255, 255, 255) : RGB(200 + line * 7 % 56, 210 + line * 13 % 46, 230 - line % 30));
        if (Blank(line))
            continue;
        ::SetTextColor(dc, RGB(line * 37 % 120, 0, line * 53 % 160));
        wchar_t text[96];
        ::wsprintfW(text, L"Line %d of the document %ls", line, line % 3 ? L"with some words" : L"- a shorter one");
        RECT t{8 + line % 5 * 6, y + 2, width, y + kLine};
        ::DrawTextW(dc, text, -1, &t, DT_SINGLELINE | DT_NOPREFIX);
    }
}

RECT Content(HWND hwnd)
{
    RECT c;
    ::GetClientRect(hwnd, &c);
    return RECT{0, kHeader, c.right, c.bottom - kFooter};
}

// Whether the document could move all of dy.
bool ScrollBy(HWND hwnd, int dy)
{
    const RECT content = Content(hwnd);
    const int most = kLines * kLine - (content.bottom - content.top);
    const int to = std::clamp(g_offset + dy, 0, std::max(0, most));
    if (to == g_offset)
        return dy == 0;
    ::ScrollWindowEx(hwnd, 0, g_offset - to, &content, &content, nullptr, nullptr, SW_INVALIDATE);
    const bool all = to == g_offset + dy;
    g_offset = to;
    std::printf("offset %d\n", g_offset);
    std::fflush(stdout);
    return all;
}

LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEWHEEL: {
        const int dy = -GET_WHEEL_DELTA_WPARAM(wParam) * kNotch / WHEEL_DELTA;
        if (!g_smooth) {
            ScrollBy(hwnd, dy);
        } else {
            g_pending += dy;
            ::SetTimer(hwnd, 1, 15, nullptr);
        }
        return 0;
    }
    case WM_TIMER: {
        // A quarter of what is pending, at least a quarter notch: notches
        // that come fast scroll faster, as browsers' do.
        const int quarter = std::max(std::abs(g_pending) / 4, kNotch / 4);
        const int step = g_pending > 0 ? std::min(g_pending, quarter) : std::max(g_pending, -quarter);
        g_pending -= step;
        if (!ScrollBy(hwnd, step))
            g_pending = 0;  // at an end: the rest is dropped
        if (!g_pending)
            ::KillTimer(hwnd, 1);
        return 0;
    }
    case WM_PAINT:
        return Painted(hwnd, [hwnd](HDC dc, const RECT& client) {
            const RECT content = Content(hwnd);
            DrawLines(dc, client.right, g_offset, g_offset + content.bottom - content.top, content.top);
            FillWith(dc, RECT{0, 0, client.right, kHeader}, RGB(30, 40, 70));
            FillWith(dc, RECT{0, content.bottom, client.right, client.bottom}, RGB(230, 230, 230));
            ::SetTextColor(dc, RGB(255, 255, 255));
            RECT header{10, 10, client.right, kHeader};
            ::DrawTextW(dc, L"Sticky header of the document", -1, &header, DT_SINGLELINE);
            ::SetTextColor(dc, RGB(20, 20, 20));
            RECT status{10, content.bottom + 2, client.right, client.bottom};
            ::DrawTextW(dc, L"Status: ready", -1, &status, DT_SINGLELINE);
        });
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// Writes the whole document's lines, of the window's width, as a 24-bit
// BMP file, top row first: what a scrolling capture stitches.
bool Render(const char* path, int width)
{
    const int height = kLines * kLine;
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bmp = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = ::SelectObject(dc, bmp);
    DrawLines(dc, width, 0, height, 0);
    ::GdiFlush();
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    BITMAPFILEHEADER fh{0x4D42, static_cast<DWORD>(14 + 40 + stride * height), 0, 0, 54};
    FILE* f = std::fopen(path, "wb");
    bool ok = f != nullptr;
    if (f) {
        std::fwrite(&fh, 14, 1, f);
        std::fwrite(&bi.bmiHeader, 40, 1, f);
        ok = std::fwrite(bits, stride, height, f) == static_cast<size_t>(height);
        std::fclose(f);
    }
    ::SelectObject(dc, old);
    ::DeleteObject(bmp);
    ::DeleteDC(dc);
    return ok;
}
}  // namespace document

// Shows the document at the rectangle; prints its content area's rows on
// the screen and its geometry, and each scroll's offset, until standard
// input ends.
int ShowDocumentUntilInputEnds(int x, int y, int w, int h, bool smooth, const char* render)
{
    using namespace document;
    g_smooth = smooth;
    g_font = ::CreateFontW(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0,
                           L"Tahoma");
    if (render && !Render(render, w))
        return 1;
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VistrelProbeDocument";
    wc.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    ::RegisterClassW(&wc);
    HWND hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"Probe document", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr,
                                  nullptr, wc.hInstance, nullptr);
    if (!hwnd)
        return 1;
    ::UpdateWindow(hwnd);
    std::printf("content %d %d line %d lines %d\n", y + kHeader, y + h - kFooter, kLine, kLines);
    std::puts("shown");
    std::fflush(stdout);
    ServeUntilInputEnds();
    ::DestroyWindow(hwnd);
    return 0;
}

struct ProbeOptions {
    bool hidden = false, topmost = false, bottom = false, maximised = false, popup = false, keys = false;
    std::wstring className = L"VistrelProbeWindow";
};

// Shows the bands at the rectangle (or makes a hidden topmost window there)
// until standard input ends.
int ShowWindowUntilInputEnds(int x, int y, int w, int h, const ProbeOptions& o)
{
    const bool hidden = o.hidden;
    WNDCLASSW wc{};
    wc.lpfnWndProc = o.popup ? BandsWithPopupProc : o.keys ? BandsTellingKeysProc : BandsProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = o.className.c_str();
    ::RegisterClassW(&wc);
    const DWORD style = o.maximised ? WS_OVERLAPPEDWINDOW : WS_POPUP;
    HWND hwnd = ::CreateWindowExW(hidden || o.topmost ? WS_EX_TOPMOST : 0, wc.lpszClassName, L"Probe window",
                                  style | (hidden ? 0 : WS_VISIBLE), x, y, w, h, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    if (!hwnd)
        return 1;
    if (o.maximised)
        ::ShowWindow(hwnd, SW_MAXIMIZE);
    if (o.bottom)
        ::SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::UpdateWindow(hwnd);
    std::puts(hidden ? "made" : "shown");
    std::fflush(stdout);
    ServeUntilInputEnds();
    ::DestroyWindow(hwnd);
    return 0;
}

// Argument i as the system was given it, in UTF-16 (argv has it in the
// code page, which may not hold it).
std::wstring WideArgument(int i)
{
    int n = 0;
    LPWSTR* args = ::CommandLineToArgvW(::GetCommandLineW(), &n);
    const std::wstring arg = args && i < n ? args[i] : L"";
    ::LocalFree(args);
    return arg;
}
}  // namespace

int main(int argc, char** argv)
{
    // The system as it is, in physical pixels: a program that is not DPI
    // aware is shown a scaled one.
    using SetContextFn = BOOL(WINAPI*)(HANDLE);
    if (auto pfn = reinterpret_cast<SetContextFn>(reinterpret_cast<void*>(
            ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext"))))
        pfn(reinterpret_cast<HANDLE>(-4) /* per monitor, version 2 */);
    else
        ::SetProcessDPIAware();
    if (argc == 3 && std::strcmp(argv[1], "load") == 0) {
        std::puts(::LoadLibraryA(argv[2]) ? "loaded" : "not loaded");
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "system") == 0) {
        using GetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
        OSVERSIONINFOW version{};
        version.dwOSVersionInfoSize = sizeof version;
        reinterpret_cast<GetVersionFn>(reinterpret_cast<void*>(
            ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")))(&version);
        std::printf("version=%lu.%lu.%lu\n", version.dwMajorVersion, version.dwMinorVersion, version.dwBuildNumber);
        HDC screen = ::GetDC(nullptr);
        std::printf("acp=%u\n", ::GetACP());
        std::printf("dpi=%d\n", ::GetDeviceCaps(screen, LOGPIXELSX));
        ::ReleaseDC(nullptr, screen);
        std::printf("monitors=%d\n", ::GetSystemMetrics(SM_CMONITORS));
        std::printf("virtual=%d,%d,%d,%d\n", ::GetSystemMetrics(SM_XVIRTUALSCREEN),
                    ::GetSystemMetrics(SM_YVIRTUALSCREEN), ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
                    ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
        RECT d;
        ::GetWindowRect(::GetDesktopWindow(), &d);
        std::printf("desktop=%ld,%ld,%ld,%ld\n", d.left, d.top, d.right, d.bottom);
        MONITORINFO primary{};
        primary.cbSize = sizeof primary;
        ::GetMonitorInfoW(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary);
        std::printf("work=%ld,%ld,%ld,%ld\n", primary.rcWork.left, primary.rcWork.top, primary.rcWork.right,
                    primary.rcWork.bottom);
        wchar_t* folder = nullptr;  // of any length
        if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, &folder)))
            std::printf("desktopdir=%s\n", Utf8(folder).c_str());
        ::CoTaskMemFree(folder);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "windows") == 0) {
        ::EnumWindows(
            [](HWND hwnd, LPARAM) -> BOOL {
                if (::IsWindowVisible(hwnd)) {
                    RECT r;
                    ::GetWindowRect(hwnd, &r);
                    std::printf("%ld %ld %ld %ld %s\n", r.left, r.top, r.right, r.bottom, WindowText(hwnd).c_str());
                }
                return TRUE;
            },
            0);
        return 0;
    }
    if (argc == 3 && (std::strcmp(argv[1], "answers") == 0 || std::strcmp(argv[1], "close") == 0)) {
        HWND hwnd = ::FindWindowW(nullptr, WideArgument(2).c_str());
        if (!hwnd) {
            std::fprintf(stderr, "no window captioned %s\n", argv[2]);
            return 1;
        }
        if (argv[1][0] == 'c')
            return ::PostMessageW(hwnd, WM_CLOSE, 0, 0) ? 0 : 1;
        DWORD_PTR result = 0;
        const BOOL hung = ::IsHungAppWindow(hwnd);
        const LRESULT answered = ::SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &result);
        std::printf("hung=%d answered=%d\n", hung ? 1 : 0, answered ? 1 : 0);
        return 0;
    }
    if (argc >= 6 && std::strcmp(argv[1], "document") == 0) {
        bool smooth = false;
        const char* render = nullptr;
        for (int i = 6; i < argc; ++i) {
            if (std::strcmp(argv[i], "smooth") == 0)
                smooth = true;
            else if (std::strncmp(argv[i], "render=", 7) == 0)
                render = argv[i] + 7;
            else
                return 2;
        }
        return ShowDocumentUntilInputEnds(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                                          std::atoi(argv[5]), smooth, render);
    }
    if (argc == 4 && std::strcmp(argv[1], "elements") == 0)
        return ShowElementsUntilInputEnds(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "child") == 0) {
        // The rectangle of the child with that text (or, given as
        // class=NAME, of that class) in the window with that caption, each
        // as given in UTF-16.
        HWND top = ::FindWindowW(nullptr, WideArgument(2).c_str());
        const std::wstring what = WideArgument(3);
        const bool byClass = what.rfind(L"class=", 0) == 0;
        const wchar_t* cls = byClass ? what.c_str() + 6 : nullptr;
        const wchar_t* text = byClass ? nullptr : what.c_str();
        HWND child = top ? ::FindWindowExW(top, nullptr, cls, text) : nullptr;
        for (HWND h = top ? ::GetWindow(top, GW_CHILD) : nullptr; h && !child; h = ::GetWindow(h, GW_HWNDNEXT))
            child = ::FindWindowExW(h, nullptr, cls, text);
        RECT r{};
        if (!child || !::GetWindowRect(child, &r))
            return 1;
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "foreground") == 0) {
        std::printf("%s\n", WindowText(::GetForegroundWindow()).c_str());
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "clipboard") == 0) {
        if (!::OpenClipboard(nullptr))
            return 1;
        int result = 1;
        if (HANDLE data = ::GetClipboardData(CF_DIB))
            if (const auto* bi = static_cast<const BITMAPINFOHEADER*>(::GlobalLock(data))) {
                const DWORD size = static_cast<DWORD>(::GlobalSize(data));
                const DWORD colours = bi->biBitCount <= 8 ? (1u << bi->biBitCount) : 0;
                BITMAPFILEHEADER bf{};
                bf.bfType = 0x4D42;
                bf.bfSize = sizeof bf + size;
                bf.bfOffBits = sizeof bf + bi->biSize + colours * sizeof(RGBQUAD);
                if (FILE* f = _wfopen(WideArgument(2).c_str(), L"wb")) {
                    std::fwrite(&bf, sizeof bf, 1, f);
                    std::fwrite(bi, size, 1, f);
                    std::fclose(f);
                    std::printf("%ld %ld\n", bi->biWidth, bi->biHeight);
                    result = 0;
                }
                ::GlobalUnlock(data);
            }
        ::CloseClipboard();
        return result;
    }
    if (argc == 3 && std::strcmp(argv[1], "hold") == 0) {
        HANDLE file = ::CreateFileW(WideArgument(2).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            std::fprintf(stderr, "cannot open %s: %lu\n", argv[2], ::GetLastError());
            return 1;
        }
        std::puts("held");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        ::CloseHandle(file);
        return 0;
    }
    if (argc >= 6 && std::strcmp(argv[1], "window") == 0) {
        ProbeOptions o;
        for (int i = 6; i < argc; ++i) {
            const std::string option = argv[i];
            if (option == "hidden")
                o.hidden = true;
            else if (option == "topmost")
                o.topmost = true;
            else if (option == "bottom")
                o.bottom = true;
            else if (option == "maximised")
                o.maximised = true;
            else if (option == "popup")
                o.popup = true;
            else if (option == "keys")
                o.keys = true;
            else if (option.compare(0, 5, "line=") == 0)
                g_lineAt = std::atoi(option.c_str() + 5);
            else if (option.compare(0, 6, "class=") == 0)
                o.className.assign(option.begin() + 6, option.end());
            else
                return 2;
        }
        return ShowWindowUntilInputEnds(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                                        std::atoi(argv[5]), o);
    }
    std::fprintf(stderr, "usage: win_probe load NAME | system | windows | foreground | elements X Y | document X Y W H [smooth] [render=PATH] | child CAPTION TEXT|class=NAME | answers CAPTION | close CAPTION | hold PATH"
                         " | window X Y W H [hidden|topmost|bottom|maximised|popup|keys|line=X|class=NAME...] | clipboard PATH\n");
    return 2;
}
