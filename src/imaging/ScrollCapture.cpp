#include "ScrollCapture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

bool CScrollCapture::Start(const RECT& area)
{
    Release();
    m_area = area;
    const int w = Width(), h = Height();
    if (w <= 0 || h <= 0)
        return false;
    // As many rows as the budget holds; where the system cannot give that
    // much at once, half as many, down to a few frames' worth. The block is
    // committed but untouched: memory is used only as rows come.
    for (size_t rows = std::max<size_t>(kScrollBudgetBytes / (size_t{4} * w), size_t{4} * h); rows >= size_t{4} * h;
         rows /= 2) {
        rows = std::min<size_t>(rows, INT32_MAX / 4 / w);
        m_block = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + size_t{4} * w * rows);
        m_header = m_block ? static_cast<BITMAPINFOHEADER*>(::GlobalLock(m_block)) : nullptr;
        if (m_header) {
            try {
                m_stitcher = std::make_unique<Stitcher>(w, h, static_cast<int>(rows),
                                                        reinterpret_cast<uint32_t*>(m_header + 1));
                return true;
            } catch (const std::bad_alloc&) {
            } catch (const std::invalid_argument&) {
                Release();
                return false;
            }
        }
        Release();
    }
    return false;
}

void CScrollCapture::Release()
{
    m_stitcher.reset();
    if (m_block) {
        if (m_header)
            ::GlobalUnlock(m_block);
        ::GlobalFree(m_block);
    }
    m_block = nullptr;
    m_header = nullptr;
}

namespace {
// Still grabs in a row after which only the comb is read: long enough for a
// program to paint the rows its last scroll uncovered (a few milliseconds),
// so that they are confirmed by whole grabs.
constexpr int kStillBeforeComb = 8;
// Rows in the comb: one every 40 pixels of a 500-pixel area. A scroll
// changes what lies under any of them but where the page is blank on both
// sides of the move.
constexpr int kCombRows = 12;
}  // namespace

Stitcher::Step CScrollCapture::GrabWhole()
{
    if (!m_grab.Grab(m_area))
        return Stitcher::Step::Still;
    ++m_wholeGrabs;
    const Stitcher::Step step = m_stitcher->Add(m_grab.Pixels(), m_grab.Stride());
    m_stillSteps = step == Stitcher::Step::Still ? m_stillSteps + 1 : 0;
    return step;
}

bool CScrollCapture::CombChanged()
{
    if (m_combRows.empty()) {
        const int count = std::min(Height(), kCombRows);
        for (int i = 0; i < count; ++i)
            m_combRows.push_back(static_cast<int>((int64_t{2} * i + 1) * Height() / (2 * count)));
    }
    const int count = static_cast<int>(m_combRows.size());
    if (!m_comb.GrabRows(m_area, m_combRows.data(), count))
        return true;
    // Against the last whole grab, which the grab's bitmap still holds.
    for (int i = 0; i < count; ++i) {
        const uint32_t* comb = m_comb.Pixels() + m_comb.Stride() * i;
        const uint32_t* whole = m_grab.Pixels() + m_grab.Stride() * m_combRows[i];
        for (int x = 0; x < Width(); ++x)
            if (((comb[x] ^ whole[x]) & 0xFFFFFF) != 0)
                return true;
    }
    return false;
}

Stitcher::Step CScrollCapture::Step()
{
    if (!m_stitcher || m_stitcher->Full())
        return m_stitcher ? Stitcher::Step::Full : Stitcher::Step::Still;
    if (m_stillSteps >= kStillBeforeComb && !CombChanged())
        return Stitcher::Step::Still;
    return GrabWhole();
}

Stitcher::Step CScrollCapture::Finish()
{
    if (!m_stitcher || m_stitcher->Full())
        return m_stitcher ? Stitcher::Step::Full : Stitcher::Step::Still;
    return GrabWhole();
}

HGLOBAL CScrollCapture::TakePicture()
{
    if (!Scrolled()) {
        Release();
        return nullptr;
    }
    // The rows together, then turned bottom-up in place, under a header.
    m_stitcher->GatherRows();
    const int w = Width(), h = m_stitcher->Rows();
    m_stitcher.reset();
    auto* rows = reinterpret_cast<uint32_t*>(m_header + 1);
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rows + size_t{1} * w * top, rows + size_t{1} * w * (top + 1), rows + size_t{1} * w * bottom);
    *m_header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    ::GlobalUnlock(m_block);
    HGLOBAL picture = m_block;
    m_block = nullptr;
    m_header = nullptr;
    // What the picture does not use goes back: the block is the picture
    // alone, as a file or the clipboard takes a block whole.
    const size_t used = sizeof(BITMAPINFOHEADER) + size_t{4} * w * h;
    if (HGLOBAL smaller = ::GlobalReAlloc(picture, used, 0))
        return smaller;
    if (HGLOBAL exact = ::GlobalAlloc(GMEM_MOVEABLE, used)) {
        void* to = ::GlobalLock(exact);
        void* from = ::GlobalLock(picture);
        if (to && from)
            std::memcpy(to, from, used);
        if (to)
            ::GlobalUnlock(exact);
        if (from)
            ::GlobalUnlock(picture);
        if (to && from) {
            ::GlobalFree(picture);
            return exact;
        }
        ::GlobalFree(exact);
    }
    return picture;  // larger than the picture, which its header still tells
}
