// The second press, from the button to the editor's start, with a frame of
// the whole 1920x1080 screen, against CaptureToFile alone for the same
// rectangle in the same run, and the editor's start alone, so that what the
// press adds of its own shows; and from the button to the file's last write
// (its time as the file system keeps it, against the clock at the press).
// The stand-in editor stamps the performance counter when it starts and
// ends at once. Beside it, Ctrl+C in the frame to the clipboard filled,
// against the press to the file saved, and against the press to the new
// file in the old one's place, found by looking each millisecond as the
// clipboard is; and the timed capture's end (five
// seconds after Ctrl+Enter) to the file saved, against the same for the
// press. Prints the medians and the ratios.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Timing.h"
#include "app/OutputLocation.h"
#include "frame/VistrelShotDlg.h"
#include "imaging/ScreenShot.h"
#include "wine/UiDriver.h"

CWinApp theBenchApp;

namespace {

using namespace ui_driver;

// The stand-in editor's start stamp, read once it has ended; 0 if none.
LONGLONG EditorStarted(const std::string& stamp)
{
    LONGLONG started = 0;
    std::ifstream(stamp) >> started;
    ::DeleteFileA(stamp.c_str());
    return started;
}

LONGLONG Now()
{
    LARGE_INTEGER c;
    ::QueryPerformanceCounter(&c);
    return c.QuadPart;
}

// The system's clock, in 100 ns steps, as file times are.
ULONGLONG ClockNow()
{
    FILETIME ft;
    ::GetSystemTimePreciseAsFileTime(&ft);
    return (ULONGLONG{ft.dwHighDateTime} << 32) | ft.dwLowDateTime;
}

ULONGLONG LastWrite(const CString& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesEx(path, GetFileExInfoStandard, &data))
        return 0;
    return (ULONGLONG{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
}

double Ms(LONGLONG ticks)
{
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(f.QuadPart);
}

// An ordinary desktop of 1920 x 1080 at 32 bits, as the grab makes it: a
// wallpaper's gradient, windows with title bars, lines of text in the
// interface's font, a toolbar of small icons and a taskbar.
HANDLE DesktopPicture()
{
    constexpr int w = 1920, h = 1080;
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    const auto fill = [dc](RECT r, COLORREF c) {
        HBRUSH b = ::CreateSolidBrush(c);
        ::FillRect(dc, &r, b);
        ::DeleteObject(b);
    };
    for (int y = 0; y < h; y += 4)  // the wallpaper
        fill(RECT{0, y, w, y + 4}, RGB(20 + y / 12, 60 + y / 10, 120 + y / 20));
    // The interface's face, smoothed as Windows draws text.
    LOGFONTW face{};
    face.lfHeight = -12;
    face.lfCharSet = SHIFTJIS_CHARSET;
    face.lfQuality = ANTIALIASED_QUALITY;
    std::wcscpy(face.lfFaceName, L"ＭＳ Ｐゴシック");
    HFONT font = ::CreateFontIndirectW(&face);
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    const RECT windows[] = {{120, 90, 1100, 820}, {700, 300, 1700, 980}, {1300, 60, 1860, 520}};
    int seed = 7;
    for (const RECT& r : windows) {
        fill(r, RGB(255, 255, 255));
        fill(RECT{r.left, r.top, r.right, r.top + 30}, RGB(0, 90, 170));
        ::SetTextColor(dc, RGB(255, 255, 255));
        RECT title{r.left + 10, r.top + 8, r.right, r.top + 30};
        ::DrawTextW(dc, L"文書 - メモ帳 Document.txt", -1, &title, DT_SINGLELINE);
        for (int x = r.left + 8; x < r.right - 30 && x < r.left + 400; x += 28, seed += 3)  // toolbar icons
            fill(RECT{x, r.top + 38, x + 20, r.top + 58}, RGB(seed * 37 % 256, seed * 91 % 256, (seed + 3) * 53 % 256));
        ::SetTextColor(dc, RGB(30, 30, 30));
        for (int y = r.top + 70; y + 16 < r.bottom; y += 18) {
            RECT line{r.left + 12, y, r.right - 12, y + 18};
            ::DrawTextW(dc, (y / 18) % 3 ? L"The quick brown fox jumps over the lazy dog, 0123456789. 日本語のテキストも含む行です。"
                                         : L"int main() { return Capture(frame, picture); }  // 画面の一部",
                        -1, &line, DT_SINGLELINE | DT_END_ELLIPSIS);
        }
    }
    fill(RECT{0, h - 48, w, h}, RGB(32, 32, 40));  // the taskbar
    ::GdiFlush();
    const size_t bytes = sizeof(BITMAPINFOHEADER) + size_t{w} * h * 4;
    HANDLE dib = ::GlobalAlloc(GMEM_FIXED, bytes);
    if (dib) {
        std::memcpy(dib, &bi.bmiHeader, sizeof(BITMAPINFOHEADER));
        std::memcpy(static_cast<BYTE*>(dib) + sizeof(BITMAPINFOHEADER), bits, size_t{w} * h * 4);
    }
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return dib;
}

LONGLONG FileSize(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)
               ? (LONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow
               : -1;
}

// Ctrl+S's formats on an ordinary desktop picture of 1920 x 1080: each
// writer's time (encoding and the file written and flushed, as a save
// does) and size, beside the BMP's, into memory's file system and onto the
// prefix's disk.
bool SaveFormats(int runs)
{
    HANDLE dib = DesktopPicture();
    if (!dib)
        return false;
    bool ok = true;
    for (const wchar_t* folder : {L"Z:\\dev\\shm\\", L"C:\\"}) {
        const std::wstring base = std::wstring(folder) + L"vistrel-bench-save";
        struct Format {
            const char* name;
            std::wstring path;
            std::function<bool(const std::wstring&)> write;
            std::vector<double> ms;
        } formats[] = {
            {"BMP", base + L".bmp", [&](const std::wstring& p) { return CScreenShot().SaveAsBMP(p.c_str(), dib) != FALSE; }, {}},
            {"PNG", base + L".png", [&](const std::wstring& p) { return CScreenShot().SaveAsPNG(p.c_str(), dib) != FALSE; }, {}},
            {"JPEG 90", base + L".jpg",
             [&](const std::wstring& p) {
                 CString error;
                 return CScreenShot::SaveAsJPEG(static_cast<const BITMAPINFOHEADER*>(dib), 90, CString(p.c_str()),
                                                &error) == 1;
             },
             {}},
        };
        for (int i = 0; i < runs + 1 && ok; ++i)  // interleaved, the first of each a warm-up
            for (Format& f : formats) {
                const LONGLONG t0 = Now();
                ok = f.write(f.path) && ok;
                if (i > 0)
                    f.ms.push_back(Ms(Now() - t0));
            }
        if (!ok) {
            std::fprintf(stderr, "capture_bench: a format was not written\n");
            break;
        }
        const double bmpMs = Median(formats[0].ms);
        const LONGLONG bmpBytes = FileSize(formats[0].path);
        std::printf("Ctrl+S's formats, 1920x1080 desktop picture, to %s:\n",
                    folder[0] == L'Z' ? "memory (/dev/shm)" : "the prefix's disk");
        for (Format& f : formats) {
            const LONGLONG bytes = FileSize(f.path);
            std::printf("  %-8s median %7.1f ms, %9lld bytes; ratio to BMP: time %.2f, size %.4f\n", f.name,
                        Median(f.ms), bytes, Median(f.ms) / bmpMs, static_cast<double>(bytes) / bmpBytes);
            ::DeleteFileW(f.path.c_str());
        }
        std::printf("  targets: PNG time ratio < 4, size ratio < 0.2\n");
    }
    ::GlobalFree(dib);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = std::max(10, argc > 1 ? std::atoi(argv[1]) : 15);
    g_uiThread = ::GetCurrentThreadId();
    theBenchApp.InitApplication(::GetModuleHandleA(nullptr));

    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    const std::string stamp = std::string(dir) + "vistrel-editor-stamp.txt";
    const std::string alone = std::string(dir) + "vistrel-bench-alone.bmp";
    ::SetEnvironmentVariableA("VISTREL_EDITOR_STAMP", stamp.c_str());
    ::SetEnvironmentVariableA("VISTREL_EDITOR_QUIT", "1");
    ::DeleteFileA(stamp.c_str());

    const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
    CString shotPath;
    if (!GetCaptureFilePath(nullptr, shotPath))
        return 1;
    std::vector<double> press, saved, capture, start, inPlace, copied, timed;
    bool ok = true;
    // A frame over the whole screen; null, said, if none opens.
    const auto OpenWholeFrame = [w, h](HWND tool) {
        HWND frame = OpenFrameAt(tool, 0, 0, w, h);
        if (!frame)
            std::fprintf(stderr, "capture_bench: no frame opened\n");
        return frame;
    };
    // Waits until a press that started the editor is over: the editor has
    // ended, and the tool window, enabled again, has served its queue.
    const auto PressEnded = [&stamp](HWND tool) {
        WaitFor([&] { return EditorStarted(stamp) != 0; });
        WaitFor([tool] { return ::IsWindowEnabled(tool) != FALSE; });
        ::SendMessageW(tool, WM_NULL, 0, 0);
    };
    RunToolWindow(theBenchApp, [&] {
        HWND tool = ToolWindow();
        for (int i = 0; i < runs + 1 && ok; ++i) {
            HWND frame = OpenWholeFrame(tool);
            if (!frame) {
                ok = false;
                break;
            }
            const ULONGLONG clock0 = ClockNow();
            const LONGLONG t0 = Now();
            Press(tool);  // returns when the editor has ended
            const LONGLONG started = EditorStarted(stamp);
            if (!started) {
                ok = false;
                break;
            }

            CScreenShot shot;
            shot.m_rcCapture = {0, 0, w, h};
            const LONGLONG t1 = Now();
            shot.CaptureToFile(CString(alone.c_str()), FALSE);
            const LONGLONG t2 = Now();
            LaunchEditorAndWait(CString(alone.c_str()));
            const LONGLONG editorStarted = EditorStarted(stamp);
            if (i > 0) {  // the first round warms up
                press.push_back(Ms(started - t0));
                saved.push_back(static_cast<double>(LastWrite(shotPath) - clock0) / 1e4);
                capture.push_back(Ms(t2 - t1));
                start.push_back(Ms(editorStarted - t2));
            }
        }
        // The press again, posted, to the new file in the old one's place,
        // looked at as the clipboard is below: the same kind of figure.
        for (int i = 0; i < runs + 1 && ok; ++i) {
            HWND frame = OpenWholeFrame(tool);
            if (!frame) {
                ok = false;
                break;
            }
            const ULONGLONG before = LastWrite(shotPath);
            const LONGLONG t0 = Now();
            PostPress(tool);
            while (LastWrite(shotPath) == before && Ms(Now() - t0) < 5000)
                ::Sleep(1);
            const LONGLONG t1 = Now();
            if (LastWrite(shotPath) == before) {
                std::fprintf(stderr, "capture_bench: the posted press saved nothing\n");
                ok = false;
                break;
            }
            if (i > 0)
                inPlace.push_back(Ms(t1 - t0));
            PressEnded(tool);
        }
        // Ctrl+C: from the key to the clipboard's new picture.
        for (int i = 0; i < runs + 1 && ok; ++i) {
            HWND frame = OpenWholeFrame(tool);
            if (!frame) {
                ok = false;
                break;
            }
            const DWORD sequence = ::GetClipboardSequenceNumber();
            const LONGLONG t0 = Now();
            {
                const HeldKeys ctrl({VK_CONTROL});
                ::SendMessageW(frame, WM_KEYDOWN, 'C', 1);
            }
            // The number changes as the clipboard is emptied, the picture
            // comes after. Looked at each millisecond: a tighter loop would
            // keep Wine's server, which the capture needs, from the capture.
            while ((::GetClipboardSequenceNumber() == sequence || !::IsClipboardFormatAvailable(CF_DIB)) &&
                   Ms(Now() - t0) < 5000)
                ::Sleep(1);
            const LONGLONG t1 = Now();
            if (::GetClipboardSequenceNumber() == sequence || !::IsClipboardFormatAvailable(CF_DIB)) {
                std::fprintf(stderr, "capture_bench: Ctrl+C filled no clipboard (sequence %lu, was %lu)\n",
                             ::GetClipboardSequenceNumber(), sequence);
                ok = false;
                break;
            }
            if (i > 0)
                copied.push_back(Ms(t1 - t0));
            // The press is over once the sign shows.
            WaitFor([] { return FindUiWindow("クリップボードにコピーしました"); });
        }
        // The timed capture: from the countdown's end to the file saved.
        for (int i = 0; i < 3 && ok; ++i) {
            HWND frame = OpenWholeFrame(tool);
            if (!frame) {
                ok = false;
                break;
            }
            const ULONGLONG before = LastWrite(shotPath);
            const ULONGLONG clock0 = ClockNow();
            {
                const HeldKeys ctrl({VK_CONTROL});
                ::SendMessageW(frame, WM_COMMAND, IDOK, 0);
            }
            const ULONGLONG end = clock0 + ULONGLONG{kCountdownSeconds} * 10000000;
            while (LastWrite(shotPath) == before && ClockNow() < end + 100000000)
                ::Sleep(1);
            if (LastWrite(shotPath) == before) {
                std::fprintf(stderr, "capture_bench: the timed capture saved nothing\n");
                ok = false;
                break;
            }
            timed.push_back(static_cast<double>(static_cast<LONGLONG>(LastWrite(shotPath) - end)) / 1e4);
            PressEnded(tool);
        }
    });
    ::DeleteFileA(alone.c_str());
    ::DeleteFileA(stamp.c_str());
    if (!ok || press.empty()) {
        std::fprintf(stderr, "capture_bench: a capture did not complete\n");
        return 1;
    }
    const double p = Median(press), c = Median(capture);
    std::printf("second press to editor start, %dx%d: median %.1f ms over %zu runs\n", w, h, p, press.size());
    std::printf("second press to file saved:            median %.1f ms\n", Median(saved));
    std::printf("CaptureToFile alone, same rectangle:   median %.1f ms\n", c);
    std::printf("editor start alone:                    median %.1f ms\n", Median(start));
    std::printf("ratio press/CaptureToFile: %.2f\n", p / c);
    if (!copied.empty()) {
        std::printf("Ctrl+C to clipboard filled:            median %.1f ms over %zu runs\n", Median(copied),
                    copied.size());
        std::printf("ratio Ctrl+C/press to file saved: %.2f\n", Median(copied) / Median(saved));
        std::printf("press to file in place, looked at so:  median %.1f ms; ratio Ctrl+C/that: %.2f\n",
                    Median(inPlace), Median(copied) / Median(inPlace));
    }
    if (!timed.empty())
        std::printf("countdown's end to file saved:         median %.1f ms over %zu runs (press to saved %.1f)\n",
                    Median(timed), timed.size(), Median(saved));
    return SaveFormats(runs) ? 0 : 1;
}
