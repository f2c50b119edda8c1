// The JPEG writer's argument checks, its file handling and the library's
// fatal errors, observed through the message-box handler. Every failure
// leaves the file it was to replace as it was, and nothing beside it.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <unistd.h>

#include "common/DibFixture.h"
#include "common/ScratchFolder.h"
#include "framework/NativeUser32.h"
#include "imaging/ScreenShot.h"

// The library's small-object allocator, taken over from its shared library
// (the library calls it through its symbol table), so that a test can make
// the first allocation fail: the one that sets up the memory manager while
// the compression object is created.
namespace {
bool g_failNextSmallAlloc = false;
}
extern "C" void* jpeg_get_small(j_common_ptr, size_t sizeofobject)
{
    if (g_failNextSmallAlloc) {
        g_failNextSmallAlloc = false;
        return nullptr;
    }
    return std::malloc(sizeofobject);
}

namespace {

struct Box {
    std::string text, caption;
    UINT type;
};
std::vector<Box> g_boxes;

int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    g_boxes.push_back({text ? text : "", caption ? caption : "", type});
    return IDOK;
}

class JpegWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_boxes.clear();
        previous_ = SetMessageBoxHandler(RecordBox);
        path_ = folder_.Path("shot.jpg").string();
    }
    void TearDown() override { SetMessageBoxHandler(previous_); }
    bool FileExists() const { return ::access(path_.c_str(), F_OK) == 0; }
    // The last picture, as a failure must leave it: alone in its folder.
    void ExpectOnlyTheOldFile(const char* what) const
    {
        EXPECT_EQ(ReadText(path_), "the last picture") << what;
        EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"shot.jpg"}) << what;
    }

    MessageBoxHandler previous_;
    ScratchFolder folder_;
    std::string path_;
    CScreenShot shot_;
};

TEST_F(JpegWriter, RefusedArguments)
{
    DibPtr good = MakeDib(8, 8, 24);
    DibPtr twoBits = MakeDib(8, 8, 24);
    Header(twoBits)->biBitCount = 2;
    const std::string missing = std::string(::testing::TempDir()) + "no-such-folder/x.jpg";
    struct Case {
        const char* name;
        const BITMAPINFOHEADER* dib;
        int quality;
        std::string path;
        bool withError;
        const char* error;
    };
    const Case cases[] = {
        {"quality 101", Header(good), 101, path_, true, "Invalid input data"},
        {"quality -1", Header(good), -1, path_, true, "Invalid input data"},
        {"null DIB", nullptr, 50, path_, true, "Invalid input data"},
        {"null error text", Header(good), 50, path_, false, nullptr},
        {"empty path", Header(good), 50, "", true, "Invalid input data"},
        {"missing folder", Header(good), 50, missing, true, nullptr},
        // The conversion fails after the stream is started; no library
        // message is shown.
        {"2 bits per pixel", Header(twoBits), 50, path_, true, "Invalid bitmap bit count"},
    };
    for (const Case& c : cases) {
        WriteText(path_, "the last picture");
        CString err("earlier");
        EXPECT_EQ(shot_.SaveAsJPEG(c.dib, c.quality, c.path.c_str(), c.withError ? &err : nullptr), 0) << c.name;
        if (c.withError) {
            const std::string expected = c.error ? c.error : "Cannot open " + missing;
            EXPECT_STREQ(err, expected.c_str()) << c.name;
        }
        ExpectOnlyTheOldFile(c.name);
    }
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(JpegWriter, SuccessEmptiesTheErrorTextAndReplacesTheFile)
{
    WriteText(path_, std::string(100000, 'x'));
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        for (int quality : {0, 100}) {
            DibPtr dib = MakeDib(33, 17, bits);
            CString err("earlier");
            EXPECT_EQ(shot_.SaveAsJPEG(Header(dib), quality, path_.c_str(), &err), 1) << bits;
            EXPECT_TRUE(err.IsEmpty());
            const auto bytes = ReadFileBytes(path_.c_str());
            ASSERT_GT(bytes.size(), 4u);
            EXPECT_LT(bytes.size(), 100000u);
            EXPECT_EQ(bytes[0], 0xFF);
            EXPECT_EQ(bytes[1], 0xD8);
            EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
            EXPECT_EQ(bytes[bytes.size() - 1], 0xD9);
        }
    }
    EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"shot.jpg"});
    EXPECT_TRUE(g_boxes.empty());
}

