/*
 * Finds the child windows at a point from a flat list in which each child names its parent by
 * index. ShownParts first clips every child to its ancestors' client areas, remembering each
 * result. ChildrenAt then takes the smallest seen child holding the point, walks out through its
 * parents, and decides whether that child is a surface drawn on as a whole.
 */
#include "ChildElements.h"

#include "RectMath.h"

using namespace rect_math;

namespace {
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The part of each child that its ancestors' client areas show.
std::vector<RECT> ShownParts(const RECT& topClient, const std::vector<SeenChild>& children)
{
    std::vector<RECT> shown(children.size());
    std::vector<char> done(children.size(), 0);
    // done is 0 for unvisited, 2 for in progress and 1 for finished; a parent still in progress
    // means a loop and clips to nothing. Example: a parent shown at 0..100 with client 10..90 and
    // a child bounds of 50..150 gives the child 50..90.
    const auto part = [&](size_t i, auto& self) -> RECT {
        if (done[i] == 1)
            return shown[i];
        done[i] = 2;  // a loop in the parents gives nothing
        const int p = children[i].parent;
        RECT clip = topClient;
        if (p >= 0 && static_cast<size_t>(p) < children.size())
            clip = done[p] == 2 ? RECT{} : Intersection(self(static_cast<size_t>(p), self), children[p].client);
        shown[i] = Intersection(children[i].bounds, clip);
        done[i] = 1;
        return shown[i];
    };
    for (size_t i = 0; i < children.size(); ++i)
        part(i, part);
    return shown;
}
}  // namespace

ChildrenFound ChildrenAt(POINT pt, const RECT& topClient, const std::vector<SeenChild>& children)
{
    ChildrenFound found;
    const std::vector<RECT> shown = ShownParts(topClient, children);
    const auto seen = [&](size_t i) {
        const SeenChild& c = children[i];
        return c.visible && !c.groupBox && !c.mouseThrough && !IsEmpty(shown[i]) && Contains(shown[i], pt);
    };
    // The innermost: the smallest that the point is on.
    int inner = -1;
    for (size_t i = 0; i < children.size(); ++i)
        if (seen(i) && (inner < 0 || OverlapArea(shown[i], shown[i]) < OverlapArea(shown[inner], shown[inner])))
            inner = static_cast<int>(i);
    if (inner < 0) {
        found.painted = Contains(topClient, pt) ? topClient : RECT{};
        return found;
    }
    // Out from it through its ancestors, as far as they are seen there.
    size_t steps = 0;
    // steps caps the walk at the list's length, so a loop in the parents still ends; an ancestor
    // joins only where its shown part holds the whole of the last one pushed.
    for (int i = inner; i >= 0 && static_cast<size_t>(i) < children.size() && steps++ < children.size();
         i = children[i].parent)
        if (seen(static_cast<size_t>(i)) &&
            (found.chain.empty() || OverlapArea(shown[i], found.chain.back()) ==
                                        OverlapArea(found.chain.back(), found.chain.back())))
            found.chain.push_back(shown[i]);
    const int parent = children[inner].parent;
    const RECT& parentClient =
        parent >= 0 && static_cast<size_t>(parent) < children.size() ? children[parent].client : topClient;
    const RECT& bounds = children[inner].bounds;
    // Only a child whose own bounds reach over its parent's whole client area counts as the
    // drawing surface; otherwise painted stays empty.
    if (bounds.left <= parentClient.left && bounds.top <= parentClient.top && bounds.right >= parentClient.right &&
        bounds.bottom >= parentClient.bottom)
        found.painted = shown[inner];
    return found;
}
