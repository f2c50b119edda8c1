// A double-click's fit on a busy desktop: 200 small top-level windows of
// another process (each holding three controls) above a 1920 x 1080 window
// that draws its panels itself (a header, a side bar, cards of text, with
// no child windows). For points all over that window: gathering the
// windows and their children, the grab of the window's visible part, the
// panel search, the chain, and the whole, median and 95th percentile,
// against 30 ms. The wait for the screen to show the frame gone, which the
// fit shares with every capture, is printed apart.
// usage: fit_bench [POINTS]   (fit_bench desktop: the other process)
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Timing.h"
#include "frame/ChildElements.h"
#include "frame/FrameFit.h"
#include "frame/FrameLimits.h"
#include "imaging/PanelSearch.h"
#include "imaging/PixelGrab.h"
#include "windowing/DesktopWindows.h"
#include "windowing/ScreenSettle.h"

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed time between two steady-clock readings, in milliseconds as a double.
double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Sorts its own copy and takes the element at size * 95 / 100: for 200 values that is index 190,
// the 191st smallest. The vector must not be empty.
double P95(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() * 95 / 100];
}

// Makes a new brush for each call and deletes it afterwards, so nothing is left selected or
// leaked.
void Fill(HDC dc, RECT r, COLORREF c)
{
    HBRUSH b = ::CreateSolidBrush(c);
    ::FillRect(dc, &r, b);
    ::DeleteObject(b);
}

// Same as Fill, but draws only a one-pixel outline of the rectangle.
void Frame(HDC dc, RECT r, COLORREF c)
{
    HBRUSH b = ::CreateSolidBrush(c);
    ::FrameRect(dc, &r, b);
    ::DeleteObject(b);
}

// A page as a browser or a new app draws it: a header with buttons, a side
// bar of entries, and a grid of cards with a title and lines of text.
LRESULT CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only painting is handled; every other message goes to the default procedure.
    if (message != WM_PAINT)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(hwnd, &ps);
    RECT client;
    ::GetClientRect(hwnd, &client);
    Fill(dc, client, RGB(243, 243, 243));
    Fill(dc, RECT{0, 0, client.right, 56}, RGB(32, 60, 110));
    // Header buttons run leftwards from 300 px inside the right edge in steps of 70. On a
    // 1920-wide client, x takes the values 1620, 1690, 1760 and 1830, which gives four buttons.
    for (int x = client.right - 300; x < client.right - 20; x += 70)
        Fill(dc, RECT{x, 12, x + 56, 44}, RGB(60, 100, 170));
    // A side bar 260 px wide, with a one-pixel dividing line at x = 260.
    Fill(dc, RECT{0, 56, 260, client.bottom}, RGB(230, 232, 236));
    Fill(dc, RECT{260, 56, 261, client.bottom}, RGB(200, 200, 205));
    ::SetBkMode(dc, TRANSPARENT);
    // The font is created on each paint, selected, then restored and deleted before EndPaint.
    HFONT font = ::CreateFontW(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0,
                               L"Tahoma");
    const HGDIOBJ old = ::SelectObject(dc, font);
    // Side-bar entries every 44 px from y = 80 while y < bottom - 40. With a 1080 client that
    // gives 80 to 1004, which is 22 entries.
    for (int y = 80; y < client.bottom - 40; y += 44) {
        Frame(dc, RECT{16, y, 244, y + 36}, RGB(210, 212, 218));
        RECT t{28, y + 10, 240, y + 30};
        ::DrawTextW(dc, L"Entry of the side bar", -1, &t, DT_SINGLELINE);
    }
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            // Cards of 370 x 290 on a 400 x 320 pitch. The last column ends at x = 1870 and the
            // last row at y = 1020, both inside the 1920 x 1080 page.
            const RECT card{300 + col * 400, 90 + row * 320, 300 + col * 400 + 370, 90 + row * 320 + 290};
            Fill(dc, card, RGB(251, 251, 251));
            Frame(dc, card, RGB(220, 220, 224));
            Fill(dc, RECT{card.left + 16, card.top + 16, card.right - 16, card.top + 60}, RGB(236, 240, 248));
            for (int line = 0; line < 9; ++line) {
                RECT t{card.left + 16, card.top + 76 + line * 22, card.right - 16, card.top + 96 + line * 22};
                ::DrawTextW(dc, L"Lines of a card's text, the words of a page.", -1, &t, DT_SINGLELINE);
            }
        }
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::EndPaint(hwnd, &ps);
    return 0;
}

