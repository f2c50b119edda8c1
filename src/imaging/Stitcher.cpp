#include "Stitcher.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

// How a picture is placed against the last one matched (the anchor):
//
// Candidate shifts come from rows that are distinctive in the new picture,
// looked up by their strip keys among the anchor's rows, each hit a vote;
// the most voted are tried, with no shift and the last shift. Each
// candidate is scored over every row the two share, and over the rows of
// the new picture that fall on the result outside the anchor.
//
// In a candidate's shared rows, segments that differ in some rows may be
// columns that change on their own (a thumb, a caret) or a small animation:
// they are allowed while they are few and the rest of the rows still carry
// enough content to pin the shift. Rows that may have been painted late
// (rows a move uncovered, not yet confirmed) may differ entirely, but only
// as bands at the edges, and do not count as evidence.
//
// A match must carry content: rows that are all alike (a blank stretch) fit
// any shift, a jump over the page as well as a scroll, so they count only
// when nothing moved. When several shifts fit (repeating content), fewer
// differing segments beat more, no shift beats a shift, and then the
// smallest: placing a picture too early can only drop a period's rows,
// never repeat them.
//
// The rows a match agrees on are confirmed; those past the result's end,
// from it on, are appended from the new picture. After a pause the grab
// before the new picture lay elsewhere, so which of its rows may be painted
// late is unknown: it only takes the anchor's place, and the next grab
// confirms.

namespace {

constexpr uint32_t kColour = 0x00FFFFFF;
// A sticky band is at most a third of the frame.
constexpr int kBandDivisor = 3;
// Distinct rows (the first, and each differing from the one above), outside
// the segments allowed to differ, that a match needs to pin a shift. Two
// would be a flat stretch and one row after it, which a row painted late in
// each picture can fake.
constexpr int kMinEvidence = 3;
// Shifts scored in full for each picture, besides no shift and the last.
constexpr int kVotedCandidates = 8;
constexpr int kMaxCandidates = kVotedCandidates + 2;

int Popcount(uint32_t v) { return __builtin_popcount(v); }

VISTREL_PIXEL_LOOP void CopyColour(uint32_t* dst, const uint32_t* src, int width)
{
    for (int x = 0; x < width; ++x)
        dst[x] = src[x] & kColour;
}

int MinOverlap(int bodyRows)
{
    return std::min(bodyRows, std::clamp(bodyRows / 8, 4, Stitcher::kMinOverlap));
}

int CheckedWidth(int width, int height, int maxRows)
{
    if (width <= 0 || height <= 0 || maxRows < height)
        throw std::invalid_argument("Stitcher: sizes must be positive, maxRows at least the height");
    if (size_t(maxRows) > size_t(PTRDIFF_MAX) / sizeof(uint32_t) / size_t(width))
        throw std::bad_alloc();
    return width;
}

}  // namespace

enum Stitcher::Kind : uint8_t {
    kNone,        // nothing to compare the row with
    kStrong,      // compared with the anchor's confirmed row, or with the result where the
                  // anchor's row is unconfirmed: the new row was not uncovered by its move
    kWeakAnchor,  // compared with an unconfirmed row of the anchor, which may be stale
    kWeakResult   // compared with the result, outside the anchor: the new row may be stale
};

struct Stitcher::Match {
    int shift = 0;
    bool ok = false;
    bool informative = false;
    int begin = 0, end = 0;  // the new picture's body rows that agree
    uint32_t unstable = 0;   // segments that differ somewhere in them
    long cells = 0;          // differing segments, row by row
    int header = 0, footer = 0, guard = 0;  // the bands, at the first scroll
};

Stitcher::Stitcher(int width, int height, int maxRows) : Stitcher(width, height, maxRows, nullptr) {}

