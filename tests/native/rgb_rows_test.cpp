// DIB to RGB rows: every depth's pixel addressing, row order, and failures
// that leave the rows untouched. Guard bytes around each output row catch a
// write outside its 3 x W bytes.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "common/DibFixture.h"
#include "imaging/RgbRowPaths.h"
#include "imaging/ScreenShot.h"

namespace {

// Each output row has this many guard bytes on each side.
constexpr int kGuard = 16;
// Every byte of a Rows buffer starts as this value. Untouched and GuardsIntact treat any other
// value as a write.
constexpr unsigned char kFill = 0xA5;

// All rows share one buffer of stride bytes each, and pointers[i] points past row i's leading
// guard. With w = 2, stride is 6 + 32 = 38, and row 1's pixels start at 38 + 16 = 54.
struct Rows {
    // A width of zero or less gives rows with no pixel bytes. A height of zero or less still gets
    // one row, so pointers always has an entry to pass and a buffer to check.
    Rows(int w, int h) : width(w), stride(3 * (w > 0 ? w : 0) + 2 * kGuard), buffer((h > 0 ? h : 1) * stride, kFill)
    {
        for (int i = 0; i < (h > 0 ? h : 1); ++i)
            pointers.push_back(buffer.data() + i * stride + kGuard);
    }
    // Returns the three bytes written for pixel x in output row `row`. Per the depth tests, they
    // are red, green, blue.
    std::vector<unsigned char> Pixel(int row, int x) const
    {
        const unsigned char* p = pointers[row] + 3 * x;
        return {p[0], p[1], p[2]};
    }
    // Checks every byte, guards and pixels alike, so any write at all fails it.
    bool Untouched() const
    {
        for (unsigned char b : buffer)
            if (b != kFill)
                return false;
        return true;
    }
    // Checks only the kGuard bytes just before each row and just after its 3 x width pixel bytes.
    bool GuardsIntact() const
    {
        for (size_t i = 0; i < pointers.size(); ++i)
            for (int g = 0; g < kGuard; ++g)
                if (pointers[i][-1 - g] != kFill || pointers[i][3 * width + g] != kFill)
                    return false;
        return true;
    }
    int width;
    int stride;
    std::vector<unsigned char> buffer;
    std::vector<unsigned char*> pointers;
};

using Rgb = std::vector<unsigned char>;

// Gives the output row length as 3 x biWidth, the bytes of one RGB row. Success returns 1.
int Convert(const DibPtr& dib, Rows& rows, CString* err)
{
    return CScreenShot::DIBToRGBRows(Header(dib), 3 * Header(dib)->biWidth, rows.pointers.data(), err);
}

// Stored row 0 is red and rows 1 and 2 are blue. Because DIB rows are stored bottom-up, the red
// row must come out as output row 2.
TEST(RgbRows, FirstStoredRowIsTheBottomOutputRow)
{
    DibPtr dib = MakeDib(2, 3, 32);
    for (int r = 0; r < 3; ++r)
        for (int x = 0; x < 2; ++x) {
            // A 32-bit pixel is four bytes, with blue at byte 0 and red at byte 2.
            BYTE* p = StoredRow(dib, r) + 4 * x;
            p[0] = r == 0 ? 0 : 255;  // blue
            p[2] = r == 0 ? 255 : 0;  // red
        }
    Rows rows(2, 3);
    CString err;
    ASSERT_EQ(Convert(dib, rows, &err), 1);
    EXPECT_EQ(rows.Pixel(0, 0), (Rgb{0, 0, 255}));
    EXPECT_EQ(rows.Pixel(1, 1), (Rgb{0, 0, 255}));
    EXPECT_EQ(rows.Pixel(2, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(rows.Pixel(2, 1), (Rgb{255, 0, 0}));
    EXPECT_TRUE(rows.GuardsIntact());
}

// The most significant bit is the leftmost pixel. 0x80 lights pixel 0, 0x01 in byte 1 lights pixel
// 15 (8 + 7), and 0xF0 lights pixels 16 to 19. Twenty pixels use three bytes, so byte 3 is padding
// and must be ignored.
TEST(RgbRows, OneBitTwentyWideTakesBitsFromTheTop)
{
    DibPtr dib = MakeDib(20, 1, 1);
    ColorTable(dib)[1] = RGBQUAD{255, 255, 255, 0};
    BYTE* row = StoredRow(dib, 0);
    row[0] = 0x80;
    row[1] = 0x01;
    row[2] = 0xF0;
    row[3] = 0xFF;  // padding
    Rows rows(20, 1);
    CString err;
    ASSERT_EQ(Convert(dib, rows, &err), 1);
    const Rgb white{255, 255, 255}, black{0, 0, 0};
    for (int x = 0; x < 20; ++x) {
        const bool on = x == 0 || x == 15 || x >= 16;
        EXPECT_EQ(rows.Pixel(0, x), on ? white : black) << "x=" << x;
    }
    EXPECT_TRUE(rows.GuardsIntact());
}

// Entry i of the table is blue i, green 16i, red 100 + i. The high nibble is the left pixel, so
// 0x12 gives indices 1 and 2 and 0x3F gives 3. Pixel x then reads red 101 + x, green 16(x + 1),
// blue x + 1.
TEST(RgbRows, FourBitHighNibbleFirst)
{
    DibPtr dib = MakeDib(3, 1, 4);
    for (int i = 0; i < 16; ++i)
        ColorTable(dib)[i] = RGBQUAD{BYTE(i), BYTE(16 * i), BYTE(100 + i), 0};
    BYTE* row = StoredRow(dib, 0);
    row[0] = 0x12;
    row[1] = 0x3F;  // low nibble beyond W
    Rows rows(3, 1);
    CString err;
    ASSERT_EQ(Convert(dib, rows, &err), 1);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(rows.Pixel(0, x), (Rgb{BYTE(101 + x), BYTE(16 * (x + 1)), BYTE(x + 1)}));
    EXPECT_TRUE(rows.GuardsIntact());
}

// Five 8-bit pixels take 5 of the 8 stored bytes, and the 0xEE padding must not appear. Output row
// i comes from stored row 1 - i. For example, output row 0, x 2 reads index 12: red 12 ^ 0x55,
// green 12, blue 243.
TEST(RgbRows, EightBitSkipsRowPadding)
{
    DibPtr dib = MakeDib(5, 2, 8);
    for (int i = 0; i < 256; ++i)
        ColorTable(dib)[i] = RGBQUAD{BYTE(255 - i), BYTE(i), BYTE(i ^ 0x55), 0};
    for (int r = 0; r < 2; ++r) {
        for (int x = 0; x < 5; ++x)
            StoredRow(dib, r)[x] = BYTE(10 * r + x);
        StoredRow(dib, r)[5] = StoredRow(dib, r)[6] = StoredRow(dib, r)[7] = 0xEE;
    }
    Rows rows(5, 2);
    CString err;
    ASSERT_EQ(Convert(dib, rows, &err), 1);
    for (int i = 0; i < 2; ++i)
        for (int x = 0; x < 5; ++x) {
            const int idx = 10 * (1 - i) + x;
            EXPECT_EQ(rows.Pixel(i, x), (Rgb{BYTE(idx ^ 0x55), BYTE(idx), BYTE(255 - idx)}));
        }
    EXPECT_TRUE(rows.GuardsIntact());
}

// Red is in bits 14 to 10, green in bits 9 to 5 and blue in bits 4 to 0. Bit 15 is ignored, so
// 0x8000 is black. The table pins 5-bit values 0, 1, 15 and 31 to 0, 16, 128 and 255.
TEST(RgbRows, SixteenBitIsFiveFiveFive)
{
    const struct { WORD pixel; Rgb rgb; } cases[] = {
        {0x7FFF, {255, 255, 255}}, {0x0000, {0, 0, 0}},   {0x8000, {0, 0, 0}},
        {0x0421, {16, 16, 16}},    {0x7C00, {255, 0, 0}}, {0x03E0, {0, 255, 0}},
        {0x001F, {0, 0, 255}},     {0x3DEF, {128, 128, 128}},
    };
    const int n = sizeof cases / sizeof cases[0];
    // Three pixels a row: 6 bytes and 2 of padding.
    const int h = (n + 2) / 3;
    // Eight cases at three a row need (8 + 2) / 3 = 3 rows.
    DibPtr dib = MakeDib(3, h, 16);
    ASSERT_EQ(DibStride(3, 16), 8);
    for (int k = 0; k < n; ++k) {
        // Case k belongs in output row k / 3, which is stored row h - 1 - k / 3. For example, k =
        // 4 is stored row 1 at byte offset 2.
        BYTE* p = StoredRow(dib, h - 1 - k / 3) + 2 * (k % 3);
        // The 16-bit pixel is stored low byte first.
        p[0] = BYTE(cases[k].pixel);
        p[1] = BYTE(cases[k].pixel >> 8);
    }
    Rows rows(3, h);
    CString err;
    ASSERT_EQ(Convert(dib, rows, &err), 1);
    for (int k = 0; k < n; ++k)
        EXPECT_EQ(rows.Pixel(k / 3, k % 3), cases[k].rgb) << std::hex << cases[k].pixel;
    EXPECT_TRUE(rows.GuardsIntact());

    // Pixel555ToRGB returns its pointer argument and sets rgbReserved to 0, whatever it held
    // before.
    RGBQUAD q{9, 9, 9, 9};
    EXPECT_EQ(CScreenShot::Pixel555ToRGB(&q, 0x7FFF), &q);
    EXPECT_EQ(q.rgbReserved, 0);
}

// Blue, green, red in storage comes out red first. One 24-bit pixel fills 3 of the 4 row bytes, so
// 0x99 is padding.
TEST(RgbRows, TwentyFourAndThirtyTwoBitSwapToRedFirst)
{
    DibPtr d24 = MakeDib(1, 1, 24);
    BYTE* p = StoredRow(d24, 0);
    p[0] = 0x10, p[1] = 0x20, p[2] = 0x30, p[3] = 0x99;
    Rows r24(1, 1);
    CString err;
    ASSERT_EQ(Convert(d24, r24, &err), 1);
    EXPECT_EQ(r24.Pixel(0, 0), (Rgb{0x30, 0x20, 0x10}));
    EXPECT_TRUE(r24.GuardsIntact());

    // Wide enough for the vector path and its scalar tail.
    DibPtr wide = MakeDib(29, 2, 24);
    // Byte i of stored row r is 7i + 50r. Output row 0 is stored row 1, so pixel 0 expects {64,
    // 57, 50}.
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 3 * 29; ++i)
            StoredRow(wide, r)[i] = BYTE(7 * i + 50 * r);
    Rows rw(29, 2);
    ASSERT_EQ(Convert(wide, rw, &err), 1);
    for (int x = 0; x < 29; ++x)
        EXPECT_EQ(rw.Pixel(0, x), (Rgb{BYTE(7 * (3 * x + 2) + 50), BYTE(7 * (3 * x + 1) + 50), BYTE(7 * 3 * x + 50)}));
    EXPECT_TRUE(rw.GuardsIntact());

    // The fourth byte of a 32-bit pixel, whether 0 or 0xFF, must not change the output.
    for (BYTE fourth : {BYTE(0), BYTE(0xFF)}) {
        DibPtr d32 = MakeDib(2, 1, 32);
        BYTE* q = StoredRow(d32, 0);
        q[0] = 1, q[1] = 2, q[2] = 3, q[3] = fourth;
        q[4] = 4, q[5] = 5, q[6] = 6, q[7] = fourth;
        Rows r32(2, 1);
        ASSERT_EQ(Convert(d32, r32, &err), 1);
        EXPECT_EQ(r32.Pixel(0, 0), (Rgb{3, 2, 1}));
        EXPECT_EQ(r32.Pixel(0, 1), (Rgb{6, 5, 4}));
        EXPECT_TRUE(r32.GuardsIntact());
    }
}

// A height of zero or less returns 1 without writing anything. Other failures return 0 and set the
// error text only when a pointer to it is given.
TEST(RgbRows, FailuresAndEmptyPicturesLeaveTheRowsUntouched)
{
    struct Case {
        const char* name;
        int bits, height, rowLength;
        bool nullDib, nullError;
        int result;
        const char* error;  // null: the earlier text stays
    };
    const Case cases[] = {
        {"height 0", 24, 0, 12, false, false, 1, nullptr},
        {"height -3", 24, -3, 12, false, false, 1, nullptr},
        {"2 bits", 2, 2, 12, false, false, 0, "Invalid bitmap bit count"},
        {"15 bits", 15, 2, 12, false, false, 0, "Invalid bitmap bit count"},
        {"row length 0", 24, 2, 0, false, false, 0, "Invalid input data"},
        {"row length -1", 24, 2, -1, false, false, 0, "Invalid input data"},
        {"null DIB", 24, 2, 12, true, false, 0, "Invalid input data"},
        {"null error text", 24, 2, 12, false, true, 0, nullptr},
        {"null DIB and error text", 24, 2, 12, true, true, 0, nullptr},
    };
    for (const Case& c : cases) {
        // Unsupported depths are built as 24-bit, and only the header's bit count is then set to
        // the tested value.
        DibPtr dib = MakeDib(4, 2, c.bits == 2 || c.bits == 15 ? 24 : c.bits);
        Header(dib)->biBitCount = WORD(c.bits);
        Header(dib)->biHeight = c.height;
        Rows rows(4, 2);
        CString err("earlier");
        const int result = CScreenShot::DIBToRGBRows(c.nullDib ? nullptr : Header(dib), c.rowLength,
                                                     rows.pointers.data(), c.nullError ? nullptr : &err);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_TRUE(rows.Untouched()) << c.name;
        EXPECT_STREQ(err, c.error ? c.error : "earlier") << c.name;
    }
}

// The fast path of each depth gives the plain loop's bytes for random rows
// of every width from none up to a few vectors and tails. Each source row ends where
// its allocation ends, so ASan reports any read past its last pixel byte;
// guard bytes around each output row catch a write outside it.
TEST(RgbRows, FastPathsGiveThePlainLoopsBytes)
{
    // A fixed seed makes each failing width repeat from run to run.
    std::mt19937 random(1234);
    RGBQUAD table[256];
    for (RGBQUAD& q : table)
        q = RGBQUAD{BYTE(random()), BYTE(random()), BYTE(random()), BYTE(random())};
    for (const unsigned bits : {1u, 4u, 8u, 16u, 24u, 32u}) {
        // Both functions must exist for every depth listed.
        const RgbRowFn plain = PlainRgbRow(bits), fast = FastRgbRow(bits);
        ASSERT_TRUE(plain && fast) << bits;
        for (int w = 0; w <= 67; ++w) {
            // These are the bytes a row of w pixels occupies, rounded up. For example, 4 bits at
            // width 3 takes 2 bytes, and width 0 takes none.
            const size_t used = (size_t{bits} * w + 7) / 8;
            std::unique_ptr<BYTE[]> src(new BYTE[used]);
            for (int round = 0; round < 4; ++round) {
                for (size_t i = 0; i < used; ++i)
                    src[i] = BYTE(random());
                // Both buffers start with the same fill, so comparing them whole also compares the
                // guards.
                Rows expected(w, 1), actual(w, 1);
                plain(src.get(), expected.pointers[0], w, table);
                fast(src.get(), actual.pointers[0], w, table);
                ASSERT_EQ(actual.buffer, expected.buffer) << bits << " bits, width " << w;
                ASSERT_TRUE(actual.GuardsIntact()) << bits << " bits, width " << w;
            }
        }
    }
}

}  // namespace
