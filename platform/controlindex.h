#pragma once

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <unordered_map>
#include <vector>

class TGraphicControl;

// Finds the lightweight controls of a parent by place, so that painting a small area or
// hit-testing a point looks only at the controls near it, however many the parent holds.
class TControlIndex {
public:
    void Insert(TGraphicControl* control, const QRect& rect);
    void Remove(TGraphicControl* control, const QRect& rect);

    // Every control whose rectangle meets the area, in no particular order, each once.
    std::vector<TGraphicControl*> Meeting(const QRect& area) const;
    std::vector<TGraphicControl*> At(const QPoint& point) const {
        return Meeting(QRect(point, point));
    }

private:
    static constexpr int CellShift = 6; // 64-pixel cells
    static constexpr int MaxCellsPerControl = 16;

    template <typename F> static bool ForEachCell(const QRect& rect, F&& f);
    static uint64_t Key(int cx, int cy);

    std::unordered_map<uint64_t, std::vector<TGraphicControl*>> FCells;
    std::vector<TGraphicControl*> FLarge; // controls too big to file by cell
};
