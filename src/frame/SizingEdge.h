// The edge or corner of the frame that a border drag moves.
#pragma once

// Numbered as Windows numbers them (WMSZ_LEFT to WMSZ_BOTTOMRIGHT); None
// while no border is dragged.
enum class SizingEdge { None = 0, Left, Right, Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight };

// Which sides of the frame it moves.
struct Sides {
    bool left, right, top, bottom;
};

constexpr Sides SidesOf(SizingEdge edge)
{
    switch (edge) {
    case SizingEdge::Left: return {true, false, false, false};
    case SizingEdge::Right: return {false, true, false, false};
    case SizingEdge::Top: return {false, false, true, false};
    case SizingEdge::TopLeft: return {true, false, true, false};
    case SizingEdge::TopRight: return {false, true, true, false};
    case SizingEdge::Bottom: return {false, false, false, true};
    case SizingEdge::BottomLeft: return {true, false, false, true};
    case SizingEdge::BottomRight: return {false, true, false, true};
    default: return {false, false, false, false};
    }
}
