// A picture's rows as hashes, so that the shift between two grabs of a
// scrolling window is found from a few thousand numbers instead of from the
// pixels at every shift. Each row is hashed in up to 32 segments across, so
// that a column which changes on its own (a scrollbar's thumb, a caret)
// spoils its segment and not the whole row. The fourth byte of a pixel is
// undefined on screens and never counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The loops over pixels and segments are plain arithmetic: a fuzzer learns
// nothing from tracing their comparisons, which would only slow it down.
#if defined(__clang__)
#define VISTREL_PIXEL_LOOP __attribute__((no_sanitize("coverage")))
#else
#define VISTREL_PIXEL_LOOP
#endif

// A mask of segments fits 32 bits.
constexpr int kMaxSegments = 32;
// Rows are looked up by groups of segments, so that a column changing on
// its own spoils one group's key and leaves the others to find the row.
constexpr int kMaxStrips = 4;

// The segments and keys for one width; shared by every picture of it.
class RowHasher {
public:
    explicit RowHasher(int width);

    int Width() const { return width_; }
    int Segments() const { return segments_; }
    int Strips() const { return strips_; }

    // The hashes of a row's segments, Segments() of them.
    void HashRow(const uint32_t* row, uint32_t* segs) const;
    // All of a row's segments together.
    uint64_t Whole(const uint32_t* segs) const;
    // The lookup key of each strip, Strips() of them; never 0.
    void StripKeys(const uint32_t* segs, uint64_t* keys) const;

    size_t MemoryBytes() const;

private:
    int width_, segments_, strips_;
    std::vector<int> pairBegin_;  // first pixel pair of each segment, then the end
    std::vector<uint64_t> keys_;  // an odd multiplier for each pixel pair
};

// The hashes of one picture's rows.
struct RowPrints {
    int segments = 0, strips = 0, rows = 0;
    std::vector<uint32_t> seg;    // rows x segments
    std::vector<uint64_t> whole;  // per row
    std::vector<uint32_t> edge;   // per row: segments that differ from the row above
    std::vector<uint64_t> strip;  // rows x strips

    // Room for pictures of up to `rows` rows, so that Take never allocates.
    void Reserve(const RowHasher& hasher, int rows);
    void Take(const RowHasher& hasher, const uint32_t* pixels, ptrdiff_t stride, int rows);

    const uint32_t* Segs(int y) const { return seg.data() + size_t(y) * segments; }
    uint64_t StripKey(int y, int q) const { return strip[size_t(y) * strips + q]; }
    size_t MemoryBytes() const;
};

// The segments in which two rows differ.
VISTREL_PIXEL_LOOP inline uint32_t DifferingSegments(const uint32_t* a, const uint32_t* b, int segments)
{
    uint32_t mask = 0;
    for (int k = 0; k < segments; ++k)
        mask |= uint32_t(a[k] != b[k]) << k;
    return mask;
}

// A band of a picture's rows by their strip keys. A key that more than one
// row of the band has says nothing about where a row went, so it finds
// nothing.
class RowTable {
public:
    void Reserve(int rows, int strips);
    // Each strip where a run of equal ones starts in the band, below its
    // first row (which may cut a run); rows with skip[row] set are left out.
    void Build(const RowPrints& prints, int first, int count, const uint8_t* skip = nullptr);
    // The row (counted from the band's first) with that key, or -1.
    int Find(uint64_t key) const;
    size_t MemoryBytes() const;

private:
    std::vector<uint64_t> keys_;  // 0 for a free slot
    std::vector<int32_t> rows_;   // -1 for a key of several rows
    size_t mask_ = 0;
};