Stitcher::Stitcher(int width, int height, int maxRows, uint32_t* rows)
    : width_(CheckedWidth(width, height, maxRows)),
      height_(height),
      maxRows_(maxRows),
      hasher_(width),
      maxUnstable_(hasher_.Segments() / 4),
      // Not value-initialised: pages the result never reaches cost nothing.
      ownRows_(rows ? nullptr : new uint32_t[size_t(maxRows) * size_t(width)]),
      result_(rows ? rows : ownRows_.get()),
      base_(new uint32_t[size_t(height) * size_t(width)])
{
    for (RowPrints& p : prints_)
        p.Reserve(hasher_, height);
    for (std::vector<uint8_t>& v : suspect_)
        v.assign(height, 0);
    table_.Reserve(height, hasher_.Strips());
    kind_.resize(height);
    trust_.resize(height);
    mask_.resize(height);
    fixed_.resize(height);
    rowSegs_.resize(hasher_.Segments());
    votes_.assign(2 * size_t(height) + 1, 0);
    touched_.reserve(2 * size_t(height) + 1);
    candidates_.reserve(kMaxCandidates);
}

const uint32_t* Stitcher::Row(int y) const
{
    if (y < 0 || y >= Rows())
        return nullptr;
    if (y < header_ + body_)
        return result_ + size_t(y) * width_;
    return footer_.data() + size_t(y - header_ - body_) * width_;
}

size_t Stitcher::MemoryBytes() const
{
    size_t bytes = sizeof *this + size_t(maxRows_) * width_ * sizeof(uint32_t) + hasher_.MemoryBytes() +
                   table_.MemoryBytes() + footer_.capacity() * sizeof(uint32_t);
    if (base_)
        bytes += size_t(height_) * width_ * sizeof(uint32_t);
    for (const RowPrints& p : prints_)
        bytes += p.MemoryBytes();
    for (const std::vector<uint8_t>& v : suspect_)
        bytes += v.capacity();
    bytes += kind_.capacity() + trust_.capacity() +
             (mask_.capacity() + fixed_.capacity() + rowSegs_.capacity()) * sizeof(uint32_t) +
             (votes_.capacity() + touched_.capacity() + candidates_.capacity()) * sizeof(int);
    return bytes;
}

void Stitcher::GatherRows()
{
    if (scrolled_ && !gathered_)
        std::memcpy(result_ + size_t(header_ + body_) * width_, footer_.data(),
                    size_t(footerRows_) * width_ * sizeof(uint32_t));
    gathered_ = true;
}

Stitcher::Step Stitcher::Add(const uint32_t* pixels, ptrdiff_t stride)
{
    if (gathered_)
        return Step::Still;
    if (full_)
        return Step::Full;
    prints_[1 - anchor_].Take(hasher_, pixels, stride, height_);
    if (first_) {
        first_ = false;
        anchor_ = 1 - anchor_;
        tableStale_ = true;
        KeepBase(pixels, stride);
        return Step::First;
    }
    return scrolled_ ? AddScrolling(pixels, stride) : AddBeforeScroll(pixels, stride);
}

bool Stitcher::Better(const Match& x, const Match& y)
{
    if (x.informative != y.informative)
        return x.informative;
    if (x.cells != y.cells)
        return x.cells < y.cells;
    if ((x.shift == 0) != (y.shift == 0))
        return x.shift == 0;
    return x.shift < y.shift;
}

