#include "PanelSearch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// A change of colour is an edge from this much on the largest channel:
// low enough for the faint cards of current light themes (#FBFBFB on
// #F3F3F3 is 8), above dithering.
constexpr int kEdgeContrast = 8;
// ... and only where it is this many times the change beside it on one
// side at least: a gradient changes as much at every pixel, an edge stands
// out from the flat colour next to it.
constexpr int kPeak = 3;
// Rounded corners: a side's edge may start and end this far (at most a
// quarter of the side) from the corner. With the curve's first pixels,
// which still show the edge, that takes radii up to 12 (Windows' own are 4
// and 8); more slack would close boxes around sides that stop short.
constexpr int kCornerSlack = 8;
// Text touching a side breaks its edge where the glyphs match the colour
// beyond it. A side may miss one pixel in kMissShare; and along an edge's
// run the misses may exceed that share by no more than one gap of kMaxGap
// (a stroke of text at body sizes) at any stretch, so that the stems of
// lines of text, a baseline or a dotted line are no edge, and cards set
// further apart than kMaxGap are not one panel.
constexpr int kMissShare = 6;
constexpr int kMaxGap = 8;
// Candidate edges are looked for in the lines through the point and those
// beside it, where a glyph may break a side, and a rounded corner's slack
// away, where the point beside a corner is on the side's straight part.
constexpr int kNearLines[] = {0, -1, 1, -2, 2, -(kCornerSlack + 1), kCornerSlack + 1};
// Sides tried each way from the point, beyond the picture's own: enough
// for panels nested far deeper than any program draws them, and few enough
// that every combination is tried at once (kNearest + 1 fits a mask).
constexpr int kNearest = 16;
// Pixels tested following edges, each way from the point: bounds the
// search on a picture of stripes, and leaves any real page hundreds of
// full-length sides and all its glyph strokes.
constexpr int kFollowBudget = 1 << 16;
// Pairs of sides across tried for the candidates, in all: bounds the work
// whatever the picture, and is far more than a real page takes (its sides
// close with the first pairs, glyph strokes' spans take few).
constexpr int kPairBudget = 1 << 16;
// Nested panels no more than this apart on every side are one panel and
// its border: the outer one stands for both.
constexpr int kBorderMerge = 2;

constexpr int Trim(int length) { return std::min(kCornerSlack, length / 4); }

// The picture along one axis: `count` lines of `length` pixels, rows for
// the left and right sides, columns for the top and bottom. Boundary b lies
// between pixels b - 1 and b of every line.
struct Axis {
    const unsigned char* origin;
    ptrdiff_t along, across;  // bytes to the next pixel in a line, to the next line
    int length, count;

    uint32_t At(int i, int line) const
    {
        uint32_t v;
        std::memcpy(&v, origin + line * across + i * along, sizeof v);
        return v;
    }
};

int Contrast(uint32_t a, uint32_t b)
{
    const int blue = std::abs(static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF));
    const int green = std::abs(static_cast<int>(a >> 8 & 0xFF) - static_cast<int>(b >> 8 & 0xFF));
    const int red = std::abs(static_cast<int>(a >> 16 & 0xFF) - static_cast<int>(b >> 16 & 0xFF));
    return std::max(blue, std::max(green, red));
}

// Whether a change stands out from the changes beside it (-1 past the
// picture's ends, where nothing is known): from the least of those there are.
bool Peak(int change, int before, int after)
{
    const int beside = before < 0 ? std::max(after, 0) : after < 0 ? before : std::min(before, after);
    return change >= kEdgeContrast && change >= kPeak * beside;
}

// Whether a pixel lies part way between its neighbours, `span` apart, with
// both halves of the change (`in` to it, `out` from it) a real part of it
// (a sliver is a sharp step's), and the whole a peak.
bool Between(int span, int in, int out, int before, int after)
{
    return in < span && out < span && 4 * in >= span && 4 * out >= span && Peak(span, before, after);
}

