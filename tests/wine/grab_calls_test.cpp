// The conversion's failure paths, provoked through its platform calls: each
// frees what it took and gives the screen's DC its palette back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <shellapi.h>

#include "ImportPatch.h"
#include "MessageBoxReader.h"
#include "common/ScratchFolder.h"
#include "framework/DC.h"
#include "imaging/GrabCalls.h"
#include "imaging/ScreenShot.h"

namespace {

struct Record {
    int allocs = 0, reallocs = 0, frees = 0, getDIBits = 0;
    std::vector<HPALETTE> selected;  // every palette selected, in order
    std::vector<HPALETTE> returned;  // what each selection handed back
    int failAlloc = 0, failRealloc = 0, failSecondBits = 0;
    int paletteDisplay = 0;
};
Record g_rec;

HGLOBAL WINAPI Alloc(UINT f, SIZE_T n)
{
    ++g_rec.allocs;
    return g_rec.failAlloc ? nullptr : ::GlobalAlloc(f, n);
}
HGLOBAL WINAPI ReAlloc(HGLOBAL h, SIZE_T n, UINT f)
{
    ++g_rec.reallocs;
    return g_rec.failRealloc ? nullptr : ::GlobalReAlloc(h, n, f);
}
HGLOBAL WINAPI Free(HGLOBAL h)
{
    ++g_rec.frees;
    return ::GlobalFree(h);
}
int WINAPI Bits(HDC dc, HBITMAP bm, UINT s, UINT n, LPVOID p, LPBITMAPINFO bi, UINT u)
{
    ++g_rec.getDIBits;
    if (p && g_rec.failSecondBits)
        return 0;
    return ::GetDIBits(dc, bm, s, n, p, bi, u);
}
HPALETTE WINAPI SelPal(HDC dc, HPALETTE pal, BOOL bg)
{
    g_rec.selected.push_back(pal);
    HPALETTE old = ::SelectPalette(dc, pal, bg);
    g_rec.returned.push_back(old);
    return old;
}
int WINAPI Caps(HDC dc, int index)
{
    const int caps = ::GetDeviceCaps(dc, index);
    return index == RASTERCAPS && g_rec.paletteDisplay ? caps | RC_PALETTE : caps;
}

class GrabCallsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_rec = Record{};
        saved_ = TheGrabCalls();
        GrabCalls& c = TheGrabCalls();
        c.GlobalAlloc = Alloc;
        c.GlobalReAlloc = ReAlloc;
        c.GlobalFree = Free;
        c.GetDIBits = Bits;
        c.SelectPalette = SelPal;
        c.GetDeviceCaps = Caps;
        CWindowDC screen(nullptr);
        bitmap_.CreateCompatibleBitmap(&screen, 40, 30);
    }
    void TearDown() override { TheGrabCalls() = saved_; }

    // The palette in place before the conversion is put back last.
    void ExpectPaletteRestored()
    {
        ASSERT_EQ(g_rec.selected.size(), 2u);
        EXPECT_EQ(g_rec.selected[1], g_rec.returned[0]);
    }

    GrabCalls saved_;
    CBitmap bitmap_;
    CScreenShot shot_;
};

TEST_F(GrabCallsTest, BitfieldsIsRefusedBeforeAnythingIsTaken)
{
    EXPECT_EQ(shot_.ConvertToDIB(bitmap_, BI_BITFIELDS, nullptr), nullptr);
    EXPECT_EQ(g_rec.allocs + g_rec.getDIBits + static_cast<int>(g_rec.selected.size()), 0);
}

TEST_F(GrabCallsTest, NoBitmapIsRefusedBeforeAnythingIsTaken)
{
    CBitmap none;
    EXPECT_EQ(shot_.ConvertToDIB(none, BI_RGB, nullptr), nullptr);
    EXPECT_EQ(g_rec.allocs + g_rec.getDIBits + static_cast<int>(g_rec.selected.size()), 0);
}

