#include "RowHashes.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint64_t kColourPair = 0x00FFFFFF00FFFFFFull;

// The last mixing steps of MurmurHash3: every input bit reaches every
// output bit, which the sums below do not do on their own.
uint64_t Mix(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

uint64_t SplitMix(uint64_t& state)
{
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Combine(const uint32_t* segs, int from, int to)
{
    uint64_t h = 0xCBF29CE484222325ull;
    for (int k = from; k < to; ++k)
        h = (h ^ segs[k]) * 0x100000001B3ull;
    return h;
}

}  // namespace

RowHasher::RowHasher(int width) : width_(width)
{
    // Segments of at least two pixel pairs: narrower ones tell nothing more.
    const int pairs = (width + 1) / 2;
    segments_ = std::max(1, std::min(kMaxSegments, pairs / 2));
    strips_ = std::min(kMaxStrips, segments_);
    pairBegin_.resize(segments_ + 1);
    for (int k = 0; k <= segments_; ++k)
        pairBegin_[k] = static_cast<int>(int64_t{k} * pairs / segments_);
    // Odd multipliers: a pixel that differs alone always changes the sum.
    keys_.resize(pairs);
    uint64_t state = 0x56697374;
    for (uint64_t& k : keys_)
        k = SplitMix(state) | 1;
}

// Each segment sums its pixel pairs, masked to their colour bytes, each
// times its own multiplier: one multiply per two pixels, none waiting for
// another.
VISTREL_PIXEL_LOOP void RowHasher::HashRow(const uint32_t* row, uint32_t* segs) const
{
    const int fullPairs = width_ / 2;
    for (int k = 0; k < segments_; ++k) {
        uint64_t h = 0;
        const int end = std::min(pairBegin_[k + 1], fullPairs);
        for (int p = pairBegin_[k]; p < end; ++p) {
            uint64_t v;
            std::memcpy(&v, row + 2 * p, sizeof v);
            h += (v & kColourPair) * keys_[p];
        }
        if (pairBegin_[k + 1] > fullPairs)  // an odd width's last pixel
            h += uint64_t{row[width_ - 1] & 0x00FFFFFFu} * keys_[fullPairs];
        segs[k] = static_cast<uint32_t>(Mix(h) >> 32);
    }
}

VISTREL_PIXEL_LOOP uint64_t RowHasher::Whole(const uint32_t* segs) const { return Mix(Combine(segs, 0, segments_)); }

VISTREL_PIXEL_LOOP void RowHasher::StripKeys(const uint32_t* segs, uint64_t* keys) const
{
    for (int q = 0; q < strips_; ++q) {
        const uint64_t key = Mix(Combine(segs, q * segments_ / strips_, (q + 1) * segments_ / strips_) + q);
        keys[q] = key ? key : 1;
    }
}

size_t RowHasher::MemoryBytes() const
{
    return pairBegin_.capacity() * sizeof(int) + keys_.capacity() * sizeof(uint64_t);
}

void RowPrints::Reserve(const RowHasher& hasher, int count)
{
    segments = hasher.Segments();
    strips = hasher.Strips();
    seg.resize(size_t(count) * segments);
    whole.resize(count);
    edge.resize(count);
    strip.resize(size_t(count) * strips);
}

void RowPrints::Take(const RowHasher& hasher, const uint32_t* pixels, ptrdiff_t stride, int count)
{
    if (whole.size() < size_t(count))
        Reserve(hasher, count);
    rows = count;
    for (int y = 0; y < count; ++y) {
        uint32_t* s = seg.data() + size_t(y) * segments;
        hasher.HashRow(pixels + y * stride, s);
        whole[y] = hasher.Whole(s);
        edge[y] = y == 0 ? 0 : whole[y] == whole[y - 1] ? 0 : DifferingSegments(s, s - segments, segments);
        hasher.StripKeys(s, strip.data() + size_t(y) * strips);
    }
}

size_t RowPrints::MemoryBytes() const
{
    return seg.capacity() * sizeof(uint32_t) + whole.capacity() * sizeof(uint64_t) +
           edge.capacity() * sizeof(uint32_t) + strip.capacity() * sizeof(uint64_t);
}

void RowTable::Reserve(int rows, int strips)
{
    size_t slots = 16;
    while (slots < 2 * size_t(rows) * size_t(strips))
        slots *= 2;
    keys_.assign(slots, 0);
    rows_.assign(slots, -1);
    mask_ = slots - 1;
}

void RowTable::Build(const RowPrints& prints, int first, int count, const uint8_t* skip)
{
    if (keys_.size() < 2 * size_t(count) * size_t(prints.strips))
        Reserve(count, prints.strips);
    std::fill(keys_.begin(), keys_.end(), 0);
    for (int r = 1; r < count; ++r)
        for (int q = 0; q < prints.strips && !(skip && skip[first + r]); ++q) {
            // Only where a run of equal strips starts: pictures scaled up
            // repeat every row, and a run's start is still one place.
            const uint64_t key = prints.StripKey(first + r, q);
            if (key == prints.StripKey(first + r - 1, q))
                continue;
            size_t slot = key & mask_;
            while (keys_[slot] != 0 && keys_[slot] != key)
                slot = (slot + 1) & mask_;
            if (keys_[slot] == key) {
                rows_[slot] = -1;
            } else {
                keys_[slot] = key;
                rows_[slot] = r;
            }
        }
}

int RowTable::Find(uint64_t key) const
{
    if (keys_.empty())
        return -1;
    for (size_t slot = key & mask_;; slot = (slot + 1) & mask_) {
        if (keys_[slot] == key)
            return rows_[slot];
        if (keys_[slot] == 0)
            return -1;
    }
}

size_t RowTable::MemoryBytes() const { return keys_.capacity() * sizeof(uint64_t) + rows_.capacity() * sizeof(int32_t); }