// Whether boundary b (1 to length - 1) of a line is an edge: a sharp change,
// or either side of a pixel part way between its neighbours (an anti-aliased
// step, so that the panel takes that pixel in from either side).
bool EdgeAt(const Axis& ax, int line, int b)
{
    const uint32_t left = ax.At(b - 1, line), right = ax.At(b, line);
    const int change = Contrast(left, right);
    // Either kind needs a quarter of an edge's contrast here: most of any
    // picture is flat, and is done with at this.
    if (4 * change < kEdgeContrast)
        return false;
    // The pixels either side and the changes to them, -1 where the line ends.
    const bool twoLeft = b >= 2, twoRight = b + 1 < ax.length;
    const uint32_t left2 = twoLeft ? ax.At(b - 2, line) : 0, right2 = twoRight ? ax.At(b + 1, line) : 0;
    const int before = twoLeft ? Contrast(left2, left) : -1, after = twoRight ? Contrast(right, right2) : -1;
    if (Peak(change, before, after))
        return true;
    if (twoRight) {  // pixel b between
        const int further = b + 2 < ax.length ? Contrast(right2, ax.At(b + 2, line)) : -1;
        if (Between(Contrast(left, right2), change, after, before, further))
            return true;
    }
    if (twoLeft) {  // pixel b - 1 between
        const int further = b >= 3 ? Contrast(ax.At(b - 3, line), left2) : -1;
        return Between(Contrast(left2, right), before, change, further, after);
    }
    return false;
}

// A candidate side: boundary `pos` of the lines, its edge followed across
// the lines from near the point over [lo, hi). The picture's own sides hold
// everywhere.
struct Side {
    int pos, lo, hi;
    std::vector<int> shown;  // shown[k]: lines in [lo, lo + k) with the edge
    bool picture = false;
    // The least start and the greatest end of the spans through the point
    // that it holds along: where the sides across it may lie (none where
    // spanLo > spanHi).
    int spanLo = 0, spanHi = 0;

    // Whether the edge runs along [a, b): all of it within the run but for
    // the corners, and few lines without.
    bool Holds(int a, int b) const
    {
        if (picture)
            return true;
        const int trim = Trim(b - a), from = a + trim, to = b - trim;
        if (from < lo || to > hi)
            return false;
        const int lines = to - from, misses = lines - (shown[to - lo] - shown[from - lo]);
        return misses * kMissShare <= lines;
    }
};

// How far the edge at boundary b runs one way from line `start`, where it
// shows: to the last line where it shows before misses exceed their share
// by more than a gap. The excess is summed and forgotten on solid stretches,
// so each stretch is judged on its own. Marks `seen`; `budget` pays for each
// pixel tested.
int Run(const Axis& ax, int b, int start, int way, std::vector<unsigned char>& seen, int& budget)
{
    constexpr int kAllowance = kMaxGap * (kMissShare - 1);
    int last = start, excess = 0;
    for (int k = start + way; k >= 0 && k < ax.count; k += way, --budget) {
        seen[k] = EdgeAt(ax, k, b);
        excess = std::max(0, excess + (seen[k] ? -1 : kMissShare - 1));
        if (excess > kAllowance)
            break;
        if (seen[k])
            last = k;
    }
    return last;
}

Side Follow(const Axis& ax, int b, int start, std::vector<unsigned char>& seen, int& budget)
{
    seen[start] = 1;
    const int first = Run(ax, b, start, -1, seen, budget), last = Run(ax, b, start, 1, seen, budget);
    Side side{b, first, last + 1, std::vector<int>(last - first + 2, 0)};
    for (int k = first; k <= last; ++k)
        side.shown[k - first + 1] = side.shown[k - first] + seen[k];
    return side;
}