// Until the page scrolls, the bands are unknown: whole pictures are
// matched, and a shift must leave only bands at the top and bottom that
// stayed put.
Stitcher::Step Stitcher::AddBeforeScroll(const uint32_t* pixels, ptrdiff_t stride)
{
    const bool resumed = paused_;
    for (int y = 0; y < height_; ++y)
        fixed_[y] = Differ(y, y);
    FindCandidates(0, height_);
    Match best;
    for (int s : candidates_) {
        const Match m = EvaluateFirst(s);
        if (m.ok && (!best.ok || Better(m, best)))
            best = m;
    }
    if (!best.ok) {
        paused_ = true;
        return Step::TooFast;
    }
    paused_ = false;
    // A picture after a pause may have been painted late anywhere (the grab
    // before it was elsewhere): it only ends the pause, and the next grab,
    // whose late rows lie next to where this one was, is taken from there.
    const int before = prevShift_;
    prevShift_ = best.shift;
    if (resumed)
        return best.shift == 0 ? Step::Still : Step::Moved;
    // Nor are the bands decided while rows uncovered since the grab before,
    // which may be painted late, lie among the rows compared: when the page
    // moves on the same way, they no longer do.
    const int s = best.shift;
    if (s != before) {
        const int lateFrom = s > before ? height_ - (s - before) : 0;
        const int lateTo = s > before ? height_ : before - s;
        if (std::max(lateFrom, std::max(0, -s)) < std::min(lateTo, height_ - std::max(0, s)))
            return s == 0 ? Step::Still : Step::Moved;
    }
    EvaluateFirst(best.shift);  // its rows again, to learn from
    LearnNoise(best);
    // A still screen leaves the first picture as it is: where the new one
    // differs (a caret, an animation) it may as well be a repaint under way.
    if (best.shift == 0)
        return Step::Still;

    // The first scroll: the bands are decided, and the picture before it
    // is taken whole, as nothing had moved in it.
    header_ = best.header;
    footerRows_ = best.footer;
    guard_ = best.guard;
    const int body = Body() - guard_;
    std::memcpy(result_, base_.get(), size_t(header_ + body) * width_ * sizeof(uint32_t));
    footer_.assign(base_.get() + size_t(height_ - footerRows_) * width_, base_.get() + size_t(height_) * width_);
    base_.reset();
    body_ = body;
    scrolled_ = true;
    at_ = Placement{0, 0, body, 0};
    tableStale_ = true;
    full_ = body_ >= Capacity();
    // The new picture against that one, now with the bands; if the grab
    // before it lay elsewhere, as after a pause, it confirms nothing.
    paused_ = before != 0;
    if (!full_)
        AddScrolling(pixels, stride);
    return full_ ? Step::Full : Step::Grew;
}

Stitcher::Step Stitcher::AddScrolling(const uint32_t* pixels, ptrdiff_t stride)
{
    // After a pause the grab before this one was not the anchor: where this
    // one's rows were uncovered, and may be painted late, is unknown. It
    // only takes the anchor's place; the next grab confirms.
    const bool resumed = paused_;
    FindCandidates(header_, Body());
    // Scored against the anchor alone first; the result's rows outside it
    // take hashing, so only the best candidates are checked against them.
    Match found[kMaxCandidates];  // best first
    int count = 0;
    for (int s : candidates_) {
        const Match m = Evaluate(s, false);
        if (!m.ok || count == kMaxCandidates)
            continue;
        int at = count++;
        for (; at > 0 && Better(m, found[at - 1]); --at)
            found[at] = found[at - 1];
        found[at] = m;
    }
    Match chosen;
    if (!resumed) {
        for (int i = 0; i < count && !chosen.ok; ++i)
            chosen = Evaluate(found[i].shift, true);
    } else {
        // After a pause the anchor may be far from the picture, and on a
        // page whose rows repeat it may agree with it at more than one
        // shift. The one the result's own rows confirm over the most rows
        // is taken; where two tie, the pause goes on until one is plain.
        int most = -1;
        bool tie = false;
        for (int i = 0; i < count; ++i) {
            const Match m = Evaluate(found[i].shift, true);
            if (!m.ok)
                continue;
            const int pos = at_.pos + m.shift;
            const int known = std::max(0, std::min(body_, pos + Body()) - std::max(0, pos));
            if (known > most) {
                chosen = m;
                most = known;
                tie = false;
            } else if (known == most) {
                tie = true;
            }
        }
        if (tie)
            chosen = Match{};
    }
    // A picture that no longer shows the first row not yet confirmed would
    // leave that row to no one: wait for the user to come back to it.
    if (!chosen.ok || at_.pos + chosen.shift > body_) {
        paused_ = true;
        return Step::TooFast;
    }
    paused_ = false;
    if (!resumed) {
        LearnNoise(chosen);
        ShrinkGuard();
    }
    MarkSuspects(chosen, resumed);
    const int added = Apply(chosen, pixels, stride, !resumed);
    lastShift_ = chosen.shift;
    if (full_)
        return Step::Full;
    if (added > 0)
        return Step::Grew;
    return chosen.shift == 0 ? Step::Still : Step::Moved;
}

