#include <cstring>

#include "DibLayout.h"
#include "ScreenShot.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define VISTREL_SSSE3 1
#endif

namespace {

// 5-bit channel to 8 bits: 0, then 8i + 8, with 31 at full scale.
constexpr BYTE kExpand5[32] = {0,   16,  24,  32,  40,  48,  56,  64,  72,  80,  88,
                               96,  104, 112, 120, 128, 136, 144, 152, 160, 168, 176,
                               184, 192, 200, 208, 216, 224, 232, 240, 248, 255};

inline void PutEntry(BYTE* dst, const RGBQUAD& q)
{
    dst[0] = q.rgbRed;
    dst[1] = q.rgbGreen;
    dst[2] = q.rgbBlue;
}

void Row1(const BYTE* src, BYTE* dst, int64_t w, const RGBQUAD* table)
{
    for (int64_t x = 0; x < w; ++x)
        PutEntry(dst + 3 * x, table[(src[x >> 3] >> (7 - (x & 7))) & 1]);
}

void Row4(const BYTE* src, BYTE* dst, int64_t w, const RGBQUAD* table)
{
    for (int64_t x = 0; x < w; ++x)
        PutEntry(dst + 3 * x, table[(x & 1) ? src[x >> 1] & 0x0F : src[x >> 1] >> 4]);
}

void Row8(const BYTE* src, BYTE* dst, int64_t w, const RGBQUAD* table)
{
    for (int64_t x = 0; x < w; ++x)
        PutEntry(dst + 3 * x, table[src[x]]);
}

void Row16(const BYTE* src, BYTE* dst, int64_t w)
{
    for (int64_t x = 0; x < w; ++x) {
        RGBQUAD q;
        CScreenShot::Pixel555ToRGB(&q, static_cast<WORD>(src[2 * x] | (src[2 * x + 1] << 8)));
        PutEntry(dst + 3 * x, q);
    }
}

void Row24(const BYTE* __restrict src, BYTE* __restrict dst, int64_t w)
{
    for (int64_t x = 0; x < w; ++x) {
        dst[3 * x] = src[3 * x + 2];
        dst[3 * x + 1] = src[3 * x + 1];
        dst[3 * x + 2] = src[3 * x];
    }
}

#ifdef VISTREL_SSSE3
// Four pixels per step with one byte shuffle. Loads read 16 bytes for 12, so
// the last steps, which could read past the block's end, are left to the
// plain loop; stores write exactly 12 bytes.
__attribute__((target("ssse3"))) int64_t Row24Ssse3(const BYTE* src, BYTE* dst, int64_t w)
{
    const __m128i swap = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, -1, -1, -1, -1);
    int64_t x = 0;
    for (; x + 6 <= w; x += 4) {
        const __m128i v = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * x)), swap);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 3 * x), v);
        const int hi = _mm_cvtsi128_si32(_mm_srli_si128(v, 8));
        std::memcpy(dst + 3 * x + 8, &hi, 4);
    }
    return x;
}

bool HasSsse3()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

void Row24Any(const BYTE* src, BYTE* dst, int64_t w)
{
    int64_t x = 0;
#ifdef VISTREL_SSSE3
    if (HasSsse3())
        x = Row24Ssse3(src, dst, w);
#endif
    Row24(src + 3 * x, dst + 3 * x, w - x);
}

void Row32(const BYTE* __restrict src, BYTE* __restrict dst, int64_t w)
{
    for (int64_t x = 0; x < w; ++x) {
        dst[3 * x] = src[4 * x + 2];
        dst[3 * x + 1] = src[4 * x + 1];
        dst[3 * x + 2] = src[4 * x];
    }
}

}  // namespace

RGBQUAD* CScreenShot::Pixel555ToRGB(RGBQUAD* pQuad, WORD wPixel)
{
    pQuad->rgbReserved = 0;
    pQuad->rgbBlue = kExpand5[wPixel & 31];
    pQuad->rgbGreen = kExpand5[(wPixel >> 5) & 31];
    pQuad->rgbRed = kExpand5[(wPixel >> 10) & 31];
    return pQuad;
}

int CScreenShot::DIBToRGBRows(const BITMAPINFOHEADER* pbi, int nRowLength, unsigned char** ppRows,
                              CString* pstrError)
{
    if (!pbi || nRowLength <= 0) {
        if (pstrError)
            *pstrError = "Invalid input data";
        return 0;
    }
    if (!pstrError)
        return 0;

    const unsigned bits = pbi->biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        *pstrError = "Invalid bitmap bit count";
        return 0;
    }

    const auto* base = reinterpret_cast<const BYTE*>(pbi);
    const auto* table = reinterpret_cast<const RGBQUAD*>(base + pbi->biSize);
    const BYTE* pixels = base + DibBitsOffset(*pbi);
    const int64_t w = pbi->biWidth;
    const int64_t h = pbi->biHeight;
    const int64_t stride = DibStride(w, bits);
    if (h <= 0 || w <= 0)
        return 1;

    for (int64_t i = 0; i < h; ++i) {
        const BYTE* src = pixels + (h - 1 - i) * stride;
        BYTE* dst = ppRows[i];
        switch (bits) {
        case 1: Row1(src, dst, w, table); break;
        case 4: Row4(src, dst, w, table); break;
        case 8: Row8(src, dst, w, table); break;
        case 16: Row16(src, dst, w); break;
        case 24: Row24Any(src, dst, w); break;
        default: Row32(src, dst, w); break;
        }
    }
    return 1;
}
