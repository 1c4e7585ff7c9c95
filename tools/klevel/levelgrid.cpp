#include "levelgrid.h"

#include <algorithm>

namespace klevel::generator {

TLevelDescription Describe(const TGrid& grid) {
    TLevelDescription level;
    level.MaxX = grid.Width - 1;
    level.MaxY = grid.Height - 1;
    for (int y = 0; y < grid.Height; ++y)
        for (int x = 0; x < grid.Width; ++x)
            if (grid.At(x, y).Kind != ' ')
                level.Pieces.push_back({grid.At(x, y).Kind, x, y, grid.At(x, y).Color});
    return level;
}

std::string Layout(const TGrid& grid) {
    std::string text;
    for (int y = 0; y < grid.Height; ++y) {
        for (int x = 0; x < grid.Width; ++x) {
            const TCell& cell = grid.At(x, y);
            text += cell.Kind;
            text += cell.Kind == ' ' ? ' ' : static_cast<char>('0' + cell.Color);
        }
        text += '\n';
    }
    return text;
}

bool TouchesWall(const TGrid& grid, int x, int y) {
    static constexpr int stepX[] = {-1, 1, 0, 0};
    static constexpr int stepY[] = {0, 0, -1, 1};
    for (int d = 0; d < 4; ++d) {
        const int nx = x + stepX[d];
        const int ny = y + stepY[d];
        if (nx >= 0 && ny >= 0 && nx < grid.Width && ny < grid.Height &&
            grid.At(nx, ny).Kind == 'W')
            return true;
    }
    return false;
}

bool WallsFormShapes(const TGrid& grid) {
    for (int y = 1; y < grid.Height - 1; ++y)
        for (int x = 1; x < grid.Width - 1; ++x)
            if (grid.At(x, y).Kind == 'W' && !TouchesWall(grid, x, y))
                return false;
    return true;
}

int WallUp(TGrid& grid, const std::vector<std::pair<int, int>>& cells) {
    std::vector<std::pair<int, int>> walled;
    for (const auto& [x, y] : cells)
        if (grid.Interior(x, y)) {
            grid.At(x, y) = {'W', 0};
            walled.push_back({x, y});
        }
    for (bool changed = true; changed;) {
        changed = false;
        for (auto& [x, y] : walled)
            if (x >= 0 && !TouchesWall(grid, x, y)) {
                grid.At(x, y) = {};
                x = -1;
                changed = true;
            }
    }
    return static_cast<int>(std::count_if(walled.begin(), walled.end(),
                                          [](const auto& cell) { return cell.first < 0; })) +
           static_cast<int>(cells.size() - walled.size());
}

TGrid Trimmed(TGrid grid) {
    auto wallRow = [&](int y) {
        for (int x = 0; x < grid.Width; ++x)
            if (grid.At(x, y).Kind != 'W')
                return false;
        return true;
    };
    auto wallColumn = [&](int x) {
        for (int y = 0; y < grid.Height; ++y)
            if (grid.At(x, y).Kind != 'W')
                return false;
        return true;
    };
    auto keep = [&](int left, int top, int right, int bottom) {
        TGrid kept;
        kept.Width = right - left + 1;
        kept.Height = bottom - top + 1;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                kept.Cells.push_back(grid.At(x, y));
        grid = kept;
    };
    for (bool changed = true; changed;) {
        changed = false;
        if (grid.Height > 3 && wallRow(1)) {
            keep(0, 1, grid.Width - 1, grid.Height - 1);
            changed = true;
        } else if (grid.Height > 3 && wallRow(grid.Height - 2)) {
            keep(0, 0, grid.Width - 1, grid.Height - 2);
            changed = true;
        } else if (grid.Width > 3 && wallColumn(1)) {
            keep(1, 0, grid.Width - 1, grid.Height - 1);
            changed = true;
        } else if (grid.Width > 3 && wallColumn(grid.Width - 2)) {
            keep(0, 0, grid.Width - 2, grid.Height - 1);
            changed = true;
        }
    }
    return grid;
}

} // namespace klevel::generator
