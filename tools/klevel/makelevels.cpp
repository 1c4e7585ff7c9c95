// makelevels: designs K's levels by hill climbing on random walled boards, using the solver to
// keep only levels whose shortest solution lies in each level's band. Fixed seeds make the
// output the same on every run and with any number of threads. See LEVELS.md.
#include "solver.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace klevel;

constexpr int LevelCount = 99;
constexpr std::uint64_t BaseSeed = 0x4B4C4556454C5321ull;

struct TCell {
    char Kind = ' '; // ' ', 'B', 'D', 'W'
    int Color = 0;
};

struct TGrid {
    int Width = 0;
    int Height = 0;
    std::vector<TCell> Cells;

    TCell& At(int x, int y) { return Cells[y * Width + x]; }
    const TCell& At(int x, int y) const { return Cells[y * Width + x]; }
    bool Interior(int x, int y) const { return x > 0 && y > 0 && x < Width - 1 && y < Height - 1; }
};

// What one level should look like; everything grows with the level number.
struct TRecipe {
    int Width, Height;
    int Colors, Balls, ExtraDoors;
    double WallDensity;
    int MinMoves, MaxMoves;
    bool NeedsStopper;
    std::size_t MaxStates; // keeps every level quick to prove
    int Iterations;
};

class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : Engine_(seed) {}
    // Plain modulo so the levels do not depend on the standard library's distributions.
    int Below(int n) { return static_cast<int>(Engine_() % static_cast<std::uint64_t>(n)); }
    double Unit() { return static_cast<double>(Engine_() >> 11) / 9007199254740992.0; }

private:
    std::mt19937_64 Engine_;
};

TRecipe RecipeFor(int level, TRandom& random) {
    const double progress = (level - 2) / 97.0;
    TRecipe recipe{};
    recipe.Width = 7 + static_cast<int>(9 * progress + 0.5) + random.Below(4);
    recipe.Height = 6 + static_cast<int>(5 * progress + 0.5) + random.Below(3);
    recipe.Colors = level < 6 ? 1 : level < 20 ? 2 : level < 60 ? 3 : 3 + random.Below(2);
    // At most four balls: long solutions come from the maze and from balls standing in for
    // walls, while every extra ball multiplies the states to prove.
    recipe.Balls = std::min(4, recipe.Colors + (level < 10 ? 0 : random.Below(2)));
    recipe.ExtraDoors = level > 20 ? random.Below(2) : 0;
    recipe.WallDensity = 0.10 + 0.12 * random.Unit();
    if (level <= 10) {
        recipe.MinMoves = 2 + (level - 2) / 4;
        recipe.MaxMoves = recipe.MinMoves + 1;
    } else {
        recipe.MinMoves = 4 + static_cast<int>((level - 10) * 16 / 89.0 + 0.5);
        recipe.MaxMoves = recipe.MinMoves + 2 + (level - 10) / 30;
    }
    recipe.NeedsStopper = level >= 12;
    recipe.MaxStates = 100000;
    recipe.Iterations = 2000;
    return recipe;
}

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

bool RandomEmptyCell(const TGrid& grid, TRandom& random, int& x, int& y) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        x = 1 + random.Below(grid.Width - 2);
        y = 1 + random.Below(grid.Height - 2);
        if (grid.At(x, y).Kind == ' ')
            return true;
    }
    return false;
}

TGrid WallGrid(const TRecipe& recipe, TRandom& random) {
    TGrid grid;
    grid.Width = recipe.Width;
    grid.Height = recipe.Height;
    grid.Cells.resize(grid.Width * grid.Height);
    for (int y = 0; y < grid.Height; ++y)
        for (int x = 0; x < grid.Width; ++x)
            if (!grid.Interior(x, y) || random.Unit() < recipe.WallDensity)
                grid.At(x, y).Kind = 'W';
    return grid;
}

// The pieces arrive in stages, a door with its first ball, then the extras, so that every
// stage starts from a solvable board instead of searching blindly for one.
std::vector<std::vector<TCell>> Stages(const TRecipe& recipe, TRandom& random) {
    // Colours are drawn from the whole palette so levels do not all look alike.
    std::vector<int> palette{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 9; i > 0; --i)
        std::swap(palette[i], palette[random.Below(i + 1)]);
    std::vector<std::vector<TCell>> stages;
    for (int color = 0; color < recipe.Colors; ++color)
        stages.push_back({{'D', palette[color]}, {'B', palette[color]}});
    for (int i = recipe.Colors; i < recipe.Balls; ++i)
        stages.push_back({{'B', palette[random.Below(recipe.Colors)]}});
    for (int i = 0; i < recipe.ExtraDoors; ++i)
        stages.push_back({{'D', palette[random.Below(recipe.Colors)]}});
    return stages;
}

