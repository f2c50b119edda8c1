// The BMP writer: header fields, whole-block writes, and what happens to the
// last capture when the path or the disk fails: it stays as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/DibFixture.h"
#include "common/ScratchFolder.h"
#include "framework/File.h"
#include "imaging/ScreenShot.h"

namespace {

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
    ScratchFolder folder;
    const auto path = folder.Path("layout.bmp");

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
    ScratchFolder folder;
    const auto path = folder.Path("larger.bmp");
    CScreenShot shot;
    ASSERT_TRUE(shot.SaveAsBMP(path.c_str(), dib.get()));
    const auto file = ReadFileBytes(path.c_str());
    EXPECT_EQ(file.size(), 14 + 40 + 400 + 123u);
    EXPECT_EQ(U32(file, 2), file.size());
}

TEST(BmpWriter, ReplacingALongerFileLeavesExactlyTheNewFile)
{
    ScratchFolder folder;
    const auto path = folder.Path("ScreenShot.BMP");
    WriteText(path, std::string(200000, 'x'));
    DibPtr dib = MakeDib(150, 150, 32);
    CScreenShot shot;
    ASSERT_TRUE(shot.SaveAsBMP(path.c_str(), dib.get()));
    EXPECT_EQ(ReadFileBytes(path.c_str()).size(), 90054u);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"ScreenShot.BMP"});
}

// The new file's name is no longer than the old one's: a name as long as
// the file system takes is written.
TEST(BmpWriter, ANameAsLongAsTheFileSystemTakesIsWritten)
{
    ScratchFolder folder;
    const std::string name = std::string(255 - 4, 's') + ".BMP";
    DibPtr dib = MakeDib(4, 4, 24);
    CScreenShot shot;
    EXPECT_TRUE(shot.SaveAsBMP(folder.Path(name).c_str(), dib.get()));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{name});
}

// The next capture removes only what a writer left: a file of the new
// files' naming (a number as long as keeps the name the old one's length)
// that still carries a writer's mark (no read permission) and that no
// writer holds (locked). The new file ends with the mode any new file has.
TEST(BmpWriter, TheSweepRemovesOnlyWhatAWriterLeft)
{
    const struct { const char* target; std::vector<std::string> marked, unmarked, held, left; } cases[] = {
        {"ScreenShot.BMP",
         {"ScreenShot.~00", "ScreenShot.~07", "ScreenShot.~ab", "ScreenShot.~123", "Screen.~00"},
         {"ScreenShot.~05"},
         {"ScreenShot.~01"},
         {"Screen.~00", "ScreenShot.BMP", "ScreenShot.~01", "ScreenShot.~05", "ScreenShot.~123", "ScreenShot.~ab"}},
        {"Shot.ab", {"Shot.~3", "Shot.~03"}, {}, {}, {"Shot.ab", "Shot.~03"}},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        std::vector<int> locks;
        for (const auto* names : {&c.marked, &c.unmarked, &c.held})
            for (const std::string& name : *names) {
                WriteText(folder.Path(name), "left");
                ::chmod(folder.Path(name).c_str(), names == &c.unmarked ? 0644 : S_IWUSR);
            }
        for (const std::string& name : c.held) {
            locks.push_back(::open(folder.Path(name).c_str(), O_WRONLY));
            ASSERT_EQ(::flock(locks.back(), LOCK_EX | LOCK_NB), 0);
        }
        DibPtr dib = MakeDib(4, 4, 24);
        CScreenShot shot;
        EXPECT_TRUE(shot.SaveAsBMP(folder.Path(c.target).c_str(), dib.get())) << c.target;
        for (int fd : locks)
            ::close(fd);
        EXPECT_EQ(folder.Entries(), c.left) << c.target;
        struct stat st;
        ASSERT_EQ(::stat(folder.Path(c.target).c_str(), &st), 0);
        const mode_t mask = ::umask(0);
        ::umask(mask);
        EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask) << c.target;
    }
}

// Whatever stops the writer before it starts or at the end, the last
// capture keeps every byte and nothing else is left in its folder.
TEST(BmpWriter, RefusalsLeaveTheOldFileAndNothingElse)
{
    const struct {
        const char* name;
        bool dib;
        void (*prepare)(const std::filesystem::path& path);
    } cases[] = {
        {"no DIB", false, [](const std::filesystem::path& path) { WriteText(path, "old contents"); }},
        {"read-only old file", true,
         [](const std::filesystem::path& path) {
             WriteText(path, "old contents");
             ::chmod(path.c_str(), 0444);
         }},
        {"a folder of that name", true,
         [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        const auto path = folder.Path("ScreenShot.BMP");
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
// filling the disk. Its result 0: FALSE returned and the old file intact.
TEST(BmpWriter, BlockTooLargeForABmpFileIsRefusedAndChangesNothing)
{
    ScratchFolder folder;
    const auto path = folder.Path("huge.bmp");
    for (const uint64_t bytes : {uint64_t{0xFFFFFFFF} - 13, (uint64_t{1} << 32) + 40}) {
        WriteText(path, "old contents");
        const int code = InChildWithFileLimit(1000, [&] {
            DibPtr dib(DibBlockAlloc(static_cast<size_t>(bytes)));
            if (!dib)
                return 3;
            std::memcpy(dib.get(), Header(MakeDib(1, 1, 32)), sizeof(BITMAPINFOHEADER));
            CScreenShot shot;
            try {
                return shot.SaveAsBMP(path.c_str(), dib.get()) ? 1 : 0;
            } catch (const CFileException&) {
                return 2;
            }
        });
        EXPECT_EQ(code, 0) << bytes;
        const std::string kept = ReadText(path);
        EXPECT_TRUE(kept == "old contents") << bytes << ": the file now holds " << kept.size() << " bytes";
    }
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
// full disk does. The child's result: 0 all as expected, else the check
// that failed.
TEST(BmpWriter, FailingWriteThrowsAndLeavesTheOldFileAndNothingElse)
{
    ScratchFolder folder;
    const auto path = folder.Path("ScreenShot.BMP");
    WriteText(path, "the last capture");
    const int code = InChildWithFileLimit(1000, [&] {
        DibPtr dib = MakeDib(150, 150, 32);
        CScreenShot shot;
        try {
            shot.SaveAsBMP(path.c_str(), dib.get());
        } catch (const CFileException& e) {
            return e.m_cause != CFileException::diskFull ? 2
                 : !(e.m_strFileName == path.c_str()) ? 3
                 : OpenDescriptorsIn(folder.Root().string()) != 0 ? 4
                                                                  : 0;
        }
        return 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadText(path), "the last capture");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"ScreenShot.BMP"});
}

}  // namespace