// The desktop: the page at the bottom, the small windows above it along
// the screen's lower part. Another process's, as the fit passes over the
// program's own windows.
void ServeDesktop()
{
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = PageProc;
    wc.hInstance = instance;
    wc.lpszClassName = L"VistrelBenchPage";
    ::RegisterClassW(&wc);
    // The second class reuses wc and changes only the procedure, the background brush and the
    // name, so both classes share the instance.
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = L"VistrelBenchSmall";
    ::RegisterClassW(&wc);
    // Created without WS_VISIBLE, so the page is only shown by the SetWindowPos below.
    const HWND page = ::CreateWindowExW(0, L"VistrelBenchPage", L"Page", WS_POPUP, 0, 0, 1920, 1080, nullptr,
                                        nullptr, instance, nullptr);
    for (int i = 0; i < 200; ++i) {
        // 25 columns 76 px apart. Rows alternate by 40 px and shift 8 px every 50 windows: i = 0
        // gives y 920, i = 25 gives 960, i = 50 gives 928, i = 199 gives 984. All of them lie
        // below the sampled points, which stop at y = 859.
        const int x = (i % 25) * 76, y = 1080 - 160 + (i / 25) % 2 * 40 + i / 50 * 8;
        HWND small = ::CreateWindowExW(0, L"VistrelBenchSmall", L"Small", WS_POPUP | WS_VISIBLE, x, y, 70, 36, nullptr,
                                       nullptr, instance, nullptr);
        for (int c = 0; c < 3; ++c)
            ::CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD | WS_VISIBLE, 2 + c * 22, 4, 20, 26, small, nullptr,
                              instance, nullptr);
    }
    // Shown last, under the small ones: the benchmark waits for it.
    ::SetWindowPos(page, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::UpdateWindow(page);
    // Runs until GetMessage returns 0 on the WM_QUIT that the Desktop destructor posts to this
    // thread, or returns -1 on error.
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
        ::DispatchMessageW(&msg);
}

// Owns the second process running this same executable in its desktop role, from start to
// shutdown.
class Desktop {
public:
    Desktop()
    {
        WCHAR self[MAX_PATH];
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        // The quoted path, then "desktop" as argv[1], which is what main checks for.
        std::wstring command = L"\"" + std::wstring(self) + L"\" desktop";
        STARTUPINFOW si{};
        si.cb = sizeof si;
        if (!::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &m_process))
            return;
        // Polls every 10 ms for up to 1000 tries. A page window counts only if it is visible and
        // belongs to the started process, so a page left by another process is never taken.
        for (int i = 0; i < 1000 && !m_page; ++i) {
            ::Sleep(10);
            HWND page = ::FindWindowW(L"VistrelBenchPage", nullptr);
            DWORD process = 0;
            if (page)
                ::GetWindowThreadProcessId(page, &process);
            if (page && process == m_process.dwProcessId && ::IsWindowVisible(page))
                m_page = page;
        }
        ::Sleep(500);  // painted
    }
    ~Desktop()
    {
        // hProcess stays null when CreateProcessW failed, and then there is nothing to stop or
        // close.
        if (!m_process.hProcess)
            return;
        ::PostThreadMessageW(m_process.dwThreadId, WM_QUIT, 0, 0);
        // Gives the message loop 5 seconds to end after WM_QUIT, then forces the process down.
        if (::WaitForSingleObject(m_process.hProcess, 5000) != WAIT_OBJECT_0)
            ::TerminateProcess(m_process.hProcess, 1);
        ::CloseHandle(m_process.hThread);
        ::CloseHandle(m_process.hProcess);
    }
    // Not copyable: a copy would close the same process and thread handles a second time.
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    // Null if the page never showed up within the polling window.
    HWND Page() const { return m_page; }

private:
    PROCESS_INFORMATION m_process{};
    HWND m_page = nullptr;
};

}  // namespace