struct FailureCase {
    const char* name;
    int Record::*knob;
    int frees;
};

class GrabFailure : public GrabCallsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(GrabFailure, FreesWhatWasTakenAndRestoresThePalette)
{
    g_rec.*(GetParam().knob) = 1;
    EXPECT_EQ(shot_.ConvertToDIB(bitmap_, BI_RGB, nullptr), nullptr);
    EXPECT_EQ(g_rec.frees, GetParam().frees);
    EXPECT_EQ(g_rec.selected[0], static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE)));
    ExpectPaletteRestored();
}

INSTANTIATE_TEST_SUITE_P(Steps, GrabFailure,
                         ::testing::Values(FailureCase{"Alloc", &Record::failAlloc, 0},
                                           FailureCase{"Grow", &Record::failRealloc, 1},
                                           FailureCase{"SecondGetDIBits", &Record::failSecondBits, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GrabCallsTest, SuccessGivesTheBitmapsSizeAndDepth)
{
    HANDLE dib = shot_.ConvertToDIB(bitmap_, BI_RGB, nullptr);
    ASSERT_NE(dib, nullptr);
    const auto* bi = static_cast<const BITMAPINFOHEADER*>(dib);
    EXPECT_EQ(bi->biWidth, 40);
    EXPECT_EQ(bi->biHeight, 30);
    EXPECT_EQ(bi->biBitCount, ::GetDeviceCaps(::GetDC(nullptr), BITSPIXEL));
    EXPECT_EQ(bi->biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(g_rec.getDIBits, 2);
    ExpectPaletteRestored();
    ::GlobalFree(dib);
}

TEST_F(GrabCallsTest, FailedConversionLeavesTheFileAndReturnsFalse)
{
    char path[MAX_PATH];
    ::GetTempPathA(MAX_PATH, path);
    std::strcat(path, "vistrel-keep.bmp");
    FILE* f = std::fopen(path, "wb");
    std::fputs("old", f);
    std::fclose(f);

    g_rec.failAlloc = 1;
    shot_.m_rcCapture = {0, 0, 20, 20};
    EXPECT_FALSE(shot_.CaptureToFile(CString(path), FALSE));
    f = std::fopen(path, "rb");
    char buf[8] = {};
    std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    EXPECT_STREQ(buf, "old");
    ::DeleteFileA(path);
}

// On a palette display the grab hands the system palette to the conversion.
TEST_F(GrabCallsTest, PaletteDisplayConvertsWithTheSystemPalette)
{
    g_rec.paletteDisplay = 1;
    char path[MAX_PATH];
    ::GetTempPathA(MAX_PATH, path);
    std::strcat(path, "vistrel-pal.bmp");
    shot_.m_rcCapture = {0, 0, 8, 8};
    EXPECT_TRUE(shot_.CaptureToFile(CString(path), FALSE));
    ASSERT_EQ(g_rec.selected.size(), 2u);
    EXPECT_NE(g_rec.selected[0], static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE)));
    ExpectPaletteRestored();
    ::DeleteFileA(path);
}

}  // namespace