void Stitcher::FindCandidates(int top, int rows)
{
    const RowPrints& a = prints_[anchor_];
    const RowPrints& n = prints_[1 - anchor_];
    if (tableStale_) {
        table_.Build(a, top, rows, suspect_[anchor_].data());
        tableStale_ = false;
    }
    const int reach = rows - MinOverlap(rows);
    candidates_.clear();
    const auto add = [&](int s) {
        if (std::abs(s) <= reach && std::find(candidates_.begin(), candidates_.end(), s) == candidates_.end())
            candidates_.push_back(s);
    };
    add(0);
    add(lastShift_);

    // A strip that starts a run of equal ones (one row or more) votes for
    // the shift that puts it where the anchor's run with that strip starts.
    for (int j = 1; j < rows; ++j)
        for (int q = 0; q < n.strips; ++q) {
            const uint64_t key = n.StripKey(top + j, q);
            if (n.StripKey(top + j - 1, q) == key)
                continue;
            const int i = table_.Find(key);
            if (i < 0 || std::abs(i - j) > reach)
                continue;
            if (votes_[i - j + rows]++ == 0)
                touched_.push_back(i - j);
        }
    const size_t keep = std::min<size_t>(kVotedCandidates, touched_.size());
    std::partial_sort(touched_.begin(), touched_.begin() + keep, touched_.end(), [&](int x, int y) {
        return votes_[x + rows] != votes_[y + rows] ? votes_[x + rows] > votes_[y + rows] : x < y;
    });
    // A single vote is as often a coincidence as a shift.
    for (size_t i = 0; i < keep && votes_[touched_[i] + rows] >= 2; ++i)
        add(touched_[i]);
    for (int s : touched_)
        votes_[s + rows] = 0;
    touched_.clear();
}

uint32_t Stitcher::Differ(int newRow, int anchorRow) const
{
    const RowPrints& n = prints_[1 - anchor_];
    const RowPrints& a = prints_[anchor_];
    if (n.whole[newRow] == a.whole[anchorRow])
        return 0;
    return DifferingSegments(n.Segs(newRow), a.Segs(anchorRow), n.segments);
}

uint32_t Stitcher::DifferFromResult(int newRow, int resultRow)
{
    hasher_.HashRow(result_ + size_t(header_ + resultRow) * width_, rowSegs_.data());
    const RowPrints& n = prints_[1 - anchor_];
    return DifferingSegments(n.Segs(newRow), rowSegs_.data(), n.segments);
}

// Segments that differ in at least a share (num / den) of the rows compared
// in [begin, end): a column that changes on its own, whatever the shift.
// Many such segments are no column but a wrong shift.
uint32_t Stitcher::ColumnNoise(int begin, int end, int num, int den) const
{
    int count[kMaxSegments] = {}, rows = 0;
    for (int j = begin; j < end; ++j) {
        if (kind_[j] == kNone)
            continue;
        ++rows;
        for (uint32_t m = mask_[j]; m; m &= m - 1)
            ++count[__builtin_ctz(m)];
    }
    uint32_t noise = 0;
    for (int k = 0; k < kMaxSegments; ++k)
        if (rows > 0 && den * count[k] >= num * rows)
            noise |= 1u << k;
    return Popcount(noise) <= maxUnstable_ ? noise : 0;
}

// Segments that differed in a quarter of the rows of an accepted match
// change on their own (a thumb moving with large steps, a column redrawn
// in each grab; a caret or an animation differs in a few rows and is not
// learnt): they no longer count against any match.
void Stitcher::LearnNoise(const Match& m)
{
    int count[kMaxSegments] = {}, rows = 0;
    for (int j = m.begin; j < m.end; ++j) {
        if (kind_[j] == kNone)
            continue;
        ++rows;
        for (uint32_t bits = mask_[j] & m.unstable; bits; bits &= bits - 1)
            ++count[__builtin_ctz(bits)];
    }
    if (rows < MinOverlap(Body()))
        return;
    for (int k = 0; k < kMaxSegments; ++k)
        if (4 * count[k] >= rows && Popcount(noise_ | 1u << k) <= maxUnstable_)
            noise_ |= 1u << k;
}

