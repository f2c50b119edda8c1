// One arrow-key step on the frame, from the key's input to both windows
// drawn again: the frame moved (or sized, with Shift), the tool window docked
// to it, the frame repainted with its marks and readout, the tool window
// repainted. Keys go in through the system's input (SendInput), so that each
// takes the program's whole path: its message loop, the dialog manager,
// the frame's handler. Each step is checked: the frame moved or grew by one
// pixel, and the tool window docked to it. Each step shows the loupe on the
// edge being placed; beside the steps, the loupe's update alone (the grab
// of its patch, magnified, drawn and shown) over the same edge, so that a
// step without it is the difference. Prints the medians and their ratio to
// the keyboard's repeat interval at its fastest setting.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Timing.h"
#include "frame/LoupePlacement.h"
#include "frame/Loupe.h"
#include "wine/UiDriver.h"

CWinApp theBenchApp;

namespace {

using namespace ui_driver;

INPUT Key(WORD vk, bool up)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    if (vk == VK_LEFT || vk == VK_RIGHT)
        in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    return in;
}

// One key pressed and released, with Shift held where asked.
void PressKey(WORD vk, bool shift)
{
    std::vector<INPUT> keys;
    if (shift)
        keys.push_back(Key(VK_SHIFT, false));
    keys.push_back(Key(vk, false));
    keys.push_back(Key(vk, true));
    if (shift)
        keys.push_back(Key(VK_SHIFT, true));
    ::SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

bool Painted(HWND hwnd) { return !::GetUpdateRect(hwnd, nullptr, FALSE); }

struct Step {
    double ms;
    bool checked;  // moved or sized by the pixel asked, the tool window docked
};

// A step: the key, then the frame's change, then the handler's end (a
// message sent to the frame is served once it has returned), then both
// windows painted.
Step TakeStep(HWND tool, HWND frame, WORD vk, bool shift)
{
    const RECT before = WindowRect(frame);
    const auto t0 = std::chrono::steady_clock::now();
    PressKey(vk, shift);
    for (DWORD start = ::GetTickCount(); ::GetTickCount() - start < 2000;) {
        const RECT now = WindowRect(frame);
        if (!::EqualRect(&now, &before))
            break;
    }
    ::SendMessageW(frame, WM_NULL, 0, 0);
    for (DWORD start = ::GetTickCount(); !(Painted(frame) && Painted(tool)) && ::GetTickCount() - start < 2000;) {
    }
    const double ms = SecondsSince(t0) * 1e3;
    const RECT after = WindowRect(frame), docked = WindowRect(tool);
    const int dx = vk == VK_RIGHT ? 1 : -1;
    const bool changed = shift ? after.left == before.left && after.right == before.right + dx
                               : after.left == before.left + dx && after.right == before.right + dx;
    return Step{ms, changed && docked.right == after.left && docked.top == after.top};
}

// The shortest interval between a held key's repeats that the keyboard's
// settings give (the fastest of 2.5 to 30 a second), and the system's
// current one.
double RepeatIntervalMs(UINT speed) { return 1000.0 / (2.5 + speed * 27.5 / 31.0); }

}  // namespace

int main(int argc, char** argv)
{
    const int steps = std::max(20, argc > 1 ? std::atoi(argv[1]) : 100);
    g_uiThread = ::GetCurrentThreadId();
    theBenchApp.InitApplication(::GetModuleHandleA(nullptr));
    std::vector<double> moves, sizes;
    int checked = 0, taken = 0;
    bool ok = true;
    RunToolWindow(theBenchApp, [&] {
        HWND tool = ToolWindow();
        Press(tool);
        HWND frame = FrameWindow();
        if (!frame || ::GetForegroundWindow() != frame) {
            ok = false;
            return;
        }
        ::SetWindowPos(frame, nullptr, 300, 200, 400, 300, SWP_NOZORDER);
        for (int i = 0; i < steps + 2; ++i) {  // the first two warm up
            const WORD vk = i % 2 ? VK_LEFT : VK_RIGHT;
            const Step move = TakeStep(tool, frame, vk, false);
            const Step size = TakeStep(tool, frame, vk, true);
            if (i < 2)
                continue;
            moves.push_back(move.ms);
            sizes.push_back(size.ms);
            checked += move.checked + size.checked;
            taken += 2;
        }
    });
    // The loupe's update alone, as a step makes it.
    std::vector<double> loupe;
    {
        HWND owner = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        CLoupe alone;
        CReadoutFonts fonts;
        LOGFONTW face{};
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof face, &face);
        fonts.SetFace(face);
        const RECT frame{300, 200, 700, 500}, tool{219, 200, 300, 284};
        for (int i = 0; i < steps + 2; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            alone.Show(owner, LoupeEdgePixel(RECT{frame.left, frame.top, frame.right + i % 2, frame.bottom},
                                             LoupeOn::RightEdge),
                       frame, tool, fonts);
            if (i >= 2)
                loupe.push_back(SecondsSince(t0) * 1e3);
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageW(&msg);
        }
        alone.Hide();
        ::DestroyWindow(owner);
    }
    if (!ok || moves.empty()) {
        std::fprintf(stderr, "key_step_bench: the frame did not open active\n");
        return 1;
    }
    UINT speed = 31;
    ::SystemParametersInfoW(SPI_GETKEYBOARDSPEED, 0, &speed, 0);
    const double fastest = RepeatIntervalMs(31), m = Median(moves), s = Median(sizes);
    std::sort(moves.begin(), moves.end());
    std::sort(sizes.begin(), sizes.end());
    const auto p95 = [](const std::vector<double>& v) { return v[v.size() * 95 / 100]; };
    std::printf("steps checked: %d of %d moved or sized by one pixel, the tool window docked\n", checked, taken);
    std::printf("arrow (move) step:       median %.2f ms, 95th percentile %.2f ms over %zu\n", m, p95(moves),
                moves.size());
    std::printf("Shift+arrow (size) step: median %.2f ms, 95th percentile %.2f ms over %zu\n", s, p95(sizes),
                sizes.size());
    std::printf("repeat interval: %.1f ms at the fastest setting (this system's: %.1f ms)\n", fastest,
                RepeatIntervalMs(speed));
    std::printf("ratio step/repeat interval: move %.3f, size %.3f\n", m / fastest, s / fastest);
    std::printf("the loupe's update alone: median %.2f ms, ratio to the repeat interval %.3f\n", Median(loupe),
                Median(loupe) / fastest);
    return checked == taken ? 0 : 1;
}
