/*
 * Files controls in a hash map of square cells, by the rectangle each one covers, and keeps those
 * covering too many cells in one plain list. A lookup gathers that list and the cells the area
 * touches. Removal recomputes the cells, so it needs the very rectangle used for insertion.
 */
#include "controlindex.h"

#include <algorithm>

// The cast of cy keeps a negative row from spilling into the column's half: Key(1, -1) is
// 0x00000001FFFFFFFF.
uint64_t TControlIndex::Key(int cx, int cy) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
}

// Calls f for every index cell the rectangle touches; says false when there are too many.
template <typename F> bool TControlIndex::ForEachCell(const QRect& rect, F&& f) {
    const int x0 = rect.left() >> CellShift, x1 = rect.right() >> CellShift;
    const int y0 = rect.top() >> CellShift, y1 = rect.bottom() >> CellShift;
    // A 256 by 256 control at (0, 0) covers 4 by 4 cells and is filed; at (1, 0) it covers 5 by 4
    // and goes to FLarge.
    if (int64_t(x1 - int64_t(x0) + 1) * (y1 - int64_t(y0) + 1) > MaxCellsPerControl)
        return false;
    for (int cy = y0; cy <= y1; ++cy)
        for (int cx = x0; cx <= x1; ++cx)
            f(Key(cx, cy));
    return true;
}

void TControlIndex::Insert(TGraphicControl* control, const QRect& rect) {
    if (rect.isEmpty())
        return;
    if (!ForEachCell(rect, [&](uint64_t key) { FCells[key].push_back(control); }))
        FLarge.push_back(control);
}

void TControlIndex::Remove(TGraphicControl* control, const QRect& rect) {
    if (rect.isEmpty())
        return;
    const bool filed = ForEachCell(rect, [&](uint64_t key) {
        auto cell = FCells.find(key);
        if (cell == FCells.end())
            return;
        std::erase(cell->second, control);
        if (cell->second.empty())
            FCells.erase(cell);
    });
    if (!filed)
        std::erase(FLarge, control);
}

std::vector<TGraphicControl*> TControlIndex::Meeting(const QRect& area) const {
    std::vector<TGraphicControl*> found = FLarge;
    const int x0 = area.left() >> CellShift, x1 = area.right() >> CellShift;
    const int y0 = area.top() >> CellShift, y1 = area.bottom() >> CellShift;
    for (int cy = y0; cy <= y1; ++cy)
        for (int cx = x0; cx <= x1; ++cx) {
            auto cell = FCells.find(Key(cx, cy));
            if (cell != FCells.end())
                found.insert(found.end(), cell->second.begin(), cell->second.end());
        }
    // A control filed in several cells was gathered several times; sorting brings its copies
    // together for unique to drop.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}