// Sets where the sides across s may lie for a panel around line p: the
// spans [a, b), a <= p < b, of a panel's size at least, that s holds along.
// A side far from the point needs sides across that hold out to it, not
// runs that merely reach it: the strokes of a line of text reach each
// other's, but hold along no span to speak of, and would crowd out the
// sides beyond them.
void FindSpans(Side& s, int p)
{
    constexpr int kNone = 1 << 30;
    s.spanLo = kNone;
    s.spanHi = -kNone;
    // Spans this long trim the whole slack, leaving [from, to) of the run,
    // which holds where the misses' excess over their share, S(to) -
    // S(from), is at most 0: the farthest `to` is the last whose S is no
    // more than the greatest S of a `from` that may go with it, and
    // likewise the farthest `from`.
    constexpr int kLong = 4 * kCornerSlack, kInner = kLong - 2 * kCornerSlack;
    if (s.hi - s.lo >= kInner) {
        const auto S = [&s](int j) { return (kMissShare - 1) * (j - s.lo) - kMissShare * s.shown[j - s.lo]; };
        std::vector<int> extreme(s.shown.size());  // of S, up to j, then from j on
        for (int j = s.lo; j <= std::min(p + kCornerSlack, s.hi); ++j)
            extreme[j - s.lo] = j == s.lo ? S(j) : std::max(extreme[j - s.lo - 1], S(j));
        for (int to = s.hi; to >= std::max(s.lo + kInner, p + 1 - kCornerSlack); --to) {
            const int from = std::min(p + kCornerSlack, to - kInner);
            if (from >= s.lo && extreme[from - s.lo] >= S(to)) {
                s.spanHi = to + kCornerSlack;
                break;
            }
        }
        for (int j = s.hi; j >= std::max(s.lo, p + 1 - kCornerSlack); --j)
            extreme[j - s.lo] = j == s.hi ? S(j) : std::min(extreme[j - s.lo + 1], S(j));
        for (int from = s.lo; from <= std::min(p + kCornerSlack, s.hi - kInner); ++from) {
            const int to = std::max(p + 1 - kCornerSlack, from + kInner);
            if (to <= s.hi && extreme[to - s.lo] <= S(from)) {
                s.spanLo = from - kCornerSlack;
                break;
            }
        }
    }
    // Shorter ones trim less, each its own: tried one by one, where they
    // would reach farther.
    for (int a = std::max(p - kLong + 2, s.lo - kCornerSlack); a <= std::min(p, s.spanLo - 1); ++a)
        for (int b = std::max(p + 1, a + kPanelMinimum); b < a + kLong && b <= s.hi + kCornerSlack; ++b)
            if (s.Holds(a, b)) {
                s.spanLo = a;
                break;
            }
    for (int b = std::min(p + kLong - 1, s.hi + kCornerSlack); b >= std::max(p + 1, s.spanHi + 1); --b)
        for (int a = std::min(p, b - kPanelMinimum); a > b - kLong && a >= s.lo - kCornerSlack; --a)
            if (s.Holds(a, b)) {
                s.spanHi = b;
                break;
            }
}

// The boundaries that show as an edge in the lines near line q: for each,
// the nearest such line, or -1.
std::vector<int> ShowingNear(const Axis& ax, int q)
{
    std::vector<int> showing(static_cast<size_t>(ax.length) + 1, -1);
    for (const int d : kNearLines) {
        const int line = q + d;
        if (line < 0 || line >= ax.count)
            continue;
        for (int b = 1; b < ax.length; ++b)
            if (showing[b] < 0 && EdgeAt(ax, line, b))
                showing[b] = line;
    }
    return showing;
}

// The candidate sides one way from pixel p (`way` -1 towards the lines'
// start, 1 towards their end), nearest first: the edges showing near the
// point, in line q, followed across the picture, that `fits` takes, up to
// `most` of them; then the picture's own side.
template <typename Fits>
std::vector<Side> SidesFrom(const Axis& ax, const std::vector<int>& showing, int p, int q, int way, size_t most,
                            Fits fits)
{
    // Shorter runs could bound no panel of the smallest size.
    constexpr int kShortest = kPanelMinimum - 2 * Trim(kPanelMinimum);
    std::vector<unsigned char> seen(static_cast<size_t>(ax.count));
    std::vector<Side> sides;
    int budget = kFollowBudget;
    for (int b = way < 0 ? p : p + 1; b >= 1 && b < ax.length && budget > 0 && sides.size() < most; b += way)
        if (showing[b] >= 0) {
            Side side = Follow(ax, b, showing[b], seen, budget);
            if (side.hi - side.lo < kShortest)
                continue;
            FindSpans(side, q);
            if (side.spanLo <= side.spanHi && fits(side))
                sides.push_back(std::move(side));
        }
    sides.push_back(Side{way < 0 ? 0 : ax.length, 0, ax.count, {}, true, 0, ax.count});
    return sides;
}

// The sides of one list (nearest first), and where they hold out to: for
// the nearest k, the least start and the greatest end of their spans.
class Reach {
public:
    Reach(const std::vector<Side>& sides, bool before) : sides_(sides), before_(before)
    {
        for (const Side& s : sides) {
            lo_.push_back(lo_.empty() ? s.spanLo : std::min(lo_.back(), s.spanLo));
            hi_.push_back(hi_.empty() ? s.spanHi : std::max(hi_.back(), s.spanHi));
        }
    }

    const std::vector<Side>& Sides() const { return sides_; }

    // How many sides lie no farther out than `limit`.
    size_t Within(int limit) const
    {
        const auto end = std::partition_point(sides_.begin(), sides_.end(), [&](const Side& s) {
            return before_ ? s.pos >= limit : s.pos <= limit;
        });
        return static_cast<size_t>(end - sides_.begin());
    }

    // Whether a side no farther out than `limit` holds out to `at` or past
    // it, towards the start of the lines (`down`) or their end.
    bool Meets(int limit, int at, bool down) const
    {
        const size_t k = Within(limit);
        return k > 0 && (down ? lo_[k - 1] <= at : hi_[k - 1] >= at);
    }

private:
    const std::vector<Side>& sides_;
    bool before_;
    std::vector<int> lo_, hi_;
};

