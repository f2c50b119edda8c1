// The clipboard's picture is opaque to every reader.
#include <gtest/gtest.h>

#include <vector>

#include "common/DibFixture.h"
#include "imaging/OpaquePixels.h"

namespace {

// Every pixel's fourth byte becomes 255 and its colour stays; a block cut
// short is changed no further than it reaches; other depths and encodings
// are not touched.
TEST(OpaquePixels, TheFourthByteOfEachPixelAndNothingElse)
{
    DibPtr dib = MakeDib(3, 2, 32);
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 12; ++i)
            StoredRow(dib, r)[i] = static_cast<BYTE>(r * 16 + i);
    MakeOpaque(dib.get(), DibBlockSize(dib.get()));
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(StoredRow(dib, r)[i], i % 4 == 3 ? 0xFF : r * 16 + i) << r << " " << i;

    DibPtr cut = MakeDib(3, 2, 32);
    MakeOpaque(cut.get(), sizeof(BITMAPINFOHEADER) + 12 + 5);  // one row and a bit
    EXPECT_EQ(StoredRow(cut, 0)[3], 0xFF);
    EXPECT_EQ(StoredRow(cut, 1)[3], 0) << "a row past the block's end";

    for (int bits : {8, 16, 24}) {
        DibPtr other = MakeDib(4, 2, bits);
        const BYTE* block = static_cast<const BYTE*>(other.get());
        const size_t size = DibBlockSize(other.get());
        const std::vector<BYTE> before(block, block + size);
        MakeOpaque(other.get(), size);
        EXPECT_EQ(std::vector<BYTE>(block, block + size), before) << bits;
    }
    DibPtr fields = MakeDib(3, 2, 32);
    Header(fields)->biCompression = BI_BITFIELDS;
    MakeOpaque(fields.get(), DibBlockSize(fields.get()));
    EXPECT_EQ(StoredRow(fields, 0)[3], 0);
    MakeOpaque(nullptr, 100);
    MakeOpaque(dib.get(), 10);  // shorter than a header
}

}  // namespace