// The rows the candidate's shift puts side by side. The bands at the edges
// are decided from rows that stayed put: a header is taken as far down as
// rows stayed put (a row that could be either is shown once either way);
// a footer only as far up as some row proves it stayed put, since a row of
// the page taken for the footer would come out twice.
Stitcher::Match Stitcher::EvaluateFirst(int s)
{
    const int rows = height_;
    const int begin = std::max(0, -s), end = rows - std::max(0, s);
    Match m;
    m.shift = s;
    if (begin >= end)
        return m;
    std::fill(kind_.begin(), kind_.begin() + rows, uint8_t{kNone});
    std::fill(trust_.begin(), trust_.begin() + rows, uint8_t{1});
    // The rows uncovered since the grab before, which may be painted late,
    // are left out (beside the first picture, they lie outside the overlap;
    // after a pause, where the grab before lay is unknown).
    const int lateFrom = s > prevShift_ ? rows - (s - prevShift_) : 0;
    const int lateTo = s < prevShift_ ? prevShift_ - s : rows;
    for (int j = begin; j < end; ++j) {
        if (j >= lateFrom && j < lateTo && s != prevShift_ && !paused_)
            continue;
        kind_[j] = kStrong;
        mask_[j] = Differ(j, j + s);
    }
    if (paused_) {
        // After a pause only the rows between those painted late, at either
        // edge, say where the picture lies; the bands are not decided now.
        const int settle = MinOverlap(rows);
        int from = begin, to = end;
        for (int j = begin, agreeing = 0; j < end && agreeing < settle; ++j)
            if (mask_[j] & ~noise_) {
                from = j + 1;
                agreeing = 0;
            } else {
                ++agreeing;
            }
        for (int j = end - 1, agreeing = 0; j >= from && agreeing < settle; --j)
            if (mask_[j] & ~noise_) {
                to = j;
                agreeing = 0;
            } else {
                ++agreeing;
            }
        if (from < to)
            Score(m, 0, from, to, rows);
        m.ok = m.ok && m.informative;
        return m;
    }
    if (s == 0) {
        Score(m, 0, begin, end, rows);
        return m;
    }
    // The bands may take two thirds of the rows: a column differs in more.
    const uint32_t column = noise_ | ColumnNoise(begin, end, 3, 4);
    const int cap = rows / kBandDivisor;

    // The bands' rows differ from the page's that the shift puts beside
    // them, up to short runs of rows that happen to agree, as for stale rows.
    const int settle = MinOverlap(rows);

    // The header: as many rows from the top as stayed put (allowing a few
    // segments: a scrollbar's thumb passes over it), once some of them did
    // not move with the page.
    int fixedTop = 0;
    for (uint32_t seen = 0; fixedTop < cap; ++fixedTop) {
        seen |= fixed_[fixedTop] & ~column;
        if (Popcount(seen) > maxUnstable_)
            break;
    }
    bool moved = false;
    for (int j = begin, agreeing = 0; j < std::min(begin + fixedTop, end); ++j) {
        if (kind_[j] == kNone)
            continue;
        if (mask_[j] & ~column) {
            moved = true;
            agreeing = 0;
        } else if (++agreeing >= settle) {
            break;
        }
    }
    m.header = moved ? fixedTop : 0;

    // The footer: up to the highest row that stayed put exactly and did not
    // move with the page, since a row of the page taken for the footer would
    // come out twice. Rows above it that fit both are left to the page, but
    // guarded while the new picture still shows them; those it no longer
    // shows are the first picture's, which nothing had moved.
    int fixedBottom = 0;
    while (fixedBottom < cap && (fixed_[rows - 1 - fixedBottom] & ~column) == 0)
        ++fixedBottom;
    // A difference as narrow as a caret or an animation proves nothing (on
    // a narrow frame, where a segment or two is all they may span, three).
    const int across = std::max(maxUnstable_ + 1, 3);
    for (int j = end - 1, agreeing = 0; j >= std::max(begin, end - fixedBottom); --j) {
        if (kind_[j] == kNone)
            continue;
        if (Popcount(mask_[j] & ~column) >= across) {
            m.footer = end - j;
            agreeing = 0;
        } else if (++agreeing >= settle) {
            break;
        }
    }
    m.guard = m.footer > 0 ? fixedBottom - m.footer : 0;
    if (s > 0)
        m.guard = std::max(0, std::min(m.guard, rows - m.header - m.footer - s));

    if (begin + m.header < end - m.footer)
        Score(m, 0, begin + m.header, end - m.footer, rows - m.header - m.footer);
    m.ok = m.ok && m.informative;  // a blank page says nothing of how far it moved
    return m;
}