// Both writers take the file's name as the system gives it, in UTF-16: a
// name outside the system's code page is written as it is.
TEST_F(GrabCallsTest, WritesUnderANameOutsideTheCodePage)
{
    wchar_t dir[MAX_PATH];
    ::GetTempPathW(MAX_PATH, dir);
    for (const BOOL jpeg : {FALSE, TRUE}) {
        const std::wstring path = std::wstring(dir) + (jpeg ? L"Zoë-한국-写真.jpg" : L"Zoë-한국-写真.bmp");
        shot_.m_rcCapture = {0, 0, 16, 16};
        EXPECT_TRUE(shot_.CaptureToFile(CString(path.c_str()), jpeg));
        EXPECT_TRUE(shot_.m_bFileWritten) << jpeg;
        EXPECT_NE(::GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << jpeg;
        ::DeleteFileW(path.c_str());
    }
}

// Both writers replace the old file only with a whole new one, and only
// where Windows lets a file be replaced: an old file held open by another
// program, read-only, or a folder in its place keeps what it was, the
// capture reports that nothing was written, and no new file is left.
TEST(Replacing, AnOldFileThatCannotBeReplacedIsKeptAndNothingIsLeft)
{
    const struct {
        const char* name;
        void (*prepare)(const std::filesystem::path& path);
    } obstacles[] = {
        {"held open", nullptr},
        {"read-only",
         [](const std::filesystem::path& path) { ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY); }},
        {"a folder",
         [](const std::filesystem::path& path) {
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         }},
    };
    for (const BOOL jpeg : {FALSE, TRUE}) {
        for (const auto& o : obstacles) {
            ScratchFolder folder;
            const auto path = folder.Path(jpeg ? "ScreenShot.jpg" : "ScreenShot.BMP");
            WriteText(path, "the last capture");
            if (o.prepare)
                o.prepare(path);
            HANDLE held = o.prepare ? INVALID_HANDLE_VALUE
                                    : ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            CScreenShot shot;
            shot.m_rcCapture = {0, 0, 32, 24};
            EXPECT_TRUE(shot.CaptureToFile(CString(path.c_str()), jpeg)) << o.name;
            EXPECT_FALSE(shot.m_bFileWritten) << o.name << (jpeg ? " (JPEG)" : " (BMP)");
            if (held != INVALID_HANDLE_VALUE)
                ::CloseHandle(held);
            if (!std::filesystem::is_directory(path)) {
                EXPECT_EQ(ReadText(path), "the last capture") << o.name;
            }
            EXPECT_EQ(folder.Entries().size(), 1u) << o.name << (jpeg ? " (JPEG)" : " (BMP)");
        }
    }
}

namespace {
using Files = std::vector<std::pair<std::wstring, DWORD>>;  // names and attributes

// The files in a folder (its path ending with a backslash), as the file
// system lists them.
Files FilesIn(const std::wstring& folder)
{
    Files files;
    WIN32_FIND_DATAW found;
    const HANDLE find = ::FindFirstFileW((folder + L"*").c_str(), &found);
    for (BOOL more = find != INVALID_HANDLE_VALUE; more; more = ::FindNextFileW(find, &found))
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files.emplace_back(found.cFileName, found.dwFileAttributes);
    if (find != INVALID_HANDLE_VALUE)
        ::FindClose(find);
    return files;
}

// What the writer's folder held when it first wrote: its new file.
Files g_seenWhileWriting;
std::wstring g_watched;
ImportPatch* g_writePatch = nullptr;

BOOL WINAPI LookingWriteFile(HANDLE file, LPCVOID data, DWORD count, LPDWORD written, LPOVERLAPPED overlapped)
{
    if (g_seenWhileWriting.empty())
        g_seenWhileWriting = FilesIn(g_watched);
    return g_writePatch->Original<decltype(&::WriteFile)>()(file, data, count, written, overlapped);
}
}  // namespace

