// The second press, from the button to the editor's start, with a frame of
// the whole 1920x1080 screen, against CaptureToFile alone for the same
// rectangle in the same run, and the editor's start alone, so that what the
// press adds of its own shows. The stand-in editor stamps the performance
// counter when it starts and ends at once. Prints the medians and the ratio.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Timing.h"
#include "app/OutputLocation.h"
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

double Ms(LONGLONG ticks)
{
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(f.QuadPart);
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
    std::vector<double> press, capture, start;
    bool ok = true;
    RunToolWindow(theBenchApp, [&] {
        HWND tool = ToolWindow();
        for (int i = 0; i < runs + 1 && ok; ++i) {
            Press(tool);
            HWND frame = FrameWindow();
            if (!frame) {
                ok = false;
                break;
            }
            ::SetWindowPos(frame, nullptr, 0, 0, w, h, SWP_NOZORDER);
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
                capture.push_back(Ms(t2 - t1));
                start.push_back(Ms(editorStarted - t2));
            }
        }
    });
    ::DeleteFileA(alone.c_str());
    ::DeleteFileA(stamp.c_str());
    if (!ok || press.empty()) {
        std::fprintf(stderr, "capture_bench: the editor did not start\n");
        return 1;
    }
    const double p = Median(press), c = Median(capture);
    std::printf("second press to editor start, %dx%d: median %.1f ms over %zu runs\n", w, h, p, press.size());
    std::printf("CaptureToFile alone, same rectangle:   median %.1f ms\n", c);
    std::printf("editor start alone:                    median %.1f ms\n", Median(start));
    std::printf("ratio press/CaptureToFile: %.2f\n", p / c);
    return 0;
}
