// A scrolling capture in progress: grabs of an area of the screen as the
// user scrolls the window beneath it, stitched into one tall picture.
#pragma once

#include <memory>
#include <vector>

#include "PixelGrab.h"
#include "Stitcher.h"

// The most memory the stitched picture may take; the capture stops growing
// there and keeps what it has. 256 MiB: 52,000 rows of a 1280-pixel-wide
// frame, 34,000 of a 1920-pixel one.
constexpr size_t kScrollBudgetBytes = size_t{256} << 20;

class CScrollCapture {
public:
    CScrollCapture() = default;
    ~CScrollCapture() { Release(); }
    CScrollCapture(const CScrollCapture&) = delete;
    CScrollCapture& operator=(const CScrollCapture&) = delete;

    // Starts over the area (screen coordinates). False where the memory for
    // the picture cannot be had at all; where it cannot be had in full, the
    // limit is lower.
    bool Start(const RECT& area);
    // One step: a grab of the area, stitched. Once the screen has been
    // still for a while, only a comb of its rows is read, and the whole
    // area again when one of them changed.
    Stitcher::Step Step();
    // A grab of the whole area, stitched, however still it was: the last,
    // which confirms the rows last scrolled into view.
    Stitcher::Step Finish();
    // Grabs of the whole area so far.
    int WholeGrabs() const { return m_wholeGrabs; }

    int Width() const { return m_area.right - m_area.left; }
    int Height() const { return m_area.bottom - m_area.top; }
    // The stitched picture's height now.
    int Rows() const { return m_stitcher ? m_stitcher->Rows() : 0; }
    bool Scrolled() const { return m_stitcher && m_stitcher->Scrolled(); }
    bool Paused() const { return m_stitcher && m_stitcher->Paused(); }
    bool Full() const { return m_stitcher && m_stitcher->Full(); }

    // The stitched picture as a packed DIB of 32 bits, bottom-up, in the
    // movable block that held it as it grew (no copy), which the caller
    // owns (GlobalFree) and may give to the clipboard as it is; null where
    // nothing scrolled. The capture is over.
    HGLOBAL TakePicture();

private:
    Stitcher::Step GrabWhole();
    bool CombChanged();
    void Release();

    RECT m_area{};
    CPixelGrab m_grab;
    CPixelGrab m_comb;     // the rows read while the screen is still
    std::vector<int> m_combRows;
    // The picture's block, locked while the stitcher fills it: a DIB's
    // header, then the rows top-down until the picture is taken.
    HGLOBAL m_block = nullptr;
    BITMAPINFOHEADER* m_header = nullptr;
    std::unique_ptr<Stitcher> m_stitcher;
    int m_stillSteps = 0;  // whole grabs in a row that found nothing moved
    int m_wholeGrabs = 0;
};
