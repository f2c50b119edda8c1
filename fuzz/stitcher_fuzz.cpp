// The stitcher over any small page, frame and scroll: a page of distinct
// rows with flat stretches, a sticky header and footer, seen through a
// frame moved by any steps (back, still, jumps), with a column that changes
// in every grab, an animated patch on the page, and grabs whose newly
// uncovered rows are not painted yet. No crash (the sanitizers stop the
// run), memory within the budget, and the result is the page's rows in
// order: each once, none made up, none skipped but in a flat stretch (which
// may come out shorter), outside the noise.
//
// Input: width, height, header rows, footer rows, page rows past the frame
// (2 bytes), result rows past the frame (2), flags (1 changing column,
// 2 animated patch, 4 late painting, 8 late rows show the old pixels, not
// paper, 16 rows wider than the picture), the column, the patch (row,
// rows, x, columns), the page's seed (4), then one byte per grab.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "imaging/Stitcher.h"

namespace {

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    template <typename T>
    T Take()
    {
        T v{};
        const size_t n = std::min(sizeof v, size_ - at_);
        std::memcpy(&v, data_ + at_, n);
        at_ += n;
        return v;
    }
    bool Done() const { return at_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_, at_ = 0;
};

// The harness's own loops over pixels: tracing their comparisons would only
// slow the fuzzer down.
#define NO_TRACE __attribute__((no_sanitize("coverage")))

NO_TRACE uint32_t Next(uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

constexpr uint32_t kPaper = 0xFFFFFF;
using Row = std::vector<uint32_t>;

// Keys seen so far, in one flat table: no allocation per row.
class KeySet {
public:
    explicit KeySet(size_t keys) : slots_(std::max<size_t>(64, 4 * keys), 0) {}
    NO_TRACE bool Insert(uint64_t key)
    {
        key |= 1;  // 0 marks a free slot
        for (size_t i = key % slots_.size();; i = (i + 1) % slots_.size()) {
            if (slots_[i] == key)
                return false;
            if (slots_[i] == 0) {
                slots_[i] = key;
                return true;
            }
        }
    }

private:
    std::vector<uint64_t> slots_;
};

[[noreturn]] void Fail(const char* what, int row)
{
    std::fprintf(stderr, "stitcher_fuzz: %s (result row %d)\n", what, row);
    std::abort();
}

struct Scene {
    int width = 0, height = 0, body = 0;
    // Each row twice with noise in the unused byte, used by turns: the byte
    // differs from grab to grab and row to row.
    std::vector<Row> junk[2];
    int column = -1;                         // changes in every grab
    int patchRow = 0, patchRows = 0, patchX = 0, patchColumns = 0;  // on the page
    std::vector<Row> header, page, footer;

    bool Patched(int pageRow) const { return pageRow >= patchRow && pageRow < patchRow + patchRows; }
    bool Noise(int pageRow, int x) const
    {
        return x == column || (Patched(pageRow) && x >= patchX && x < patchX + patchColumns);
    }
    // Equal outside the noise; pageRow < 0 for a band's row.
    NO_TRACE bool Same(const uint32_t* a, const Row& b, int pageRow) const
    {
        if (column < 0 && !Patched(pageRow))
            return std::memcmp(a, b.data(), width * sizeof(uint32_t)) == 0;
        for (int x = 0; x < width; ++x)
            if (a[x] != b[x] && !Noise(pageRow, x))
                return false;
        return true;
    }
    NO_TRACE uint64_t Key(const Row& r, int pageRow) const
    {
        uint64_t h = 1469598103934665603ull;
        for (int x = 0; x < width; ++x)
            h = (h ^ (Noise(pageRow, x) ? 0 : r[x])) * 1099511628211ull;
        return h;
    }
};

// Rows unlike each other outside the noise, flat stretches apart.
NO_TRACE void BuildPage(Scene& sc, int rows, uint32_t seed, KeySet& seen)
{
    uint32_t state = seed | 1;
    uint32_t tag = 1;
    const auto distinct = [&](Row& r, int pageRow) {
        int x = 0;
        while (x < sc.width && sc.Noise(pageRow, x))
            ++x;
        if (x == sc.width)
            return;  // every pixel is noise: nothing tells rows apart
        while (!seen.Insert(sc.Key(r, pageRow)))
            r[x] = (tag++ * 0x9E3779u) & 0xFFFFFF;
    };
    while (int(sc.page.size()) < rows) {
        const uint32_t kind = Next(state);
        if (kind % 4 == 0) {
            const uint32_t colour = kind & 0x100 ? kPaper : Next(state) & 0xFFFFFF;
            for (int n = 1 + int(Next(state) % 48); n > 0 && int(sc.page.size()) < rows; --n)
                sc.page.emplace_back(sc.width, colour);
        } else {
            for (int n = 1 + int(Next(state) % 24); n > 0 && int(sc.page.size()) < rows; --n) {
                Row r(sc.width, kPaper);
                const uint32_t density = 1 + Next(state) % 8;
                for (int x = 0; x < sc.width; ++x)
                    if (Next(state) % 8 < density)
                        r[x] = Next(state) & 0xFFFFFF;
                sc.page.push_back(r);
                distinct(sc.page.back(), int(sc.page.size()) - 1);
            }
        }
    }
}

// Greedily the earliest rows of header, page, footer that the result's rows
// can be: rows from the header first, then the body's from the page, then
// the footer's; within the body, rows it skips must be a flat stretch's.
NO_TRACE void CheckResult(const Stitcher& st, const Scene& sc, int maxRows)
{
    if (!st.Scrolled()) {
        if (st.Rows() != 0)
            Fail("rows before any scroll", 0);
        return;
    }
    const int rows = st.Rows(), head = st.HeaderRows(), tail = st.FooterRows();
    if (rows > maxRows || head < 0 || tail < 0 || head + tail > rows)
        Fail("bad row counts", rows);
    // The virtual page: header, page, footer.
    std::vector<const Row*> all;
    std::vector<int> pageRowOf;
    for (const Row& r : sc.header) {
        all.push_back(&r);
        pageRowOf.push_back(-1);
    }
    for (size_t i = 0; i < sc.page.size(); ++i) {
        all.push_back(&sc.page[i]);
        pageRowOf.push_back(int(i));
    }
    for (const Row& r : sc.footer) {
        all.push_back(&r);
        pageRowOf.push_back(-1);
    }
    size_t at = 0;
    int lastPage = -1;  // the page row the last body row was
    for (int y = 0; y < rows; ++y) {
        const uint32_t* row = st.Row(y);
        if (!row)
            Fail("null row", y);
        const bool inBody = y >= head && y < rows - tail;
        size_t p = at;
        while (p < all.size() && !sc.Same(row, *all[p], pageRowOf[p]))
            ++p;
        if (p == all.size())
            Fail("a row not on the page, out of order or twice", y);
        if (inBody && lastPage >= 0 && pageRowOf[p] >= 0)
            for (int skipped = lastPage + 1; skipped < pageRowOf[p]; ++skipped)
                if (!sc.Same(sc.page[lastPage].data(), sc.page[skipped], skipped) ||
                    !sc.Same(sc.page[skipped].data(), sc.page[lastPage], lastPage))
                    Fail("a row of the page skipped", y);
        if (inBody && pageRowOf[p] >= 0)
            lastPage = pageRowOf[p];
        at = p + 1;
    }
}

}  // namespace

// Only the stitcher's own paths guide the fuzzer; the scene it is shown
// is drawn untraced.
extern "C" NO_TRACE int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes in(data, size);
    Scene sc;
    sc.width = 1 + in.Take<uint8_t>() % 64;
    sc.height = 4 + in.Take<uint8_t>() % 37;
    const int headerRows = in.Take<uint8_t>() % (sc.height / 4 + 1);
    const int footerRows = in.Take<uint8_t>() % (sc.height / 4 + 1);
    sc.body = sc.height - headerRows - footerRows;
    const int pageRows = sc.body + in.Take<uint16_t>() % 240;
    const int maxRows = sc.height + in.Take<uint16_t>() % 400;
    const uint8_t flags = in.Take<uint8_t>();
    const uint8_t column = in.Take<uint8_t>();
    if (flags & 1)
        sc.column = column % sc.width;
    const uint8_t patch[4] = {in.Take<uint8_t>(), in.Take<uint8_t>(), in.Take<uint8_t>(), in.Take<uint8_t>()};
    if (flags & 2) {
        sc.patchRow = patch[0] * pageRows / 256;
        sc.patchRows = 1 + patch[1] % 8;
        sc.patchX = patch[2] % sc.width;
        sc.patchColumns = 1 + patch[3] % std::max(1, sc.width / 8);
    }
    const bool late = flags & 4, oldPixels = flags & 8;
    const ptrdiff_t stride = sc.width + (flags & 16 ? 5 : 0);
    uint32_t state = in.Take<uint32_t>() | 1;