// Whether a side, before the point or after it, could close a panel with
// sides of the other axis each way: a pair a panel's size apart, both
// holding out to it, between which it holds. The strokes of a line of text
// mostly cannot: those that hold out to each other are no panel apart.
// The pairs tried are paid for from `budget`; once it is spent, a side
// within the spans of some side each way will do.
bool Closes(const Side& s, bool before, const Reach& lower, const Reach& upper, int& budget)
{
    if (!lower.Meets(s.spanLo, s.pos, before) || !upper.Meets(s.spanHi, s.pos, before))
        return false;
    const auto holdsOut = [&](const Side& o) { return before ? o.spanLo <= s.pos : o.spanHi >= s.pos; };
    const size_t lows = lower.Within(s.spanLo), highs = upper.Within(s.spanHi);
    for (size_t i = 0; i < lows; ++i) {
        const Side& a = lower.Sides()[i];
        if (--budget < 0)
            return true;
        if (!holdsOut(a))
            continue;
        for (size_t j = 0; j < highs; ++j) {
            const Side& b = upper.Sides()[j];
            if (--budget < 0)
                return true;
            if (b.pos - a.pos >= kPanelMinimum && holdsOut(b) && s.Holds(a.pos, b.pos))
                return true;
        }
    }
    return false;
}

using Mask = uint32_t;
constexpr int kMostSides = kNearest + 1;  // with the picture's own
static_assert(kMostSides <= 32, "a side's index fits a mask");

Mask From(size_t index) { return ~Mask{0} << index; }

// Which sides hold along which spans, by the sides' indices in their lists.
struct Holding {
    Mask lefts[kMostSides][kMostSides];      // [top][bottom]: lefts holding between them
    Mask rights[kMostSides][kMostSides];     // [top][bottom]
    Mask topRights[kMostSides][kMostSides];  // [left][top]: rights the top holds out to from the left
    Mask bottomRights[kMostSides][kMostSides];
    Mask wide[kMostSides];  // [left]: rights a panel's width away from it
};

struct Panel {
    size_t l, r, t, b;  // indices in the lists, each the nearer the smaller
};

class Search {
public:
    // Every top, bottom and left that some right closes into a panel, with
    // those rights: few on any real picture, so that each step out looks
    // at these alone.
    Search(std::vector<Side> ls, std::vector<Side> rs, std::vector<Side> ts, std::vector<Side> bs)
        : ls_(std::move(ls)), rs_(std::move(rs)), ts_(std::move(ts)), bs_(std::move(bs))
    {
        Holding h{};
        for (size_t t = 0; t < ts_.size(); ++t)
            for (size_t b = 0; b < bs_.size(); ++b) {
                h.lefts[t][b] = HoldingBetween(ls_, ts_[t].pos, bs_[b].pos);
                h.rights[t][b] = HoldingBetween(rs_, ts_[t].pos, bs_[b].pos);
            }
        for (size_t l = 0; l < ls_.size(); ++l)
            for (size_t r = 0; r < rs_.size(); ++r) {
                for (size_t t = 0; t < ts_.size(); ++t)
                    h.topRights[l][t] |= Mask{ts_[t].Holds(ls_[l].pos, rs_[r].pos)} << r;
                for (size_t b = 0; b < bs_.size(); ++b)
                    h.bottomRights[l][b] |= Mask{bs_[b].Holds(ls_[l].pos, rs_[r].pos)} << r;
                h.wide[l] |= Mask{rs_[r].pos - ls_[l].pos >= kPanelMinimum} << r;
            }
        for (size_t t = 0; t < ts_.size(); ++t)
            for (size_t b = 0; b < bs_.size(); ++b) {
                if (bs_[b].pos - ts_[t].pos < kPanelMinimum)
                    continue;
                for (Mask lefts = h.lefts[t][b]; lefts; lefts &= lefts - 1) {
                    const size_t l = static_cast<size_t>(__builtin_ctz(lefts));
                    const Mask rights = h.rights[t][b] & h.topRights[l][t] & h.bottomRights[l][b] & h.wide[l];
                    if (rights)
                        closing_.push_back({{l, 0, t, b}, rights});
                }
            }
    }