Stitcher::Match Stitcher::Evaluate(int s, bool withResult)
{
    const int top = header_, rows = Body(), pos = at_.pos + s;
    Match m;
    m.shift = s;
    // A confirmed row that differs is never excused: once such rows differ
    // in more segments than may change on their own, the shift is lost.
    // After a pause any row at the new picture's edges may be painted late:
    // it may differ there, and it confirms nothing.
    const bool resuming = paused_;
    uint32_t firm = noise_;
    const uint8_t* suspect = suspect_[anchor_].data() + top;
    for (int j = 0; j < rows; ++j) {
        const int idx = pos + j, i = j + s;
        const bool overlap = i >= 0 && i < rows;
        const bool inResult = idx >= 0 && idx < body_;
        const bool confirmed = idx >= at_.confBegin && idx < at_.confEnd;
        trust_[j] = !(overlap && !confirmed && suspect[i]);
        // Before the result's rows are hashed, the anchor's unconfirmed rows
        // stand in for them.
        if (overlap && (confirmed || !inResult || !withResult)) {
            kind_[j] = confirmed ? kStrong : kWeakAnchor;
            mask_[j] = Differ(top + j, top + i);
        } else if (inResult && withResult) {
            kind_[j] = overlap ? kStrong : kWeakResult;
            mask_[j] = DifferFromResult(top + j, idx);
            trust_[j] = 1;
        } else {
            kind_[j] = kNone;
        }
        if (kind_[j] == kStrong && !resuming) {
            firm |= mask_[j];
            if (Popcount(firm) > maxUnstable_)
                return m;
        }
    }
    int first = 0, last = rows;
    while (first < last && kind_[first] == kNone)
        ++first;
    while (last > first && kind_[last - 1] == kNone)
        --last;

    // Stale rows come as bands at the edges: among the rows the anchor's own
    // move uncovered (the only ones that can be painted late in it) and not
    // confirmed since, among the new picture's rows outside the anchor on
    // the side it moved towards, and in the guard. A band reaches from the
    // edge to the farthest such row that differs, through blank rows that
    // happen to agree. Segments that differ in confirmed rows, or in many
    // rows, are a column that changes on its own (a thumb): they start no
    // band.
    const auto stale = [&](int j, bool top) {
        if (resuming || (!top && std::max(j, j + s) >= rows - guard_))
            return true;  // the guard: maybe the footer's padding, not the page
        if (kind_[j] == kWeakResult)
            return top ? s < 0 : s > 0;
        if (kind_[j] != kWeakAnchor)
            return false;
        const int i = j + s;
        return top ? i < -at_.moved : i >= rows - at_.moved;
    };
    uint32_t column = noise_ | ColumnNoise(first, last, 1, 4);
    for (int j = first; j < last && !resuming; ++j)
        if (kind_[j] == kStrong)
            column |= mask_[j];
    // A band whose rows all differ within as few segments as a thumb, a
    // caret or an animation would is one of those, not rows painted late:
    // it is left to the rows scored, which allow it.
    // After a pause nothing bounds the late rows but the rows that agree:
    // a run of them as long as the least overlap ends the band.
    const int settle = resuming ? MinOverlap(rows) : rows;
    int begin = first, end = last;
    uint32_t spread = 0;
    for (int j = first, agreeing = 0; j < last && agreeing < settle; ++j) {
        if (kind_[j] == kNone)
            continue;
        if (!stale(j, true))
            break;
        if (mask_[j] & ~column) {
            begin = j + 1;
            spread |= mask_[j] & ~column;
            agreeing = 0;
        } else {
            ++agreeing;
        }
    }
    if (Popcount(spread) <= maxUnstable_)
        begin = first;
    spread = 0;
    for (int j = last - 1, agreeing = 0; j >= begin && agreeing < settle; --j) {
        if (kind_[j] == kNone)
            continue;
        if (!stale(j, false))
            break;
        if (mask_[j] & ~column) {
            end = j;
            spread |= mask_[j] & ~column;
            agreeing = 0;
        } else {
            ++agreeing;
        }
    }
    if (Popcount(spread) <= maxUnstable_)
        end = last;
    if (begin < end)
        Score(m, top, begin, end, rows);
    // Rows that are all alike fit any shift, a jump over the page as well
    // as a scroll through a blank stretch: they only say that nothing moved,
    // and only where no row differs.
    if (!m.informative && (s != 0 || begin != first || end != last))
        m.ok = false;
    return m;
}