// A capture goes wherever its name fits: its new file's name is no longer
// than the old one's, even where the path is as long as the system takes
// (MAX_PATH less its end). The new file is hidden while it is written, and
// an ordinary file once it has taken the old one's place.
TEST(Replacing, TheNewFileFitsWhereverTheOldOneFitsAndIsHiddenUntilDone)
{
    ScratchFolder folder;
    const std::wstring name = L"\\ScreenShot.BMP";
    const size_t folderLength = MAX_PATH - 1 - name.size();
    std::wstring path = folder.Root().wstring();
    while (path.size() < folderLength) {
        const size_t room = folderLength - path.size() - 1;  // beyond the backslash
        size_t part = std::min<size_t>(room, 100);
        if (room - part == 1)  // too little for one more folder
            --part;
        path += L"\\" + std::wstring(part, L'd');
        ASSERT_TRUE(::CreateDirectoryW(path.c_str(), nullptr));
    }
    path += name;
    ASSERT_EQ(path.size(), size_t{MAX_PATH - 1});
    g_watched = path.substr(0, path.size() - name.size() + 1);
    g_seenWhileWriting.clear();
    ImportPatch looking("kernel32.dll", "WriteFile", reinterpret_cast<const void*>(&LookingWriteFile));
    g_writePatch = &looking;
    ASSERT_TRUE(looking.Applied());
    CScreenShot shot;
    shot.m_rcCapture = {0, 0, 32, 24};
    EXPECT_TRUE(shot.CaptureToFile(CString(path.c_str()), FALSE));
    EXPECT_TRUE(shot.m_bFileWritten);

    ASSERT_EQ(g_seenWhileWriting.size(), 1u);
    const auto& [newName, newAttributes] = g_seenWhileWriting[0];
    EXPECT_LE(newName.size(), name.size() - 1) << Utf8(newName.c_str());
    EXPECT_TRUE(newAttributes & FILE_ATTRIBUTE_HIDDEN) << std::hex << newAttributes;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    EXPECT_FALSE(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY)) << std::hex << attributes;
    const Files left = FilesIn(g_watched);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].first, L"ScreenShot.BMP");
}

// What a writer that ended part-way left under the new file's naming, still
// hidden, is removed by the next capture; a new file that another program
// still writes (open, shared with nobody) stays, and so do a file of that
// naming that is not hidden (the user's), and files of other names.
TEST(Replacing, WhatAnEndedWriterLeftIsRemovedAndNothingElse)
{
    ScratchFolder folder;
    const auto target = folder.Path("ScreenShot.BMP");
    for (const char* name : {"ScreenShot.~00", "ScreenShot.~07", "ScreenShot.~bak", "ScreenShot.~123",
                             "ScreenShot.~01", "ScreenShot.~ab", "Screen.~00"}) {
        WriteText(folder.Path(name), "left");
        ::SetFileAttributesW(folder.Path(name).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY);
    }
    WriteText(folder.Path("ScreenShot.~05"), "the user's");
    HANDLE written = ::CreateFileW(folder.Path("ScreenShot.~01").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   0, nullptr);
    ASSERT_NE(written, INVALID_HANDLE_VALUE);
    CScreenShot shot;
    shot.m_rcCapture = {0, 0, 32, 24};
    EXPECT_TRUE(shot.CaptureToFile(CString(target.c_str()), FALSE));
    EXPECT_TRUE(shot.m_bFileWritten);
    ::CloseHandle(written);
    EXPECT_EQ(folder.Entries(),
              (std::vector<std::string>{"Screen.~00", "ScreenShot.BMP", "ScreenShot.~01", "ScreenShot.~05",
                                        "ScreenShot.~123", "ScreenShot.~ab", "ScreenShot.~bak"}));
}

namespace {
ImportPatch* g_createPatch = nullptr;

// Windows keeps the name of a file that was deleted while another program
// held it open, shared for deletion, until that program closes it, and
// refuses to create a file of that name meanwhile as access denied. Wine
// frees the name at once; this stands in for Windows while the leftover
// "~00" is held.
HANDLE WINAPI CreateAsWindows(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                              DWORD disposition, DWORD flags, HANDLE templateFile)
{
    const std::wstring n = name;
    if (disposition == CREATE_NEW && n.size() > 4 && n.compare(n.size() - 4, 4, L".~00") == 0) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return g_createPatch->Original<decltype(&::CreateFileW)>()(name, access, share, security, disposition, flags,
                                                               templateFile);
}
}  // namespace

