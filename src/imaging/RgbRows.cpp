#include <cstring>

#include "DibLayout.h"
#include "RgbRowPaths.h"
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

// ---- The plain loops ----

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

void Row16(const BYTE* src, BYTE* dst, int64_t w, const RGBQUAD*)
{
    for (int64_t x = 0; x < w; ++x) {
        RGBQUAD q;
        CScreenShot::Pixel555ToRGB(&q, static_cast<WORD>(src[2 * x] | (src[2 * x + 1] << 8)));
        PutEntry(dst + 3 * x, q);
    }
}

void Row24(const BYTE* __restrict src, BYTE* __restrict dst, int64_t w, const RGBQUAD*)
{
    for (int64_t x = 0; x < w; ++x) {
        dst[3 * x] = src[3 * x + 2];
        dst[3 * x + 1] = src[3 * x + 1];
        dst[3 * x + 2] = src[3 * x];
    }
}

void Row32(const BYTE* __restrict src, BYTE* __restrict dst, int64_t w, const RGBQUAD*)
{
    for (int64_t x = 0; x < w; ++x) {
        dst[3 * x] = src[4 * x + 2];
        dst[3 * x + 1] = src[4 * x + 1];
        dst[3 * x + 2] = src[4 * x];
    }
}

// ---- Colour-table depths, fast: one 4-byte store per pixel ----
//
// A table entry's bytes are blue, green, red, reserved; swapped and shifted,
// they read red, green, blue, 0 in memory. Each pixel stores all four: the
// fourth lands on the next pixel's first byte, which that pixel then writes.
// The last pixel of the row stores its three bytes alone, so nothing past
// the row is ever written.

inline uint32_t Packed(const RGBQUAD& q)
{
    uint32_t v;
    std::memcpy(&v, &q, 4);
    return __builtin_bswap32(v) >> 8;
}

inline void Put4(BYTE* dst, uint32_t packed) { std::memcpy(dst, &packed, 4); }

inline void PutLast(BYTE* dst, uint32_t packed)
{
    dst[0] = static_cast<BYTE>(packed);
    dst[1] = static_cast<BYTE>(packed >> 8);
    dst[2] = static_cast<BYTE>(packed >> 16);
}

void FastRow1(const BYTE* src, BYTE* dst, int64_t w, const RGBQUAD* table)
{
    if (w <= 0)  // no last pixel to store
        return;
    const uint32_t entry[2] = {Packed(table[0]), Packed(table[1])};
    int64_t x = 0;
    for (; x + 8 < w; x += 8) {  // whole bytes, with a pixel still after them
        const unsigned bits = src[x >> 3];
        BYTE* d = dst + 3 * x;
        for (int b = 0; b < 8; ++b)
            Put4(d + 3 * b, entry[(bits >> (7 - b)) & 1]);
    }
    for (; x < w - 1; ++x)
        Put4(dst + 3 * x, entry[(src[x >> 3] >> (7 - (x & 7))) & 1]);
    PutLast(dst + 3 * x, entry[(src[x >> 3] >> (7 - (x & 7))) & 1]);
}

void FastRow4(const BYTE* src, BYTE* dst, int64_t w, const RGBQUAD* table)
{
    uint32_t entry[16];
    for (int i = 0; i < 16; ++i)
        entry[i] = Packed(table[i]);
    int64_t x = 0;
    for (; x + 2 < w; x += 2) {
        const unsigned pair = src[x >> 1];
        Put4(dst + 3 * x, entry[pair >> 4]);
        Put4(dst + 3 * x + 3, entry[pair & 0x0F]);
    }
    for (; x < w; ++x) {
        const uint32_t e = entry[(x & 1) ? src[x >> 1] & 0x0F : src[x >> 1] >> 4];
        if (x < w - 1)
            Put4(dst + 3 * x, e);
        else
            PutLast(dst + 3 * x, e);
    }
}

void FastRow8(const BYTE* src, BYTE* dst, int64_t w, const RGBQUAD* table)
{
    if (w <= 0)  // no last pixel to store
        return;
    int64_t x = 0;
    for (; x < w - 1; ++x)
        Put4(dst + 3 * x, Packed(table[src[x]]));
    PutLast(dst + 3 * x, Packed(table[src[x]]));
}

#ifdef VISTREL_SSSE3
// ---- Direct depths, vectors of 16 bytes ----
//
// Loads read only whole pixels of the row and stores write only whole
// output pixels; what is left at a row's end goes to the plain loop.

#define SSSE3 __attribute__((target("ssse3")))

SSSE3 inline __m128i Interleave(__m128i r, __m128i g, __m128i b, __m128i mr, __m128i mg, __m128i mb)
{
    return _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(r, mr), _mm_shuffle_epi8(g, mg)), _mm_shuffle_epi8(b, mb));
}

