// The PNG writer: its file read back chunk by chunk, inflated and unfiltered
// here, against the DIB's pixels.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "common/DibFixture.h"
#include "common/ScratchFolder.h"
#include "framework/Exceptions.h"
#include "imaging/ScreenShot.h"

namespace {

uint32_t BigEndian(const unsigned char* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | p[2] << 8 | p[3]; }

struct Png {
    uint32_t width = 0, height = 0;
    std::vector<unsigned char> header;  // IHDR's data
    std::vector<unsigned char> rgb;     // the pixels, top row first
    std::string fault;                  // what is wrong with the file, if anything
};

// Reads a PNG as a decoder must: the signature, every chunk's CRC, IHDR
// first and IEND last, the IDAT stream inflated and each row unfiltered.
Png Read(const std::vector<unsigned char>& file)
{
    Png png;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) {
        png.fault = "no signature";
        return png;
    }
    std::vector<unsigned char> idat;
    std::vector<std::string> types;
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = BigEndian(&file[at]);
        if (at + 12 + length > file.size()) {
            png.fault = "a chunk runs past the file";
            return png;
        }
        const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        const unsigned char* data = &file[at + 8];
        if (crc32(crc32(0, &file[at + 4], 4), data, length) != BigEndian(data + length)) {
            png.fault = "a bad CRC in " + type;
            return png;
        }
        types.push_back(type);
        if (type == "IHDR")
            png.header.assign(data, data + length);
        else if (type == "IDAT")
            idat.insert(idat.end(), data, data + length);
        at += 12 + length;
    }
    if (types.empty() || types.front() != "IHDR" || types.back() != "IEND" || png.header.size() != 13) {
        png.fault = "not IHDR first and IEND last";
        return png;
    }
    png.width = BigEndian(&png.header[0]);
    png.height = BigEndian(&png.header[4]);
    const size_t rowBytes = size_t{png.width} * 3;
    std::vector<unsigned char> raw((rowBytes + 1) * png.height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, idat.data(), static_cast<uLong>(idat.size())) != Z_OK ||
        rawSize != raw.size()) {
        png.fault = "the image data does not inflate to the rows";
        return png;
    }
    std::vector<unsigned char> above(rowBytes, 0);
    for (uint32_t y = 0; y < png.height; ++y) {
        const unsigned char* row = &raw[y * (rowBytes + 1)];
        if (row[0] != 2) {  // the writer's one filter
            png.fault = "a filter other than Up";
            return png;
        }
        for (size_t i = 0; i < rowBytes; ++i)
            above[i] = static_cast<unsigned char>(row[1 + i] + above[i]);
        png.rgb.insert(png.rgb.end(), above.begin(), above.end());
    }
    return png;
}

// The DIB's pixels as red, green, blue, top row first.
std::vector<unsigned char> Expected(const DibPtr& dib)
{
    const BITMAPINFOHEADER* bi = Header(dib);
    std::vector<unsigned char> rgb(static_cast<size_t>(bi->biWidth) * 3 * bi->biHeight);
    std::vector<unsigned char*> rows;
    for (LONG y = 0; y < bi->biHeight; ++y)
        rows.push_back(&rgb[static_cast<size_t>(y) * bi->biWidth * 3]);
    CString error;
    CScreenShot::DIBToRGBRows(bi, bi->biWidth * 3, rows.data(), &error);
    return rgb;
}

// Every depth the grab makes, widths with and without row padding, one
// pixel wide and one row high, and a picture tall enough to take many
// chunks: the file holds the pixels exactly, in 8-bit RGB.
TEST(PngWriter, HoldsTheDibsPixelsExactlyAtEveryDepth)
{
    const struct { int w, h, bits; } cases[] = {
        {7, 5, 32}, {1, 1, 32}, {5, 3, 24}, {3, 4, 16}, {9, 2, 8}, {5, 3, 4}, {20, 2, 1}, {1, 700, 24}, {613, 421, 32},
    };
    for (const auto& c : cases) {
        DibPtr dib = MakeDib(c.w, c.h, c.bits);
        BYTE* block = static_cast<BYTE*>(dib.get());
        for (size_t i = sizeof(BITMAPINFOHEADER); i < DibBlockSize(dib.get()); ++i)
            block[i] = static_cast<BYTE>((i * 2654435761u) >> 11);  // noise, colour table included
        ScratchFolder folder;
        const auto path = folder.Path("shot.png");
        CScreenShot shot;
        ASSERT_TRUE(shot.SaveAsPNG(path.c_str(), dib.get())) << c.w << "x" << c.h << " at " << c.bits;
        const Png png = Read(ReadFileBytes(path.c_str()));
        ASSERT_EQ(png.fault, "") << c.w << "x" << c.h << " at " << c.bits;
        EXPECT_EQ(png.width, static_cast<uint32_t>(c.w));
        EXPECT_EQ(png.height, static_cast<uint32_t>(c.h));
        EXPECT_EQ(std::vector<unsigned char>(png.header.begin() + 8, png.header.end()),
                  (std::vector<unsigned char>{8, 2, 0, 0, 0}));
        EXPECT_TRUE(png.rgb == Expected(dib)) << c.w << "x" << c.h << " at " << c.bits << ": not the pixels";
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"shot.png"});
    }
}

// What it cannot write leaves the old file as it was and nothing beside
// it: no DIB, a depth PNG is not given, a block shorter than its header
// says, a folder of the file's name; and a write that fails part-way.
TEST(PngWriter, RefusalsAndFailuresLeaveTheOldFile)
{
    const struct { const char* name; int bits; size_t cut; bool folder; } cases[] = {
        {"no DIB", 0, 0, false},
        {"two bits per pixel", 2, 0, false},
        {"a block shorter than its rows", 24, 7, false},
        {"a folder of that name", 24, 0, true},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        const auto path = folder.Path("shot.png");
        if (c.folder)
            std::filesystem::create_directory(path);
        else
            WriteText(path, "old contents");
        DibPtr dib = MakeDib(6, 4, c.bits == 2 ? 24 : c.bits ? c.bits : 24);
        if (c.bits == 2)
            Header(dib)->biBitCount = 2;
        DibPtr shortBlock;
        void* given = c.bits ? dib.get() : nullptr;
        if (c.cut) {
            const size_t size = DibBlockSize(dib.get()) - c.cut;
            shortBlock.reset(DibBlockAlloc(size));
            std::memcpy(shortBlock.get(), dib.get(), size);
            given = shortBlock.get();
        }
        CScreenShot shot;
        EXPECT_FALSE(shot.SaveAsPNG(path.c_str(), given)) << c.name;
        if (!c.folder) {
            EXPECT_EQ(ReadText(path), "old contents") << c.name;
        }
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"shot.png"}) << c.name;
    }

    ScratchFolder folder;
    const auto path = folder.Path("shot.png");
    WriteText(path, "old contents");
    const int code = InChildWithFileLimit(2000, [&] {
        DibPtr noise = MakeDib(900, 600, 32);
        for (size_t i = 0; i < DibBlockSize(noise.get()) - 40; ++i)
            static_cast<BYTE*>(noise.get())[40 + i] = static_cast<BYTE>(i * 2654435761u >> 13);
        CScreenShot shot;
        try {
            return shot.SaveAsPNG(path.c_str(), noise.get()) ? 1 : 2;
        } catch (const CFileException&) {
            return 0;
        }
    });
    EXPECT_EQ(code, 0) << "a write stopped by a full disk is not reported as one";
    EXPECT_EQ(ReadText(path), "old contents");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"shot.png"});
}

}  // namespace