void Mutate(TGrid& grid, TRandom& random) {
    int x = 0, y = 0;
    if (!RandomEmptyCell(grid, random, x, y))
        return;
    const int choice = random.Below(10);
    if (choice < 6) {
        // Toggle a wall: pick any interior cell, not just empty ones.
        const int wx = 1 + random.Below(grid.Width - 2);
        const int wy = 1 + random.Below(grid.Height - 2);
        TCell& cell = grid.At(wx, wy);
        if (cell.Kind == 'W')
            cell.Kind = ' ';
        else if (cell.Kind == ' ')
            cell.Kind = 'W';
        return;
    }
    // Move a ball or a door to an empty cell.
    const char kind = choice < 9 ? 'B' : 'D';
    std::vector<int> cells;
    for (int i = 0; i < static_cast<int>(grid.Cells.size()); ++i)
        if (grid.Cells[i].Kind == kind)
            cells.push_back(i);
    if (cells.empty())
        return;
    TCell& from = grid.Cells[cells[random.Below(static_cast<int>(cells.size()))]];
    grid.At(x, y) = from;
    from = {};
}

// Replays a solution cell by cell, independently of the solver's precomputed rays, and
// says whether it wins and whether some ball stopped against another ball.
bool Replay(TGrid grid, const std::vector<TMove>& moves, bool& usedStopper) {
    usedStopper = false;
    static constexpr int StepX[] = {-1, 1, 0, 0};
    static constexpr int StepY[] = {0, 0, -1, 1};
    for (const TMove& move : moves) {
        int x = move.FromX;
        int y = move.FromY;
        if (grid.At(x, y).Kind != 'B')
            return false;
        const TCell ball = grid.At(x, y);
        grid.At(x, y) = {};
        const int d = static_cast<int>(move.Direction);
        bool absorbed = false;
        while (true) {
            const int nx = x + StepX[d];
            const int ny = y + StepY[d];
            if (nx < 0 || ny < 0 || nx >= grid.Width || ny >= grid.Height)
                break;
            const TCell& next = grid.At(nx, ny);
            if (next.Kind == ' ') {
                x = nx;
                y = ny;
                continue;
            }
            absorbed = next.Kind == 'D' && next.Color == ball.Color;
            usedStopper = usedStopper || next.Kind == 'B';
            break;
        }
        if (!absorbed)
            grid.At(x, y) = ball;
    }
    return std::none_of(grid.Cells.begin(), grid.Cells.end(),
                        [](const TCell& cell) { return cell.Kind == 'B'; });
}

struct TScore {
    int Moves = -1; // -1: unsolvable or beyond the state budget
    bool Interesting = false;
    std::size_t States = 0;
};

TScore Evaluate(const TGrid& grid, const TRecipe& recipe) {
    TSolveOptions options;
    options.MemoryBoundBytes = recipe.MaxStates * 64;
    const TSolveResult result = Solve(Describe(grid), options);
    TScore score;
    if (result.Status != TSolveStatus::Solved)
        return score;
    if (result.StatesVisited > recipe.MaxStates)
        return score;
    score.Moves = static_cast<int>(result.Moves.size());
    score.States = result.StatesVisited;
    bool usedStopper = false;
    if (!Replay(grid, result.Moves, usedStopper)) {
        std::cerr << "makelevels: a solution failed to replay\n";
        std::exit(1);
    }
    int balls = 0;
    for (const TCell& cell : grid.Cells)
        balls += cell.Kind == 'B';
    // A level where every ball goes straight in teaches nothing.
    score.Interesting = score.Moves > balls && (!recipe.NeedsStopper || usedStopper);
    return score;
}

struct TLevel {
    TGrid Grid;
    TScore Score;
};

