// The BMP writer: header fields, whole-block writes, and what happens to the
// last capture when the path or the disk fails: it stays as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/DibFixture.h"
#include "common/ScratchFolder.h"
#include "framework/File.h"
#include "imaging/ScreenShot.h"

namespace {

std::string TempPath(const char* name)
{
    return std::string(::testing::TempDir()) + "vistrel_" + std::to_string(::getpid()) + "_" + name;
}

uint32_t U32(const std::vector<unsigned char>& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}

struct LayoutCase {
    int bits, width;
    uint32_t offBits, fileSize;
};

class BmpLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BmpLayout, HeaderThenWholeBlock)
{
    const LayoutCase c = GetParam();
    DibPtr dib = MakeDib(c.width, 150, c.bits);
    for (size_t i = 40; i < DibBlockSize(dib.get()); ++i)
        static_cast<BYTE*>(dib.get())[i] = static_cast<BYTE>(i * 7);
    const std::string path = TempPath("layout.bmp");

    CScreenShot shot;
    ASSERT_TRUE(shot.SaveAsBMP(path.c_str(), dib.get()));

    const auto file = ReadFileBytes(path.c_str());
    ASSERT_EQ(file.size(), c.fileSize);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(U32(file, 2), c.fileSize);
    EXPECT_EQ(U32(file, 6), 0u);  // both reserved words
    EXPECT_EQ(U32(file, 10), c.offBits);
    EXPECT_EQ(0, std::memcmp(file.data() + 14, dib.get(), file.size() - 14));
    std::remove(path.c_str());
}

// 150 rows; strides 20, 76, 152, 300, 452, 600 and 4 for the 1-pixel row.
INSTANTIATE_TEST_SUITE_P(Depths, BmpLayout,
                         ::testing::Values(LayoutCase{1, 150, 62, 62 + 20 * 150},
                                           LayoutCase{4, 150, 118, 118 + 76 * 150},
                                           LayoutCase{8, 150, 1078, 1078 + 152 * 150},
                                           LayoutCase{16, 150, 54, 54 + 300 * 150},
                                           LayoutCase{24, 150, 54, 67854},
                                           LayoutCase{24, 1, 54, 54 + 4 * 150},
                                           LayoutCase{32, 150, 54, 90054}));

TEST(BmpWriter, LargerBlockIsWrittenWholeAndCounted)
{
    DibPtr dib = MakeDib(10, 10, 32, 123);
    const std::string path = TempPath("larger.bmp");
    CScreenShot shot;
    ASSERT_TRUE(shot.SaveAsBMP(path.c_str(), dib.get()));
    const auto file = ReadFileBytes(path.c_str());
    EXPECT_EQ(file.size(), 14 + 40 + 400 + 123u);
    EXPECT_EQ(U32(file, 2), file.size());
    std::remove(path.c_str());
}

TEST(BmpWriter, ReplacingALongerFileLeavesExactlyTheNewFile)
{
    ScratchFolder folder;
    const std::string path = folder.Path("ScreenShot.BMP");
    WriteText(path, std::string(200000, 'x'));
    DibPtr dib = MakeDib(150, 150, 32);
    CScreenShot shot;
    ASSERT_TRUE(shot.SaveAsBMP(path.c_str(), dib.get()));
    EXPECT_EQ(ReadFileBytes(path.c_str()).size(), 90054u);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"ScreenShot.BMP"});
}