int main(int argc, char** argv)
{
    // The same executable serves as the other process: it draws the desktop and never reaches the
    // timing code.
    if (argc > 1 && std::strcmp(argv[1], "desktop") == 0) {
        ServeDesktop();
        return 0;
    }
    // atoi of a non-number gives 0 points, which ends in the "no point reached the page" error
    // below.
    const int points = argc > 1 ? std::atoi(argv[1]) : 200;
    // The page, the small windows and the sampled points all use fixed 1920 x 1080 coordinates.
    if (::GetSystemMetrics(SM_CXSCREEN) < 1920 || ::GetSystemMetrics(SM_CYSCREEN) < 1080) {
        std::fprintf(stderr, "fit_bench: needs a screen of 1920 x 1080\n");
        return 2;
    }
    Desktop desktop;
    if (!desktop.Page()) {
        std::fprintf(stderr, "fit_bench: the desktop's process did not show its page\n");
        return 1;
    }
    const FrameLimits limits{DesktopMonitors(), RECT{8, 8, 8, 8}, SIZE{kFrameMinimum, kFrameMinimum}, SIZE{4000, 4000}};
    std::vector<double> gather, grabMs, search, chain, whole;
    size_t panelsFound = 0, missed = 0;
    // A fixed seed gives the same points on every run, so runs can be compared.
    std::srand(7);
    for (int i = 0; i < points; ++i) {
        // Over the page, above the small windows.
        const POINT at{std::rand() % 1900 + 10, std::rand() % 850 + 10};
        const auto t0 = Clock::now();
        // The gathering stage, t0 to t1, covers the top-level enumeration, the hit test and the
        // chosen window's children.
        const std::vector<SeenWindow> windows = TopLevelWindows(at, nullptr);
        const int chosen = WindowAt(at, windows);
        // A point that hits some other window, or no window, is counted as missed and is not timed
        // at all.
        if (chosen < 0 || windows[static_cast<size_t>(chosen)].handle != desktop.Page()) {
            ++missed;
            continue;
        }
        const SeenWindow& top = windows[static_cast<size_t>(chosen)];
        // found.painted is the rectangle grabbed next; the later panel coordinates are relative to
        // its top-left corner.
        const ChildrenFound found = ChildrenAt(at, ClientOnScreen(top.handle), ChildWindows(top.handle));
        const auto t1 = Clock::now();
        CPixelGrab grab;
        grab.Grab(found.painted);
        const auto t2 = Clock::now();
        std::vector<RECT> inner =
            PanelsAround(grab.Pixels(), grab.Width(), grab.Height(), grab.Stride() * 4,
                         POINT{at.x - found.painted.left, at.y - found.painted.top});
        const auto t3 = Clock::now();
        // Counted before the offset; the offset moves the panels into screen coordinates for
        // FitChain, which takes the screen point `at`.
        panelsFound += inner.size();
        for (RECT& r : inner)
            ::OffsetRect(&r, found.painted.left, found.painted.top);
        const std::vector<RECT> fits = FitChain(at, top, inner, limits);
        const auto t4 = Clock::now();
        gather.push_back(Ms(t0, t1));
        grabMs.push_back(Ms(t1, t2));
        search.push_back(Ms(t2, t3));
        chain.push_back(Ms(t3, t4));
        whole.push_back(Ms(t0, t4));
        // A point with no fit is still timed, so missed counts both off-page points and points
        // without a fit.
        if (fits.empty())
            ++missed;
    }
    // Where the gathering goes: the enumeration alone, the system's hit
    // test, the page's children.
    std::vector<double> enumerate, hitTest, children;
    // Fifty rounds that split the gathering cost into its parts, independent of the sampled
    // points.
    for (int i = 0; i < 50; ++i) {
        const auto t0 = Clock::now();
        int count = 0;
        ::EnumWindows([](HWND, LPARAM n) -> BOOL { return ++*reinterpret_cast<int*>(n), TRUE; },
                      reinterpret_cast<LPARAM>(&count));
        const auto t1 = Clock::now();
        ::WindowFromPoint(POINT{960, 500});
        const auto t2 = Clock::now();
        ChildWindows(desktop.Page());
        const auto t3 = Clock::now();
        enumerate.push_back(Ms(t0, t1));
        hitTest.push_back(Ms(t1, t2));
        children.push_back(Ms(t2, t3));
    }
    std::vector<double> settle;
    for (int i = 0; i < 20; ++i) {
        const auto t0 = Clock::now();
        // Measured separately because every capture shares this wait, not only the fit.
        WaitForScreenUpdate(PerformanceNow());
        settle.push_back(Ms(t0, Clock::now()));
    }
    // After this check whole is non-empty, and so are gather, grabMs, search and chain, which get
    // one value per timed point. Median and P95 index into them.
    if (whole.empty()) {
        std::fprintf(stderr, "fit_bench: no point reached the page\n");
        return 1;
    }
    // The average number of panels found per timed point, and the count of points missed by either
    // route.
    std::printf("%zu points, %.1f panels a point, %zu without a fit\n", whole.size(),
                static_cast<double>(panelsFound) / whole.size(), missed);
    std::printf("  gathering the windows and children: median %.2f ms, 95th percentile %.2f ms\n", Median(gather),
                P95(gather));
    std::printf("    of it: enumerating the top-level windows median %.2f ms, the hit test %.2f ms, the"
                " window's children %.2f ms\n",
                Median(enumerate), Median(hitTest), Median(children));
    std::printf("  the grab of the window's part:      median %.2f ms, 95th percentile %.2f ms\n", Median(grabMs),
                P95(grabMs));
    std::printf("  the panel search:                   median %.2f ms, 95th percentile %.2f ms\n", Median(search),
                P95(search));
    std::printf("  the chain:                          median %.2f ms, 95th percentile %.2f ms\n", Median(chain),
                P95(chain));
    // A ratio below 1 means the 95th percentile stayed under 30 ms.
    std::printf("the double-click's fit: median %.2f ms, 95th percentile %.2f ms; ratio of the 95th percentile to"
                " 30 ms %.3f (target < 1)\n",
                Median(whole), P95(whole), P95(whole) / 30);
    std::printf("apart: the wait for the screen to show the frame gone, median %.2f ms\n", Median(settle));
    return 0;
}