// A leftover that another program holds open, shared for deletion (an
// indexer, a virus scanner, a sync client), is only marked for deletion by
// the sweep and keeps its name until closed: the capture takes the next.
TEST(Replacing, ANameThatADeletedFileStillHoldsIsPassedForTheNext)
{
    ScratchFolder folder;
    const auto target = folder.Path("ScreenShot.BMP");
    WriteText(folder.Path("ScreenShot.~00"), "left");
    ::SetFileAttributesW(folder.Path("ScreenShot.~00").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY);
    HANDLE indexer = ::CreateFileW(folder.Path("ScreenShot.~00").c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                   nullptr);
    ASSERT_NE(indexer, INVALID_HANDLE_VALUE);
    {
        ImportPatch asWindows("kernel32.dll", "CreateFileW", reinterpret_cast<const void*>(&CreateAsWindows));
        g_createPatch = &asWindows;
        ASSERT_TRUE(asWindows.Applied());
        CScreenShot shot;
        shot.m_rcCapture = {0, 0, 32, 24};
        EXPECT_TRUE(shot.CaptureToFile(CString(target.c_str()), FALSE));
        EXPECT_TRUE(shot.m_bFileWritten);
    }
    ::CloseHandle(indexer);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"ScreenShot.BMP"});
}

namespace {
ImportPatch* g_attributePatch = nullptr;

// A redirector that moves files but refuses their attributes (WebDAV,
// some NAS and cloud drives).
BOOL WINAPI RefusingAttributes(HANDLE file, FILE_INFO_BY_HANDLE_CLASS what, LPVOID info, DWORD size)
{
    if (what == FileBasicInfo) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return g_attributePatch->Original<decltype(&::SetFileInformationByHandle)>()(file, what, info, size);
}
}  // namespace

// Clearing the new file's marks is for show: where the file system refuses
// it, the picture is saved all the same. Where it takes it, the file has
// the attributes of any new file, the archive bit (backups) included.
TEST(Replacing, TheMarksAreClearedForShowAndOnlyOnceTheFileIsInPlace)
{
    for (const bool refused : {false, true}) {
        ScratchFolder folder;
        const auto target = folder.Path("ScreenShot.BMP");
        WriteText(target, "the last capture");
        std::optional<ImportPatch> refusing;
        if (refused) {
            refusing.emplace("kernel32.dll", "SetFileInformationByHandle",
                             reinterpret_cast<const void*>(&RefusingAttributes));
            ASSERT_TRUE(refusing->Applied());
            g_attributePatch = &*refusing;
        }
        CScreenShot shot;
        shot.m_rcCapture = {0, 0, 32, 24};
        EXPECT_TRUE(shot.CaptureToFile(CString(target.c_str()), FALSE)) << refused;
        EXPECT_TRUE(shot.m_bFileWritten) << refused;
        EXPECT_NE(ReadText(target), "the last capture") << refused;
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"ScreenShot.BMP"}) << refused;
        const DWORD attributes = ::GetFileAttributesW(target.c_str());
        if (!refused) {
            EXPECT_EQ(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_ARCHIVE),
                      DWORD{FILE_ATTRIBUTE_ARCHIVE})
                << std::hex << attributes;
        }
    }
}

namespace {
// The renames asked of the file system through the new file's handle: the
// information class and the flags (or the classic rename's BOOLEAN).
std::vector<std::pair<int, DWORD>> g_renames;
ImportPatch* g_renamePatch = nullptr;
bool g_posixRenames = false;  // the stand-in's system takes the POSIX rename

BOOL WINAPI RecordingRenames(HANDLE file, FILE_INFO_BY_HANDLE_CLASS what, LPVOID info, DWORD size)
{
    const auto original = g_renamePatch->Original<decltype(&::SetFileInformationByHandle)>();
    if (what == FileRenameInfo || static_cast<int>(what) == 22) {
        DWORD flags = 0;
        std::memcpy(&flags, info, static_cast<int>(what) == 22 ? sizeof flags : 1);
        g_renames.emplace_back(static_cast<int>(what), flags);
        // A system that has it (Windows 10 1709 and later on NTFS) does with
        // a target no one holds what the classic rename does.
        if (static_cast<int>(what) == 22 && g_posixRenames) {
            auto* rename = static_cast<FILE_RENAME_INFO*>(info);
            rename->ReplaceIfExists = TRUE;
            return original(file, FileRenameInfo, info, size);
        }
    }
    return original(file, what, info, size);
}
}  // namespace

