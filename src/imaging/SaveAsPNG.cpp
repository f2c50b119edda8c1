// The PNG writer: 24-bit RGB, the pixels exactly, compressed as the rows
// come, so that a picture of any height is never held twice.
#include <zlib.h>

#include <vector>

#include "../framework/File.h"
#include "DibBlock.h"
#include "DibLayout.h"
#include "RgbRowPaths.h"
#include "ScreenShot.h"

namespace {

// zlib's fastest level: a desktop picture's flat areas and repeated lines
// compress to about a fiftieth of its BMP already, and the default level
// takes three times as long for a file a third smaller (a desktop picture
// of 1920 x 1080: 172 KB in 15 ms against 106 KB in 41 ms).
constexpr int kLevel = 1;
// The filter for every row: Up, each byte less the one above it, which
// turns repeated lines and vertical runs into zeros at one subtraction a
// byte.
constexpr BYTE kFilterUp = 2;
// Compressed bytes gathered before they go out as one chunk.
constexpr size_t kChunk = 64 * 1024;

void PutBigEndian(std::vector<BYTE>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<BYTE>(v >> shift));
}

// One chunk: its length, type, data and the CRC of type and data.
void WriteChunk(CFile& file, const char type[4], const BYTE* data, size_t size)
{
    std::vector<BYTE> head;
    PutBigEndian(head, static_cast<uint32_t>(size));
    head.insert(head.end(), type, type + 4);
    file.Write(head.data(), static_cast<UINT>(head.size()));
    if (size)
        file.Write(data, static_cast<UINT>(size));
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type), 4);
    if (size)  // given no data at all, crc32 starts again from nothing
        crc = crc32(crc, data, static_cast<uInt>(size));
    std::vector<BYTE> tail;
    PutBigEndian(tail, static_cast<uint32_t>(crc));
    file.Write(tail.data(), 4);
}

// A compression stream, ended however the write ends.
struct Deflater {
    z_stream z{};
    bool ready;
    Deflater() { ready = deflateInit(&z, kLevel) == Z_OK; }
    ~Deflater()
    {
        if (ready)
            deflateEnd(&z);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
};

}  // namespace

BOOL CScreenShot::SaveAsPNG(LPCTSTR lpszFileName, HANDLE hDIB)
{
    if (!hDIB || DibBlockSize(hDIB) < sizeof(BITMAPINFOHEADER))
        return FALSE;
    const auto* pbi = static_cast<const BITMAPINFOHEADER*>(hDIB);
    const RgbRowFn rgbRow = FastRgbRow(pbi->biBitCount);
    const int64_t w = pbi->biWidth, h = pbi->biHeight;
    const int64_t stride = DibStride(w, pbi->biBitCount);
    // A bottom-up picture that the block holds whole, of a size PNG takes.
    if (!rgbRow || w <= 0 || h <= 0 || w > 0x7FFFFFFF / 3 || h > 0x7FFFFFFF ||
        DibBitsOffset(*pbi) + stride * h > static_cast<int64_t>(DibBlockSize(hDIB)))
        return FALSE;
    Deflater deflater;
    if (!deflater.ready)
        return FALSE;
    CReplacementFile file;
    if (!file.Open(lpszFileName))
        return FALSE;

    static const BYTE kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    file.Write(kSignature, sizeof kSignature);
    std::vector<BYTE> header;
    PutBigEndian(header, static_cast<uint32_t>(w));
    PutBigEndian(header, static_cast<uint32_t>(h));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits a channel, RGB, deflate, filtered, not interlaced
    WriteChunk(file, "IHDR", header.data(), header.size());

    const auto* bits = reinterpret_cast<const BYTE*>(pbi) + DibBitsOffset(*pbi);
    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(pbi) + pbi->biSize);
    const size_t rowBytes = static_cast<size_t>(w) * 3;
    std::vector<BYTE> above(rowBytes, 0), row(rowBytes), filtered(rowBytes + 1), out(kChunk);
    z_stream& z = deflater.z;
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // Feeds the stream, writing each chunk's worth as it fills.
    const auto deflateAll = [&](const BYTE* data, size_t size, int flush) {
        z.next_in = const_cast<Bytef*>(data);
        z.avail_in = static_cast<uInt>(size);
        for (;;) {
            const int result = deflate(&z, flush);
            if (result == Z_STREAM_ERROR)
                return false;
            if (z.avail_out == 0 || (flush == Z_FINISH && z.avail_out < out.size())) {
                WriteChunk(file, "IDAT", out.data(), out.size() - z.avail_out);
                z.next_out = out.data();
                z.avail_out = static_cast<uInt>(out.size());
            }
            if (flush == Z_FINISH ? result == Z_STREAM_END : z.avail_in == 0 && z.avail_out != 0)
                return true;
        }
    };
    for (int64_t y = 0; y < h; ++y) {
        // The DIB's rows are stored bottom-up.
        rgbRow(bits + (h - 1 - y) * stride, row.data(), w, table);
        filtered[0] = kFilterUp;
        for (size_t i = 0; i < rowBytes; ++i)
            filtered[i + 1] = static_cast<BYTE>(row[i] - above[i]);
        row.swap(above);
        if (!deflateAll(filtered.data(), filtered.size(), Z_NO_FLUSH))
            return FALSE;
    }
    if (!deflateAll(nullptr, 0, Z_FINISH))
        return FALSE;
    WriteChunk(file, "IEND", nullptr, 0);
    return file.Commit();
}
