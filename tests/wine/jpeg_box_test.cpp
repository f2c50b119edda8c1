// Under Wine the writer's library messages are real message boxes: a
// watcher thread finds the box, reads its text and closes it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

#include "MessageBoxReader.h"
#include "TestThread.h"
#include "common/DibFixture.h"
#include "imaging/ScreenShot.h"

namespace {

// Waits for a dialog captioned "JPEG Error" of this process, reads it and
// presses its OK button.
MessageBoxSeen WatchForBox(std::atomic<bool>& stop)
{
    while (!stop) {
        HWND box = ::FindWindowA("#32770", "JPEG Error");
        DWORD pid = 0;
        if (box && ::GetWindowThreadProcessId(box, &pid) && pid == ::GetCurrentProcessId())
            return ReadAndAnswerBox(box);
        ::Sleep(20);
    }
    return {};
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
        MessageBoxSeen seen;
        TestThread watcher([&] { seen = WatchForBox(stop); });
        CScreenShot shot;
        CString err;
        const int result = shot.SaveAsJPEG(Header(dib), 90, CString(path), &err);
        stop = true;
        watcher.Join();
        EXPECT_EQ(result, 0);
        EXPECT_EQ(seen.caption, "JPEG Error");
        EXPECT_NE(seen.text.find(c.message), std::string::npos) << seen.text;
        EXPECT_FALSE(seen.icon);
        EXPECT_EQ(Utf8(static_cast<LPCTSTR>(err)), seen.text);
        EXPECT_EQ(::GetFileAttributesA(path), INVALID_FILE_ATTRIBUTES);
    }
}

}  // namespace