    // Bands unlike each other and the page, outside the noise.
    KeySet seen(size_t(headerRows + footerRows + pageRows));
    for (int i = 0; i < headerRows + footerRows; ++i) {
        Row r(sc.width);
        for (int tries = 0; tries < 64; ++tries) {
            for (uint32_t& p : r)
                p = Next(state) & 0xFFFFFF;
            if (seen.Insert(sc.Key(r, -1)))
                break;
        }
        (i < headerRows ? sc.header : sc.footer).push_back(r);
    }
    BuildPage(sc, pageRows, state, seen);

    // Bands, then the page: the rows a grab copies, unused byte noise.
    for (std::vector<Row>& copy : sc.junk) {
        for (const std::vector<Row>* rows : {&sc.header, &sc.footer, &sc.page})
            for (Row r : *rows) {
                for (uint32_t& p : r)
                    p |= Next(state) << 24;
                copy.push_back(std::move(r));
            }
    }
    const auto junked = [&](int grab, int y, int pageRow) -> const Row& {
        const std::vector<Row>& copy = sc.junk[grab & 1];
        if (pageRow >= 0)
            return copy[headerRows + footerRows + pageRow];
        return copy[y < headerRows ? y : headerRows + y - headerRows - sc.body];
    };

    Stitcher st(sc.width, sc.height, maxRows);
    const size_t picture = size_t(sc.width) * sc.height * sizeof(uint32_t);
    const size_t budget = size_t(maxRows) * sc.width * sizeof(uint32_t) + picture + size_t(sc.height) * 1024 + 65536;
    std::vector<uint32_t> shot(size_t(stride) * sc.height), screen(size_t(sc.width) * sc.height),
        painted(screen.size());
    const int last = pageRows - sc.body;
    int offset = 0;
    for (int grab = 0; grab < 24 && (grab == 0 || !in.Done()); ++grab) {
        const uint8_t op = grab == 0 ? 0 : in.Take<uint8_t>();
        const int before = offset;
        switch (op & 3) {
        case 0: break;  // still
        case 1: offset += int(op >> 2) % 9 - 4; break;
        case 2: offset += (op & 4 ? 1 : -1) * (1 + int(op >> 3) % std::max(1, sc.body)); break;
        case 3: offset = int(Next(state) % uint32_t(last + 1)); break;
        }
        offset = std::clamp(offset, 0, last);
        // The screen as painted: bands, page, noise.
        for (int y = 0; y < sc.height; ++y) {
            const int pageRow = y < headerRows || y >= headerRows + sc.body ? -1 : offset + y - headerRows;
            uint32_t* out = painted.data() + size_t(y) * sc.width;
            std::memcpy(out, junked(grab, y, pageRow).data(), sc.width * sizeof(uint32_t));
            if (sc.column >= 0)
                out[sc.column] = Next(state);
            if (sc.Patched(pageRow))
                for (int x = sc.patchX; x < std::min(sc.width, sc.patchX + sc.patchColumns); ++x)
                    out[x] = Next(state);
        }
        // Rows a move down uncovered, not painted yet: paper, or what the
        // screen had there.
        int stale = 0;
        if (late && offset > before && (op & 0x80))
            stale = 1 + int(Next(state) % uint32_t(offset - before));
        for (int y = 0; y < sc.height; ++y) {
            const bool unpainted = y >= headerRows + sc.body - stale && y < headerRows + sc.body;
            const uint32_t* from = (unpainted && oldPixels ? screen : painted).data() + size_t(y) * sc.width;
            if (unpainted && !oldPixels)
                std::fill_n(shot.data() + size_t(y) * stride, sc.width, kPaper | uint32_t(grab) << 24);
            else
                std::memcpy(shot.data() + size_t(y) * stride, from, sc.width * sizeof(uint32_t));
        }
        screen.swap(painted);  // painted by the next grab
        st.Add(shot.data(), stride);
        if (st.MemoryBytes() > budget)
            Fail("memory over budget", int(st.MemoryBytes() / 1024));
        if (st.Rows() > maxRows)
            Fail("more rows than the limit", st.Rows());
    }
    CheckResult(st, sc, maxRows);
    return 0;
}