// Dimensions the library refuses: one box with its message, the library's
// text as the error, result 0, and the old file as it was.
TEST_F(JpegWriter, LibraryFatalErrorIsAFailureWithTheLibrarysMessage)
{
    const struct { int w, h; const char* message; } cases[] = {
        {0, 8, "Empty JPEG image"},
        {8, 0, "Empty JPEG image"},
        {65501, 1, "Maximum supported image dimension is 65500 pixels"},
        {1, 65501, "Maximum supported image dimension is 65500 pixels"},
        {8, -8, "Maximum supported image dimension is 65500 pixels"},
    };
    for (const auto& c : cases) {
        g_boxes.clear();
        WriteText(path_, "the last picture");
        DibPtr dib = MakeDib(c.w, c.h > 0 ? c.h : 1, 24);
        Header(dib)->biHeight = c.h;
        CString err("earlier");
        EXPECT_EQ(shot_.SaveAsJPEG(Header(dib), 90, path_.c_str(), &err), 0) << c.w << "x" << c.h;
        EXPECT_NE(std::string(err).find(c.message), std::string::npos) << err;
        ASSERT_EQ(g_boxes.size(), 1u);
        EXPECT_EQ(g_boxes[0].caption, "JPEG Error");
        EXPECT_EQ(g_boxes[0].text, std::string(err));
        EXPECT_EQ(g_boxes[0].type, static_cast<UINT>(MB_OK));
        ExpectOnlyTheOldFile(g_boxes[0].text.c_str());
    }
}

// A stream that fails part-way, as on a full disk (the file-size limit
// stops it): the library's write error, and the old file as it was.
TEST_F(JpegWriter, FailingWriteKeepsTheOldFile)
{
    WriteText(path_, "the last picture");
    const int code = InChildWithFileLimit(4000, [&] {
        DibPtr dib = MakeDib(640, 480, 24);
        for (size_t i = 0; i < DibBlockSize(dib.get()) - 40; ++i)
            static_cast<BYTE*>(dib.get())[40 + i] = static_cast<BYTE>(i * 2654435761u >> 13);
        CString err;
        const int result = shot_.SaveAsJPEG(Header(dib), 100, path_.c_str(), &err);
        return result != 0 ? 1 : std::string(err).find("write error") == std::string::npos ? 2 : 0;
    });
    EXPECT_EQ(code, 0);
    ExpectOnlyTheOldFile("a failed write");
}

// Creating the compression object can itself fail fatally: the recovery
// must already be in place, and no file is made.
TEST_F(JpegWriter, FailedFirstAllocationIsAFailureWithTheLibrarysMessage)
{
    DibPtr dib = MakeDib(8, 8, 24);
    CString err;
    g_failNextSmallAlloc = true;
    EXPECT_EQ(shot_.SaveAsJPEG(Header(dib), 90, path_.c_str(), &err), 0);
    EXPECT_FALSE(g_failNextSmallAlloc) << "the allocation was not the library's first";
    EXPECT_NE(std::string(err).find("Insufficient memory"), std::string::npos) << err;
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].caption, "JPEG Error");
    EXPECT_FALSE(FileExists());

    // The writer is whole again afterwards.
    EXPECT_EQ(shot_.SaveAsJPEG(Header(dib), 90, path_.c_str(), &err), 1);
    EXPECT_TRUE(FileExists());
}

}  // namespace