// The new file takes the old one's place with POSIX semantics where the
// system has them, so that an old file held open with delete sharing (a
// thumbnailer, the indexer, a virus scanner, a sync client) is replaced;
// elsewhere (this Wine) with the classic rename, which refuses such a file
// after a moment's retries, keeping it as it was.
TEST(Replacing, ThePosixRenameFirstAndTheClassicOneWhereItIsMissing)
{
    ImportPatch recording("kernel32.dll", "SetFileInformationByHandle",
                          reinterpret_cast<const void*>(&RecordingRenames));
    g_renamePatch = &recording;
    ASSERT_TRUE(recording.Applied());
    for (const bool posix : {true, false}) {
        g_posixRenames = posix;
        g_renames.clear();
        ScratchFolder folder;
        const auto target = folder.Path("ScreenShot.BMP");
        WriteText(target, "the last capture");
        // Held open by another program that shares it for deletion; where
        // the stand-in has the POSIX rename, no one holds it.
        HANDLE held = posix ? INVALID_HANDLE_VALUE
                            : ::CreateFileW(target.c_str(), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, 0, nullptr);
        CScreenShot shot;
        shot.m_rcCapture = {0, 0, 32, 24};
        EXPECT_TRUE(shot.CaptureToFile(CString(target.c_str()), FALSE));
        if (held != INVALID_HANDLE_VALUE)
            ::CloseHandle(held);
        ASSERT_FALSE(g_renames.empty());
        EXPECT_EQ(g_renames.front(), std::make_pair(22, DWORD{0x3})) << "replace, with POSIX semantics, first";
        if (posix) {
            EXPECT_TRUE(shot.m_bFileWritten);
            EXPECT_EQ(g_renames.size(), 1u);
        } else {
            // This Wine has no POSIX rename: the classic one after it, each
            // time it is tried again.
            EXPECT_FALSE(shot.m_bFileWritten);
            EXPECT_EQ(g_renames.back(), std::make_pair(static_cast<int>(FileRenameInfo), DWORD{TRUE}));
            EXPECT_EQ(ReadText(target), "the last capture");
        }
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"ScreenShot.BMP"}) << posix;
    }
}

