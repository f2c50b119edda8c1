// Under Wine the writer's library messages are real message boxes: a
// watcher thread finds the box, reads its text and closes it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "common/DibFixture.h"
#include "imaging/ScreenShot.h"

namespace {

struct Seen {
    std::string caption, text;
    bool hasIcon = false;
};

// Waits for a dialog captioned "JPEG Error" of this process, records it and
// presses its OK button.
Seen WatchForBox(std::atomic<bool>& stop)
{
    Seen seen;
    while (!stop) {
        HWND box = ::FindWindowA("#32770", "JPEG Error");
        DWORD pid = 0;
        if (box && ::GetWindowThreadProcessId(box, &pid) && pid == ::GetCurrentProcessId()) {
            char buf[512] = "";
            ::GetWindowTextA(box, buf, sizeof buf);
            seen.caption = buf;
            ::GetDlgItemTextA(box, 0xFFFF, buf, sizeof buf);
            seen.text = buf;
            seen.hasIcon = ::GetDlgItem(box, 0x14) != nullptr;
            ::PostMessageA(box, WM_COMMAND, IDOK, 0);
            return seen;
        }
        ::Sleep(20);
    }
    return seen;
}

TEST(JpegBox, FatalLibraryErrorShowsTheLibrarysMessage)
{
    char path[MAX_PATH];
    ::GetTempPathA(MAX_PATH, path);
    std::strcat(path, "vistrel-box.jpg");
    const struct { int w, h; const char* message; } cases[] = {
        {0, 8, "Empty JPEG image"},
        {65501, 1, "Maximum supported image dimension is 65500 pixels"},
    };
    for (const auto& c : cases) {
        DibPtr dib = MakeDib(c.w, c.h, 24);
        std::atomic<bool> stop{false};
        Seen seen;
        std::thread watcher([&] { seen = WatchForBox(stop); });
        CScreenShot shot;
        CString err;
        const int result = shot.SaveAsJPEG(Header(dib), 90, path, &err);
        stop = true;
        watcher.join();
        EXPECT_EQ(result, 0);
        EXPECT_EQ(seen.caption, "JPEG Error");
        EXPECT_NE(seen.text.find(c.message), std::string::npos) << seen.text;
        EXPECT_FALSE(seen.hasIcon);
        EXPECT_EQ(std::string(err), seen.text);
        EXPECT_EQ(::GetFileAttributesA(path), INVALID_FILE_ATTRIBUTES);
    }
}

}  // namespace