// Whether the rows [begin, end) of the new picture, compared as kind_ and
// mask_ say, pin the shift.
void Stitcher::Score(Match& m, int top, int begin, int end, int bodyRows) const
{
    const RowPrints& n = prints_[1 - anchor_];
    uint32_t unstable = 0;
    long cells = 0;
    int shared = 0;
    for (int j = begin; j < end; ++j) {
        if (kind_[j] == kNone)
            continue;
        unstable |= mask_[j];
        cells += Popcount(mask_[j] & ~noise_);
        shared += kind_[j] != kWeakResult;
    }
    unstable &= ~noise_;
    // Distinct rows: the first, then each that differs from the one above;
    // agreeing with a suspect row of the anchor proves nothing.
    int total = 0, outside = 0;
    for (int j = begin; j < end; ++j) {
        if (kind_[j] == kNone || !trust_[j])
            continue;
        const uint32_t e = total == 0 ? ~0u : n.edge[top + j] & ~noise_;
        total += e != 0;
        outside += (e & ~unstable) != 0;
    }
    m.begin = begin;
    m.end = end;
    m.unstable = unstable;
    m.cells = cells;
    m.informative = outside >= kMinEvidence && 2 * outside >= total;
    m.ok = shared >= MinOverlap(bodyRows) && Popcount(unstable | noise_) <= maxUnstable_ &&
           (unstable == 0 || m.informative);
}

int Stitcher::Apply(const Match& m, const uint32_t* pixels, ptrdiff_t stride, bool confirm)
{
    if (!m.informative) {  // the same flat picture again: it proves nothing new
        anchor_ = 1 - anchor_;
        tableStale_ = true;
        return 0;
    }
    const int pos = at_.pos + m.shift;
    const int from = pos + m.begin;
    const int to = std::min(pos + m.end, pos + Body() - guard_);
    int added = 0;
    if (confirm && from <= body_ && to > body_) {
        added = std::min(to - body_, Capacity() - body_);
        for (int k = 0; k < added; ++k) {
            const int y = header_ + body_ + k - pos;
            CopyColour(result_ + size_t(header_ + body_ + k) * width_, pixels + y * stride, width_);
        }
        body_ += added;
    }
    full_ = body_ >= Capacity();
    at_ = Placement{pos, std::max(from, 0), std::min(pos + m.end, body_), m.shift};
    anchor_ = 1 - anchor_;
    tableStale_ = true;
    return added;
}

// A guarded row that changes in place is the page's: it and the rows
// above it leave the guard. (Agreeing with the page's move proves nothing:
// padding and a blank line of the page agree.)
void Stitcher::ShrinkGuard()
{
    const int rows = Body();
    for (int i = rows - 1; i >= rows - guard_; --i)
        if (Differ(header_ + i, header_ + i) & ~noise_) {
            guard_ = rows - 1 - i;
            break;
        }
}

// The rows the new picture's move uncovered, or after a pause all but
// those that matched the anchor.
void Stitcher::MarkSuspects(const Match& m, bool resumed)
{
    const int rows = Body();
    uint8_t* suspect = suspect_[1 - anchor_].data() + header_;
    const int from = resumed ? m.begin : m.shift > 0 ? std::max(0, rows - m.shift) : 0;
    const int to = resumed ? m.end : m.shift > 0 ? rows : std::min(rows, -m.shift);
    for (int j = 0; j < rows; ++j)
        suspect[j] = resumed ? j < from || j >= to : j >= from && j < to;
}

void Stitcher::KeepBase(const uint32_t* pixels, ptrdiff_t stride)
{
    for (int y = 0; y < height_; ++y)
        CopyColour(base_.get() + size_t(y) * width_, pixels + y * stride, width_);
}