namespace {
int g_refusedCreates = 0;
ImportPatch* g_refusingPatch = nullptr;

// A folder that takes no new file (its permissions; Controlled Folder
// Access, which protects the Desktop and tells the user of each refusal):
// every new file is refused as access denied.
HANDLE WINAPI RefusingFolder(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                             DWORD disposition, DWORD flags, HANDLE templateFile)
{
    if (disposition == CREATE_NEW) {
        ++g_refusedCreates;
        ::SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return g_refusingPatch->Original<decltype(&::CreateFileW)>()(name, access, share, security, disposition, flags,
                                                                 templateFile);
}

ImportPatch* g_givingPatch = nullptr;

// A folder whose new files take an attribute of its own (on Windows, say,
// not to be indexed); the stand-in gives them the system attribute, which
// Wine keeps.
HANDLE WINAPI GivingFolder(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                           DWORD disposition, DWORD flags, HANDLE templateFile)
{
    const HANDLE file = g_givingPatch->Original<decltype(&::CreateFileW)>()(name, access, share, security,
                                                                            disposition, flags, templateFile);
    if (file != INVALID_HANDLE_VALUE && disposition == CREATE_NEW) {
        FILE_BASIC_INFO info{};
        ::GetFileInformationByHandleEx(file, FileBasicInfo, &info, sizeof info);
        const DWORD attributes = info.FileAttributes | FILE_ATTRIBUTE_SYSTEM;
        info = FILE_BASIC_INFO{};
        info.FileAttributes = attributes;
        ::SetFileInformationByHandle(file, FileBasicInfo, &info, sizeof info);
    }
    return file;
}
}  // namespace

// A folder that refuses new files is tried once, not a hundred times: each
// refusal may show the user a notification.
TEST(Replacing, AFolderThatRefusesNewFilesIsTriedOnce)
{
    ScratchFolder folder;
    const auto target = folder.Path("ScreenShot.BMP");
    WriteText(target, "the last capture");
    g_refusedCreates = 0;
    {
        ImportPatch refusing("kernel32.dll", "CreateFileW", reinterpret_cast<const void*>(&RefusingFolder));
        g_refusingPatch = &refusing;
        ASSERT_TRUE(refusing.Applied());
        CScreenShot shot;
        shot.m_rcCapture = {0, 0, 32, 24};
        EXPECT_TRUE(shot.CaptureToFile(CString(target.c_str()), FALSE));
        EXPECT_FALSE(shot.m_bFileWritten);
    }
    EXPECT_EQ(g_refusedCreates, 1);
    EXPECT_EQ(ReadText(target), "the last capture");
}

// Clearing the writer's marks clears those alone: what the new file took
// from its folder stays.
TEST(Replacing, TheAttributesTheFolderGaveTheFileStay)
{
    ScratchFolder folder;
    const auto target = folder.Path("ScreenShot.BMP");
    {
        ImportPatch giving("kernel32.dll", "CreateFileW", reinterpret_cast<const void*>(&GivingFolder));
        g_givingPatch = &giving;
        ASSERT_TRUE(giving.Applied());
        CScreenShot shot;
        shot.m_rcCapture = {0, 0, 32, 24};
        EXPECT_TRUE(shot.CaptureToFile(CString(target.c_str()), FALSE));
        EXPECT_TRUE(shot.m_bFileWritten);
    }
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY),
              DWORD{FILE_ATTRIBUTE_SYSTEM})
        << std::hex << attributes;
}

// Two programs saving the same capture at once, again and again: neither
// takes the other's new file for a leftover, and every capture is saved.
TEST(Replacing, TwoWritersAtOnceBothSaveEveryTime)
{
    ScratchFolder folder;
    const std::wstring target = folder.Path("ScreenShot.BMP").wstring();
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    PROCESS_INFORMATION writers[2]{};
    for (auto& pi : writers) {
        std::wstring command = L"\"" + std::wstring(self) + L"\" --save-loop 50 \"" + target + L"\"";
        STARTUPINFOW si{};
        si.cb = sizeof si;
        ASSERT_TRUE(::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    }
    for (auto& pi : writers) {
        ASSERT_EQ(::WaitForSingleObject(pi.hProcess, 120000), WAIT_OBJECT_0);
        DWORD failed = 0;
        ::GetExitCodeProcess(pi.hProcess, &failed);
        EXPECT_EQ(failed, 0u) << "captures not saved";
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
    }
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"ScreenShot.BMP"});
}

int main(int argc, char** argv)
{
    // One of the two writers: the number of its captures that were not saved.
    if (argc == 4 && std::strcmp(argv[1], "--save-loop") == 0) {
        int failed = 0;
        const int count = std::atoi(argv[2]);
        int wide = 0;
        wchar_t** args = ::CommandLineToArgvW(::GetCommandLineW(), &wide);
        for (int i = 0; i < count; ++i) {
            CScreenShot shot;
            shot.m_rcCapture = {0, 0, 32, 24};
            if (!shot.CaptureToFile(CString(args[3]), FALSE) || !shot.m_bFileWritten)
                ++failed;
        }
        return failed;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
