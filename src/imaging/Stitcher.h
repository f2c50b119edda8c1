// Stitches the grabs of a window that the user scrolls into one tall picture
// of the page. Free of any window system: pictures come in as 32-bit pixels
// (blue, green, red, unused), all of the size given at construction.
//
// The result is the rows that stayed put at the top (a sticky header), the
// page's rows from the first picture's down to the last one confirmed, and
// the rows that stayed put at the bottom (a footer, a status bar). Which
// rows stay put is decided at the first real scroll and kept.
//
// A row is taken only once two pictures agree on it at places consistent
// with the shift between them, or the screen has been still: a program
// paints the rows a scroll uncovers a little after it moves the rest, so
// one grab may show old pixels there. A grab identical to the last confirms
// all of it; so when the user stops, one more grab of the still screen
// completes the page. Rows that are all alike (a blank stretch) cannot tell
// how far the page moved: where two grabs share only such rows, stitching
// pauses as if they shared none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "RowHashes.h"

class Stitcher {
public:
    // The fewest rows two consecutive pictures share for the shift between
    // them to be found: an eighth of the scrolling part on frames shorter
    // than 128 rows, at least 4. Each step may move the page by the rest of
    // the scrolling part; but a row scrolled into view must be seen again,
    // in the next picture or a still one, and only rows a picture shared with
    // the one before pin the next shift, so steps of about half of it and
    // more need the screen to come to rest between them.
    static constexpr int kMinOverlap = 16;

    // maxRows bounds the result, bands included; at least height. Throws
    // std::invalid_argument for sizes that are not positive, and
    // std::bad_alloc where the result's rows cannot be reserved.
    Stitcher(int width, int height, int maxRows);
    // The same, the result's rows in memory of the caller's: maxRows x width
    // pixels, kept while the stitcher lives, so that the picture is held
    // once (GatherRows).
    Stitcher(int width, int height, int maxRows, uint32_t* rows);
    Stitcher(const Stitcher&) = delete;
    Stitcher& operator=(const Stitcher&) = delete;

    enum class Step {
        First,    // the first picture
        Still,    // nothing moved (a caret may have blinked)
        Moved,    // the page moved, or a pause ended; nothing new is confirmed yet
        Grew,     // rows were added to the result
        TooFast,  // no overlap with the last picture matched: paused
        Full      // the result has reached maxRows; later pictures are ignored
    };
    // One grab: width x height pixels, rows `stride` pixels apart.
    Step Add(const uint32_t* pixels, ptrdiff_t stride);

    // Whether the page has scrolled since the first picture; until it has,
    // the result is empty and the caller wants an ordinary capture.
    bool Scrolled() const { return scrolled_; }
    // Waiting for a picture that overlaps the last one matched: the user
    // scrolled faster than the grabs and has to scroll back to it.
    bool Paused() const { return paused_; }
    bool Full() const { return full_; }

    // The result's height: header, body and footer rows.
    int Rows() const { return scrolled_ ? header_ + body_ + footerRows_ : 0; }
    // The rows of the result that stayed put at its top and at its bottom.
    int HeaderRows() const { return header_; }
    int FooterRows() const { return footerRows_; }
    // Row y of the result, top first, width pixels with the unused byte 0;
    // null outside [0, Rows()).
    const uint32_t* Row(int y) const;
    // Puts the footer's rows right below the body in the result's memory, so
    // that all Rows() lie together there, top row first; later pictures are
    // ignored.
    void GatherRows();

    // All that the stitcher holds: the result's reserved rows, two pictures'
    // hashes, the bands and, until the first scroll, one picture's pixels.
    size_t MemoryBytes() const;

private:
    enum Kind : uint8_t;
    struct Match;
    struct Placement {
        int pos = 0;  // result row (after the header) of the picture's first body row
        int confBegin = 0, confEnd = 0;  // its rows known to agree with the result
        int moved = 0;  // the shift that placed it: the rows it uncovered may be painted late
    };

    static bool Better(const Match& x, const Match& y);
    Step AddBeforeScroll(const uint32_t* pixels, ptrdiff_t stride);
    Step AddScrolling(const uint32_t* pixels, ptrdiff_t stride);
    void FindCandidates(int top, int rows);
    Match EvaluateFirst(int shift);
    Match Evaluate(int shift, bool withResult);
    void Score(Match& m, int top, int begin, int end, int bodyRows) const;
    void LearnNoise(const Match& m);
    uint32_t ColumnNoise(int begin, int end, int num, int den) const;
    uint32_t Differ(int newRow, int anchorRow) const;
    uint32_t DifferFromResult(int newRow, int resultRow);
    int Apply(const Match& m, const uint32_t* pixels, ptrdiff_t stride, bool confirm);
    void KeepBase(const uint32_t* pixels, ptrdiff_t stride);
    void ShrinkGuard();
    void MarkSuspects(const Match& m, bool resumed);
    int Body() const { return height_ - header_ - footerRows_; }
    int Capacity() const { return maxRows_ - header_ - footerRows_; }

    int width_, height_, maxRows_;
    RowHasher hasher_;
    int maxUnstable_;                // segments that may change on their own
    RowPrints prints_[2];            // the anchor's and the new picture's
    // Rows a picture's move uncovered: they may show pixels not yet painted,
    // which look like the page somewhere else, so until confirmed they are
    // no evidence of a shift.
    std::vector<uint8_t> suspect_[2];
    RowTable table_;                 // the anchor's body rows by key
    int anchor_ = 0;                 // which of prints_ is the anchor
    bool tableStale_ = true;
    Placement at_;                   // where the anchor lies in the result

    // Header and body rows, reserved at construction (or the caller's) and
    // filled top-down.
    std::unique_ptr<uint32_t[]> ownRows_;
    uint32_t* result_;
    std::vector<uint32_t> footer_;
    // The last picture before the first scroll, which starts the result.
    std::unique_ptr<uint32_t[]> base_;

    int header_ = 0, footerRows_ = 0, body_ = 0;
    // Body rows just above the footer that stayed put at the first scroll
    // and fitted the page's move as well: the footer's own padding, or the
    // page. Until one of them changes in place, what a picture shows there
    // confirms nothing.
    int guard_ = 0;
    uint32_t noise_ = 0;     // segments seen changing on their own
    int lastShift_ = 0;
    int prevShift_ = 0;      // before the first scroll: where the last grab lay
    bool first_ = true, scrolled_ = false, paused_ = false, full_ = false, gathered_ = false;

    // Per-step scratch, sized once.
    std::vector<uint8_t> kind_, trust_;
    std::vector<uint32_t> mask_, fixed_, rowSegs_;
    std::vector<int> votes_, touched_, candidates_;
};