    // The smallest panel whose indices are each at least those of `from`,
    // other than `from` itself where `strictly`: that is, the smallest that
    // contains `from` or strictly contains it. False where there is none.
    bool Smallest(const Panel& from, bool strictly, Panel& best) const
    {
        long long bestArea = -1;
        for (const Closing& c : closing_) {
            const Panel& p = c.panel;
            if (p.t < from.t || p.b < from.b || p.l < from.l)
                continue;
            Mask rights = c.rights & From(from.r);
            if (strictly && p.l == from.l && p.t == from.t && p.b == from.b)
                rights &= ~(Mask{1} << from.r);
            if (!rights)
                continue;
            // The nearest right is the narrowest.
            const size_t r = static_cast<size_t>(__builtin_ctz(rights));
            const long long area = static_cast<long long>(bs_[p.b].pos - ts_[p.t].pos) * (rs_[r].pos - ls_[p.l].pos);
            if (bestArea < 0 || area < bestArea) {
                bestArea = area;
                best = {p.l, r, p.t, p.b};
            }
        }
        return bestArea >= 0;
    }

    RECT Rect(const Panel& p) const { return {ls_[p.l].pos, ts_[p.t].pos, rs_[p.r].pos, bs_[p.b].pos}; }

private:
    struct Closing {
        Panel panel;  // all but the right
        Mask rights;
    };

    static Mask HoldingBetween(const std::vector<Side>& sides, int a, int b)
    {
        Mask m = 0;
        for (size_t i = 0; i < sides.size(); ++i)
            m |= Mask{sides[i].Holds(a, b)} << i;
        return m;
    }

    std::vector<Side> ls_, rs_, ts_, bs_;
    std::vector<Closing> closing_;
};

// Whether each side of inner, which outer contains, is no more than `by`
// inside outer's.
bool Within(const RECT& inner, const RECT& outer, int by)
{
    return inner.left - outer.left <= by && inner.top - outer.top <= by && outer.right - inner.right <= by &&
           outer.bottom - inner.bottom <= by;
}

}  // namespace

std::vector<RECT> PanelsAround(const uint32_t* pixels, int width, int height, ptrdiff_t stride, POINT pt)
{
    if (!pixels || width <= 0 || height <= 0 || pt.x < 0 || pt.y < 0 || pt.x >= width || pt.y >= height)
        return {};
    const auto* origin = reinterpret_cast<const unsigned char*>(pixels);
    const Axis rows{origin, 4, stride, width, height}, columns{origin, stride, 4, height, width};

    // Tops and bottoms first, along rows where following them is cheap;
    // then only lefts and rights that they could close, and the tops and
    // bottoms that those could.
    const std::vector<int> inColumns = ShowingNear(columns, pt.x), inRows = ShowingNear(rows, pt.y);
    const auto any = [](const Side&) { return true; };
    std::vector<Side> tops = SidesFrom(columns, inColumns, pt.y, pt.x, -1, SIZE_MAX, any);
    std::vector<Side> bottoms = SidesFrom(columns, inColumns, pt.y, pt.x, 1, SIZE_MAX, any);
    const Reach topReach(tops, true), bottomReach(bottoms, false);
    int budget = kPairBudget;
    const auto closing = [&](bool before) {
        return [&, before](const Side& s) { return Closes(s, before, topReach, bottomReach, budget); };
    };
    std::vector<Side> lefts = SidesFrom(rows, inRows, pt.x, pt.y, -1, kNearest, closing(true));
    std::vector<Side> rights = SidesFrom(rows, inRows, pt.x, pt.y, 1, kNearest, closing(false));
    const Reach leftReach(lefts, true), rightReach(rights, false);
    for (auto [sides, before] : {std::pair{&tops, true}, std::pair{&bottoms, false}}) {
        std::vector<Side> kept;
        for (Side& s : *sides)
            if (s.picture || (kept.size() < kNearest && Closes(s, before, leftReach, rightReach, budget)))
                kept.push_back(std::move(s));
        *sides = std::move(kept);
    }
    const Search search(std::move(lefts), std::move(rights), std::move(tops), std::move(bottoms));

    // The innermost, then each time the smallest that strictly contains the
    // last; an outer one a border's width out stands for the last.
    std::vector<RECT> panels;
    Panel last{0, 0, 0, 0}, next;
    for (bool strictly = false; search.Smallest(last, strictly, next); strictly = true, last = next) {
        const RECT r = search.Rect(next);
        if (!panels.empty() && Within(panels.back(), r, kBorderMerge))
            panels.pop_back();
        panels.push_back(r);
    }
    // The whole picture is the window's, not a panel of it.
    if (!panels.empty() && Within(panels.back(), RECT{0, 0, width, height}, 0))
        panels.pop_back();
    return panels;
}