// Three 16-byte vectors of 16 red, 16 green and 16 blue values, as 48 bytes
// of red, green, blue triples.
SSSE3 inline void StoreTriples(BYTE* dst, __m128i r, __m128i g, __m128i b)
{
    // Output byte i of block k takes channel (16k + i) % 3 of pixel (16k + i) / 3.
    const __m128i r0 = _mm_setr_epi8(0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1, 5);
    const __m128i g0 = _mm_setr_epi8(-1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1);
    const __m128i b0 = _mm_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1);
    const __m128i r1 = _mm_setr_epi8(-1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10, -1);
    const __m128i g1 = _mm_setr_epi8(5, -1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10);
    const __m128i b1 = _mm_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1);
    const __m128i r2 = _mm_setr_epi8(-1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1, -1);
    const __m128i g2 = _mm_setr_epi8(-1, -1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1);
    const __m128i b2 = _mm_setr_epi8(10, -1, -1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), Interleave(r, g, b, r0, g0, b0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16), Interleave(r, g, b, r1, g1, b1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 32), Interleave(r, g, b, r2, g2, b2));
}

// Eight 5-bit fields in 16-bit lanes, expanded: 0 stays 0, i becomes 8i + 8,
// and 31 gives 256, which the pack to bytes saturates to 255.
SSSE3 inline __m128i Expand5(__m128i v)
{
    const __m128i e = _mm_add_epi16(_mm_slli_epi16(v, 3), _mm_set1_epi16(8));
    return _mm_andnot_si128(_mm_cmpeq_epi16(v, _mm_setzero_si128()), e);
}

// One channel of sixteen 5-5-5 pixels, as sixteen bytes.
SSSE3 inline __m128i Channel555(__m128i lo, __m128i hi, int shift)
{
    const __m128i five = _mm_set1_epi16(0x1F);
    return _mm_packus_epi16(Expand5(_mm_and_si128(_mm_srli_epi16(lo, shift), five)),
                            Expand5(_mm_and_si128(_mm_srli_epi16(hi, shift), five)));
}

SSSE3 int64_t FastRow16Ssse3(const BYTE* src, BYTE* dst, int64_t w)
{
    int64_t x = 0;
    for (; x + 16 <= w; x += 16) {
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * x));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * x + 16));
        StoreTriples(dst + 3 * x, Channel555(lo, hi, 10), Channel555(lo, hi, 5), Channel555(lo, hi, 0));
    }
    return x;
}

SSSE3 int64_t FastRow32Ssse3(const BYTE* src, BYTE* dst, int64_t w)
{
    // Four pixels' blue, green, red, unused to their red, green, blue in the
    // low 12 bytes, zero above.
    const __m128i swap = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    int64_t x = 0;
    for (; x + 16 <= w; x += 16) {
        const auto* s = reinterpret_cast<const __m128i*>(src + 4 * x);
        const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(s), swap);
        const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(s + 1), swap);
        const __m128i c = _mm_shuffle_epi8(_mm_loadu_si128(s + 2), swap);
        const __m128i d = _mm_shuffle_epi8(_mm_loadu_si128(s + 3), swap);
        auto* out = reinterpret_cast<__m128i*>(dst + 3 * x);
        _mm_storeu_si128(out, _mm_or_si128(a, _mm_slli_si128(b, 12)));
        _mm_storeu_si128(out + 1, _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
        _mm_storeu_si128(out + 2, _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
    }
    return x;
}

// Four pixels per step with one byte shuffle. Loads read 16 bytes for 12, so
// the last steps, which could read past the row's pixels, are left to the
// plain loop; stores write exactly 12 bytes.
SSSE3 int64_t FastRow24Ssse3(const BYTE* src, BYTE* dst, int64_t w)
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

#undef SSSE3

// A vector loop for the row's bulk, the plain one for the rest.
template <int64_t (*Vector)(const BYTE*, BYTE*, int64_t), int Bytes,
          void (*Plain)(const BYTE*, BYTE*, int64_t, const RGBQUAD*)>
void VectorRow(const BYTE* src, BYTE* dst, int64_t w, const RGBQUAD* table)
{
    const int64_t x = Vector(src, dst, w);
    Plain(src + Bytes * x, dst + 3 * x, w - x, table);
}

bool HasSsse3()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

}  // namespace

RgbRowFn PlainRgbRow(unsigned bitCount)
{
    switch (bitCount) {
    case 1: return Row1;
    case 4: return Row4;
    case 8: return Row8;
    case 16: return Row16;
    case 24: return Row24;
    case 32: return Row32;
    default: return nullptr;
    }
}

RgbRowFn FastRgbRow(unsigned bitCount)
{
    switch (bitCount) {
    case 1: return FastRow1;
    case 4: return FastRow4;
    case 8: return FastRow8;
    default: break;
    }
#ifdef VISTREL_SSSE3
    if (HasSsse3())
        switch (bitCount) {
        case 16: return VectorRow<FastRow16Ssse3, 2, Row16>;
        case 24: return VectorRow<FastRow24Ssse3, 3, Row24>;
        case 32: return VectorRow<FastRow32Ssse3, 4, Row32>;
        default: break;
        }
#endif
    return PlainRgbRow(bitCount);
}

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
            *pstrError = _T("Invalid input data");
        return 0;
    }
    if (!pstrError)
        return 0;

    const unsigned bits = pbi->biBitCount;
    const RgbRowFn row = FastRgbRow(bits);
    if (!row) {
        *pstrError = _T("Invalid bitmap bit count");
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

    for (int64_t i = 0; i < h; ++i)
        row(pixels + (h - 1 - i) * stride, ppRows[i], w, table);
    return 1;
}
