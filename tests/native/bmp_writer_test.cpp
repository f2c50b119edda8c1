// The BMP writer: header fields, whole-block writes, truncation, and what
// happens to the file when the path or the disk fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/DibFixture.h"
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

TEST(BmpWriter, OverwritingALongerFileLeavesExactlyTheNewFile)
{
    const std::string path = TempPath("longer.bmp");
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::vector<char> junk(200000, 'x');
        std::fwrite(junk.data(), 1, junk.size(), f);
        std::fclose(f);
    }
    DibPtr dib = MakeDib(150, 150, 32);
    CScreenShot shot;
    ASSERT_TRUE(shot.SaveAsBMP(path.c_str(), dib.get()));
    EXPECT_EQ(ReadFileBytes(path.c_str()).size(), 90054u);
    std::remove(path.c_str());
}

TEST(BmpWriter, NoDibOrUnopenablePathGivesFalseAndChangesNothing)
{
    const std::string path = TempPath("keep.bmp");
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("old contents", f);
        std::fclose(f);
    }
    CScreenShot shot;
    EXPECT_FALSE(shot.SaveAsBMP(path.c_str(), nullptr));
    const auto kept = ReadFileBytes(path.c_str());
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "old contents");

    DibPtr dib = MakeDib(4, 4, 24);
    EXPECT_FALSE(shot.SaveAsBMP((TempPath("no-such-dir") + "/x.bmp").c_str(), dib.get()));
    std::remove(path.c_str());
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

int OpenDescriptorsOn(const std::string& path)
{
    int count = 0;
    DIR* d = ::opendir("/proc/self/fd");
    while (dirent* e = ::readdir(d)) {
        char target[4096];
        const std::string link = std::string("/proc/self/fd/") + e->d_name;
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, static_cast<size_t>(n)) == path)
            ++count;
    }
    ::closedir(d);
    return count;
}

// A real short write: the file-size limit stops the block part-way. The
// child reports through its exit code: 0 all as expected, else the check
// that failed.
TEST(BmpWriter, FailingWriteThrowsKeepsWrittenBytesAndClosesTheFile)
{
    const std::string path = TempPath("full.bmp");
    constexpr rlim_t kLimit = 1000;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{kLimit, kLimit};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        DibPtr dib = MakeDib(150, 150, 32);
        CScreenShot shot;
        int code = 1;
        try {
            shot.SaveAsBMP(path.c_str(), dib.get());
        } catch (const CFileException& e) {
            code = e.m_cause != CFileException::diskFull ? 2
                 : !(e.m_strFileName == path.c_str()) ? 3
                 : OpenDescriptorsOn(path) != 0       ? 4
                                                      : 0;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFileBytes(path.c_str()).size(), kLimit);
    std::remove(path.c_str());
}

}  // namespace