// Whatever stops the writer before it starts or at the end, the last
// capture keeps every byte and nothing else is left in its folder.
TEST(BmpWriter, RefusalsLeaveTheOldFileAndNothingElse)
{
    const struct {
        const char* name;
        bool dib;
        void (*prepare)(const std::string& path);
    } cases[] = {
        {"no DIB", false, [](const std::string& path) { WriteText(path, "old contents"); }},
        {"read-only old file", true,
         [](const std::string& path) {
             WriteText(path, "old contents");
             ::chmod(path.c_str(), 0444);
         }},
        {"a folder of that name", true, [](const std::string& path) { ::mkdir(path.c_str(), 0777); }},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        const std::string path = folder.Path("ScreenShot.BMP");
        c.prepare(path);
        DibPtr dib = MakeDib(4, 4, 24);
        CScreenShot shot;
        EXPECT_FALSE(shot.SaveAsBMP(path.c_str(), c.dib ? dib.get() : nullptr)) << c.name;
        if (!std::filesystem::is_directory(path)) {
            EXPECT_EQ(ReadText(path), "old contents") << c.name;
        }
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"ScreenShot.BMP"}) << c.name;
    }

    ScratchFolder folder;
    DibPtr dib = MakeDib(4, 4, 24);
    CScreenShot shot;
    EXPECT_FALSE(shot.SaveAsBMP(folder.Path("no-such-folder/x.bmp").c_str(), dib.get()));
    EXPECT_TRUE(folder.Entries().empty());
}

// Blocks whose file would not fit the header's 32-bit size: the first size
// that wraps bfSize and one past 4 GiB, whose write count would be cut. The
// blocks are reserved, not touched, and the child runs under a small
// file-size limit, so a writer that tried anyway fails fast instead of
// filling the disk. Exit code 0: FALSE returned and the old file intact.
TEST(BmpWriter, BlockTooLargeForABmpFileIsRefusedAndChangesNothing)
{
    const std::string path = TempPath("huge.bmp");
    for (const uint64_t bytes : {uint64_t{0xFFFFFFFF} - 13, (uint64_t{1} << 32) + 40}) {
        {
            FILE* f = std::fopen(path.c_str(), "wb");
            std::fputs("old contents", f);
            std::fclose(f);
        }
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit lim{1000, 1000};
            ::setrlimit(RLIMIT_FSIZE, &lim);
            DibPtr dib(DibBlockAlloc(static_cast<size_t>(bytes)));
            if (!dib)
                ::_exit(3);
            std::memcpy(dib.get(), Header(MakeDib(1, 1, 32)), sizeof(BITMAPINFOHEADER));
            CScreenShot shot;
            int code = 1;
            try {
                code = shot.SaveAsBMP(path.c_str(), dib.get()) ? 1 : 0;
            } catch (const CFileException&) {
                code = 2;
            }
            ::_exit(code);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << bytes;
        const auto kept = ReadFileBytes(path.c_str());
        EXPECT_TRUE(std::string(kept.begin(), kept.end()) == "old contents")
            << bytes << ": the file now holds " << kept.size() << " bytes";
    }
    std::remove(path.c_str());
}

// Descriptors of this process open on anything in the folder.
int OpenDescriptorsIn(const std::string& folder)
{
    int count = 0;
    DIR* d = ::opendir("/proc/self/fd");
    while (dirent* e = ::readdir(d)) {
        char target[4096];
        const std::string link = std::string("/proc/self/fd/") + e->d_name;
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, static_cast<size_t>(n)).rfind(folder + "/", 0) == 0)
            ++count;
    }
    ::closedir(d);
    return count;
}

// A real short write: the file-size limit stops the block part-way, as a
// full disk does. The child reports through its exit code: 0 all as
// expected, else the check that failed.
TEST(BmpWriter, FailingWriteThrowsAndLeavesTheOldFileAndNothingElse)
{
    ScratchFolder folder;
    const std::string path = folder.Path("ScreenShot.BMP");
    WriteText(path, "the last capture");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        DibPtr dib = MakeDib(150, 150, 32);
        CScreenShot shot;
        int code = 1;
        try {
            shot.SaveAsBMP(path.c_str(), dib.get());
        } catch (const CFileException& e) {
            code = e.m_cause != CFileException::diskFull ? 2
                 : !(e.m_strFileName == path.c_str()) ? 3
                 : OpenDescriptorsIn(folder.Root()) != 0       ? 4
                                                              : 0;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadText(path), "the last capture");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"ScreenShot.BMP"});
}

}  // namespace