TLevel FirstLevel() {
    // One push, the door in plain sight.
    TLevel level;
    level.Grid.Width = 7;
    level.Grid.Height = 3;
    level.Grid.Cells.assign(21, {'W', 0});
    for (int x = 1; x < 6; ++x)
        level.Grid.At(x, 1) = {};
    level.Grid.At(1, 1) = {'B', 1};
    level.Grid.At(5, 1) = {'D', 1};
    level.Score = {1, true, 1};
    return level;
}

TLevel Design(int number) {
    if (number == 1)
        return FirstLevel();
    TLevel best;
    for (int attempt = 0;; ++attempt) {
        TRandom random(BaseSeed + number * 1000 + attempt);
        const TRecipe recipe = RecipeFor(number, random);
        const int target = recipe.MinMoves + random.Below(recipe.MaxMoves - recipe.MinMoves + 1);
        auto evaluate = [&](const TGrid& grid) {
            TScore score = Evaluate(grid, recipe);
            if (score.Moves > recipe.MaxMoves)
                score.Moves = -1;
            return score;
        };
        const std::vector<std::vector<TCell>> stages = Stages(recipe, random);
        TGrid grid = WallGrid(recipe, random);
        TScore score;
        for (std::size_t stage = 0; stage < stages.size(); ++stage) {
            const TGrid base = grid;
            score = {};
            for (int placing = 0; placing < 60 && score.Moves < 0; ++placing) {
                grid = base;
                for (const TCell& piece : stages[stage]) {
                    int x = 0, y = 0;
                    if (RandomEmptyCell(grid, random, x, y))
                        grid.At(x, y) = piece;
                }
                score = evaluate(grid);
            }
            if (score.Moves < 0)
                break;
            const bool last = stage + 1 == stages.size();
            // Earlier stages climb only part of the way, leaving room for the pieces to come.
            const int stageTarget =
                target * static_cast<int>(stage + 1) / static_cast<int>(stages.size());
            const int iterations = recipe.Iterations / static_cast<int>(stages.size());
            for (int i = 0; i < iterations || (last && i < 3 * iterations); ++i) {
                if (last && score.Interesting && score.Moves >= recipe.MinMoves &&
                    score.Moves > best.Score.Moves)
                    best = {grid, score};
                if (last && score.Interesting && score.Moves >= target)
                    return best;
                if (!last && (i >= iterations || score.Moves >= stageTarget))
                    break;
                TGrid candidate = grid;
                Mutate(candidate, random);
                if (random.Below(3) == 0)
                    Mutate(candidate, random);
                const TScore next = evaluate(candidate);
                if (!last && next.Moves > stageTarget)
                    continue;
                // Climb on the solution length, taking sideways steps so the search drifts
                // over plateaus instead of sticking; among equals prefer interesting ones.
                if (next.Moves > score.Moves ||
                    (next.Moves == score.Moves && next.Interesting >= score.Interesting)) {
                    grid = candidate;
                    score = next;
                }
            }
        }
        // The band's lower half is still a fine level once a few climbs fall short of target.
        if (attempt >= 4 && best.Score.Moves >= recipe.MinMoves)
            return best;
    }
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

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::cerr << "usage: makelevels DATA_DIR MINMOVES_FILE [FIRST LAST]\n";
        return 2;
    }
    // A range designs only those levels, for trying out recipes; the table then lists just them.
    const int first = argc == 5 ? std::atoi(argv[3]) : 1;
    const int last = argc == 5 ? std::atoi(argv[4]) : LevelCount;
    const std::string dataDir = argv[1];
    std::vector<TLevel> levels(LevelCount);
    std::atomic<int> nextLevel{first - 1};
    // Each level depends only on its own seed, so the thread count does not change the output.
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int i; (i = nextLevel++) < last;) {
                levels[i] = Design(i + 1);
                std::fprintf(stderr, "Fase%d: %d moves, %zu states\n", i + 1, levels[i].Score.Moves,
                             levels[i].Score.States);
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();

    std::set<std::string> layouts;
    std::ofstream table(argv[2], std::ios::binary);
    for (int i = first - 1; i < last; ++i) {
        const std::string layout = Layout(levels[i].Grid);
        if (!layouts.insert(layout).second) {
            std::cerr << "makelevels: Fase" << i + 1 << " repeats an earlier level\n";
            return 1;
        }
        const std::string name = "Fase" + std::to_string(i + 1) + ".gme";
        std::ofstream(dataDir + "/" + name, std::ios::binary) << layout;
        table << name << ' ' << levels[i].Score.Moves << '\n';
    }
    return 0;
}
