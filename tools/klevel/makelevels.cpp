// makelevels: designs K's levels by hill climbing on walled boards, using the solver to keep
// only levels whose shortest solution lies in each level's band, then the level figures to
// push the random pusher's wins under the level's cap. Fixed seeds and a work budget counted in
// solver states, not seconds, make the output the same on every run and with any number of
// threads. See LEVELS.md.
#include "figures.h"
#include "levelpolicy.h"
#include "pushrules.h"
#include "recolour.h"
#include "solver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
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
constexpr std::uint64_t BaseSeed = 0x4B4C4556454C5332ull;
// The climb measures the random pusher by these walks of a fixed seed, as the shipped levels
// were made; figures.txt has the exact chance.
constexpr int SampledWalks = 1000;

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
    int RandomWinCap; // walks of the random pusher, out of 1000, that may win
    bool NeedsStopper;
    std::size_t MaxStates;    // keeps every level quick to prove and to measure
    std::size_t SearchStates; // where a search for a candidate gives up, past MaxStates
    int Iterations;
};

class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : FEngine(seed) {}
    // Plain modulo so the levels do not depend on the standard library's distributions.
    int Below(int n) { return static_cast<int>(FEngine() % static_cast<std::uint64_t>(n)); }
    double Unit() { return static_cast<double>(FEngine() >> 11) / 9007199254740992.0; }

private:
    std::mt19937_64 FEngine;
};

// The band's cap on the random pusher, in walks of the sample that may win.
int RandomWinCapFor(int level) {
    return static_cast<int>(BandOf(level)->RandomWinCapPercent * SampledWalks / 100 + 0.5);
}

// The shipped levels were made with searches bounded by memory, 64 bytes a state of the
// recipe's cap, for up to five balls. This replays that search's growth steps to tell how
// many states the bound let it hold, so that a candidate too large for its recipe costs the
// budget what it did then, and the levels come out as they were.
std::size_t StatesWithinTheOldBound(std::size_t bound) {
    constexpr std::size_t PerState = 13; // the packed state, its back link and its push
    constexpr std::size_t SlotBytes = 8; // the hash set held the packed states alone
    std::size_t capacity = 0;
    std::size_t slots = 0;
    for (std::size_t held = 0;; ++held) {
        if (held == capacity) {
            const std::size_t others = slots * SlotBytes;
            if (others + 2 * capacity * PerState + PerState > bound)
                return held;
            const std::size_t grown =
                std::min({std::max<std::size_t>(1024, 2 * capacity),
                          (bound - others) / PerState - capacity, std::size_t{0xFFFFFFFFu}});
            if (grown <= capacity)
                return held;
            capacity = grown;
        }
        if ((held + 1) * 2 > slots) {
            const std::size_t size = std::max<std::size_t>(1024, slots * 2);
            if (capacity * PerState + (slots + size) * SlotBytes <= bound)
                slots = size;
            else if ((held + 1) * 8 > slots * 7)
                return held;
        }
    }
}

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
    recipe.WallDensity = 0.14 + 0.10 * random.Unit();
    if (level <= 10) {
        // Bands that overlap by at most a move, so the first levels never get shorter.
        recipe.MinMoves = 2 + (level - 2) / 2;
        recipe.MaxMoves = 2 + (level - 1) / 2;
    } else {
        // From 6 moves at level 11 to 30 at level 90 and beyond.
        recipe.MinMoves = 6 + static_cast<int>((level - 11) * 24 / 79.0 + 0.5);
        recipe.MaxMoves = recipe.MinMoves + 2 + (level - 10) / 30;
    }
    recipe.RandomWinCap = RandomWinCapFor(level);
    recipe.NeedsStopper = level >= FirstLevelNeedingStopper;
    recipe.MaxStates = level <= 30 ? 200'000 : level <= 60 ? 400'000 : 1'000'000;
    recipe.SearchStates = StatesWithinTheOldBound(recipe.MaxStates * 64);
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

bool TouchesWall(const TGrid& grid, int x, int y) {
    static constexpr int StepX[] = {-1, 1, 0, 0};
    static constexpr int StepY[] = {0, 0, -1, 1};
    for (int d = 0; d < 4; ++d) {
        const int nx = x + StepX[d];
        const int ny = y + StepY[d];
        if (nx >= 0 && ny >= 0 && nx < grid.Width && ny < grid.Height &&
            grid.At(nx, ny).Kind == 'W')
            return true;
    }
    return false;
}

// The wall rule of LEVELS.md: every inner wall touches another wall (the frame counts), so
// walls read as bars, corners and rooms rather than as scattered noise.
bool WallsFormShapes(const TGrid& grid) {
    for (int y = 1; y < grid.Height - 1; ++y)
        for (int x = 1; x < grid.Width - 1; ++x)
            if (grid.At(x, y).Kind == 'W' && !TouchesWall(grid, x, y))
                return false;
    return true;
}

// A frame, then bars of two to four cells and corners until the density is reached.
TGrid WallGrid(const TRecipe& recipe, TRandom& random) {
    TGrid grid;
    grid.Width = recipe.Width;
    grid.Height = recipe.Height;
    grid.Cells.resize(grid.Width * grid.Height);
    for (int y = 0; y < grid.Height; ++y)
        for (int x = 0; x < grid.Width; ++x)
            if (!grid.Interior(x, y))
                grid.At(x, y).Kind = 'W';
    const int inner = (grid.Width - 2) * (grid.Height - 2);
    int walls = 0;
    for (int shape = 0; walls < recipe.WallDensity * inner && shape < 10 * inner; ++shape) {
        int x = 1 + random.Below(grid.Width - 2);
        int y = 1 + random.Below(grid.Height - 2);
        const bool across = random.Below(2) == 0;
        const int length = 2 + random.Below(3);
        const bool corner = random.Below(4) == 0;
        for (int i = 0; i < length && grid.Interior(x, y); ++i) {
            walls += grid.At(x, y).Kind != 'W';
            grid.At(x, y).Kind = 'W';
            (across ? x : y) += 1;
        }
        if (corner) {
            (across ? x : y) -= 1;
            (across ? y : x) += 1;
            if (grid.Interior(x, y)) {
                walls += grid.At(x, y).Kind != 'W';
                grid.At(x, y).Kind = 'W';
            }
        }
    }
    for (int y = 1; y < grid.Height - 1; ++y)
        for (int x = 1; x < grid.Width - 1; ++x)
            if (grid.At(x, y).Kind == 'W' && !TouchesWall(grid, x, y))
                grid.At(x, y).Kind = ' ';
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

void MutateOnce(TGrid& grid, TRandom& random) {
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

// One or two changes that keep the wall rule.
TGrid Mutated(const TGrid& grid, TRandom& random) {
    for (;;) {
        TGrid candidate = grid;
        MutateOnce(candidate, random);
        if (random.Below(3) == 0)
            MutateOnce(candidate, random);
        if (WallsFormShapes(candidate))
            return candidate;
    }
}

// Work done, counted in solver states so that the budget is the same on every machine.
struct TBudget {
    std::size_t Limit;
    std::size_t Spent = 0;
    bool Left() const { return Spent < Limit; }
};

// Past the budget the band's lower end gives way, a move per eighth of the budget, down to
// `floor`, so that every level ends.
void GiveWay(TRecipe& recipe, int floor, const TBudget& budget) {
    if (budget.Left())
        return;
    const int give = static_cast<int>((budget.Spent - budget.Limit) / (budget.Limit / 8));
    recipe.MinMoves = std::max(std::min(floor, recipe.MinMoves), recipe.MinMoves - give);
}

struct TScore {
    int Moves = -1; // -1: unsolvable, outside the band or beyond the state budget
    bool Interesting = false;
    std::size_t States = 0;
    int RandomWins = -1; // -1: not measured
    TLevelFigures Figures;
};

// Replays a solution push by push by the solver's rules, which must absorb every ball, and
// counts its pushes that end against another ball; a solution that fails to replay stops the
// generator.
int ReplayedStoppers(const TGrid& grid, const std::vector<TMove>& moves) {
    const TLevelDescription level = Describe(grid);
    const TPushRules rules(level);
    std::vector<TBallAt> balls;
    for (const TLevelPiece& piece : level.Pieces)
        if (piece.Kind == 'B')
            balls.push_back({piece.X, piece.Y, piece.ColorIndex});
    int stoppers = 0;
    bool replayed = true;
    for (const TMove& move : moves) {
        const auto ball = std::find_if(balls.begin(), balls.end(), [&](const TBallAt& at) {
            return at.X == move.FromX && at.Y == move.FromY;
        });
        bool stoppedByBall = false;
        replayed = ball != balls.end() && rules.Push(balls, std::size_t(ball - balls.begin()),
                                                     move.Direction, &stoppedByBall);
        if (!replayed)
            break;
        stoppers += stoppedByBall;
    }
    if (!replayed || !balls.empty()) {
        std::cerr << "makelevels: a solution failed to replay\n";
        std::exit(1);
    }
    return stoppers;
}

int BallsOn(const TGrid& grid) {
    int balls = 0;
    for (const TCell& cell : grid.Cells)
        balls += cell.Kind == 'B';
    return balls;
}

// `measure` asks for the figures too, for a level that is interesting and in its band.
TScore Evaluate(const TGrid& grid, const TRecipe& recipe, bool measure, TBudget& budget) {
    TSolveOptions options;
    options.MaxStates = recipe.SearchStates;
    const TLevelDescription level = Describe(grid);
    const TSolveResult result = Solve(level, options);
    budget.Spent += result.StatesVisited;
    TScore score;
    if (result.Status != TSolveStatus::Solved || result.StatesVisited > recipe.MaxStates ||
        static_cast<int>(result.Moves.size()) > recipe.MaxMoves)
        return score;
    score.Moves = static_cast<int>(result.Moves.size());
    score.States = result.StatesVisited;
    const int stoppers = ReplayedStoppers(grid, result.Moves);
    const int balls = BallsOn(grid);
    // A level where every ball goes straight in teaches nothing.
    score.Interesting = score.Moves > balls && (!recipe.NeedsStopper || stoppers > 0);
    if (!measure || !score.Interesting || score.Moves < recipe.MinMoves)
        return score;
    TFigureOptions figureOptions;
    figureOptions.MaxPositions = recipe.MaxStates;
    figureOptions.SampledWalks = SampledWalks;
    figureOptions.CountsOnly = true;
    score.Figures = Measure(level, figureOptions);
    // Exploring everything and keeping the edges costs about three searches' worth.
    budget.Spent += 3 * score.Figures.Positions;
    if (score.Figures.Status != TSolveStatus::Solved)
        score.Moves = -1;
    else
        score.RandomWins = score.Figures.SampledWins;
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
    level.Score.Moves = 1;
    level.Score.Interesting = true;
    TFigureOptions options;
    options.SampledWalks = SampledWalks;
    level.Score.Figures = Measure(Describe(level.Grid), options);
    level.Score.RandomWins = level.Score.Figures.SampledWins;
    return level;
}

std::size_t BudgetFor(int level) {
    return level <= 10   ? 5'000'000
           : level <= 30 ? 40'000'000
           : level <= 60 ? 100'000'000
                         : 250'000'000;
}

// The final test of a finished level: the shortest solution stopping a ball against another
// is not enough when a longer one wins without any such stop.
bool NeedsAStopper(const TLevel& level, const TRecipe& recipe, TBudget& budget) {
    if (!recipe.NeedsStopper)
        return true;
    TSolveOptions options;
    options.MaxStates = recipe.SearchStates;
    const TSolveResult result = SolveWithoutStoppers(Describe(level.Grid), options);
    budget.Spent += result.StatesVisited;
    return result.Status == TSolveStatus::NoSolution;
}

bool Better(const TScore& a, const TScore& b) {
    return b.RandomWins < 0 || a.RandomWins < b.RandomWins ||
           (a.RandomWins == b.RandomWins && a.Moves > b.Moves);
}

// The pieces come in stages: each stage is placed at random until the board can be won, then
// climbs on the length of the shortest solution. Earlier stages climb only part of the way,
// leaving room for the pieces to come. True when the last stage came out interesting and at
// least as long as the band's least; `grid` and `score` are where the climb ended.
bool ClimbStages(TGrid& grid, TScore& score, const std::vector<std::vector<TCell>>& stages,
                 const TRecipe& recipe, int target, TRandom& random, TBudget& budget) {
    bool climbed = false;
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
            score = Evaluate(grid, recipe, false, budget);
        }
        if (score.Moves < 0)
            break;
        const bool last = stage + 1 == stages.size();
        const int stageTarget =
            target * static_cast<int>(stage + 1) / static_cast<int>(stages.size());
        const int iterations = recipe.Iterations / static_cast<int>(stages.size());
        for (int i = 0; i < iterations || (last && i < 3 * iterations); ++i) {
            if (last && score.Interesting && score.Moves >= target)
                break;
            if (!last && (i >= iterations || score.Moves >= stageTarget))
                break;
            const TGrid candidate = Mutated(grid, random);
            const TScore next = Evaluate(candidate, recipe, false, budget);
            if (!last && next.Moves > stageTarget)
                continue;
            // Climb on the solution length, taking sideways steps so the search drifts over
            // plateaus instead of sticking; among equals prefer interesting ones.
            if (next.Moves > score.Moves ||
                (next.Moves == score.Moves && next.Interesting >= score.Interesting)) {
                grid = candidate;
                score = next;
            }
        }
        // Short of the target but inside the band is still a fine level.
        climbed = last && score.Interesting && score.Moves >= recipe.MinMoves;
    }
    return climbed;
}

TLevel Design(int number) {
    if (number == 1)
        return FirstLevel();
    TLevel best;
    TBudget budget{BudgetFor(number)};
    for (int attempt = 0;; ++attempt) {
        TRandom random(BaseSeed + number * 1000 + attempt);
        TRecipe recipe = RecipeFor(number, random);
        GiveWay(recipe, std::max(2, recipe.MinMoves - 4), budget);
        const int target = recipe.MinMoves + random.Below(recipe.MaxMoves - recipe.MinMoves + 1);
        auto evaluate = [&](const TGrid& grid, bool measure) {
            return Evaluate(grid, recipe, measure, budget);
        };
        const std::vector<std::vector<TCell>> stages = Stages(recipe, random);
        TGrid grid = WallGrid(recipe, random);
        TScore score;
        bool climbed = ClimbStages(grid, score, stages, recipe, target, random, budget);
        if (climbed) {
            // Then keep the length in the band and climb down on the random pusher's wins:
            // balls that must wait their turn, stoppers that can be lost, dead ends.
            score = evaluate(grid, true);
            for (int i = 0; score.RandomWins >= 0; ++i) {
                if (best.Score.Moves < 0 || Better(score, best.Score))
                    best = {grid, score};
                if (score.RandomWins <= recipe.RandomWinCap) {
                    if (NeedsAStopper(best, recipe, budget))
                        return best;
                    best = {};
                    break;
                }
                if (i >= recipe.Iterations || !budget.Left())
                    break;
                const TGrid candidate = Mutated(grid, random);
                const TScore next = evaluate(candidate, true);
                if (next.RandomWins >= 0 && next.RandomWins <= score.RandomWins) {
                    grid = candidate;
                    score = next;
                }
            }
        }
        // Three budgets spent: the best level found so far, even over its cap.
        if (budget.Spent >= 3 * budget.Limit && best.Score.Moves >= 0) {
            if (NeedsAStopper(best, recipe, budget))
                return best;
            best = {};
        }
    }
}

// From level 11 on the levels are made to the figures a player feels (levelpolicy.h): enough
// decisions on every shortest solution but no cliff, balls as stoppers, pushes that depend on
// each other rather than travel, dead ends that show, one puzzle per board, no dead space.

struct TFeltRecipe {
    TRecipe Base;
    std::size_t FigureStates; // the whole state space, kept small enough to measure in seconds
};

TFeltRecipe FeltRecipeFor(int level, int ballsGivenUp, TRandom& random) {
    TFeltRecipe felt{RecipeFor(level, random), 0};
    TRecipe& recipe = felt.Base;
    const double progress = (level - 11) / 88.0;
    // Smaller boards than the first levels' recipe would grow to: the cast grows instead, and a
    // large board with five balls is travel and states, not ideas.
    recipe.Width = 8 + static_cast<int>(5 * progress + 0.5) + random.Below(3);
    recipe.Height = 7 + static_cast<int>(3 * progress + 0.5) + random.Below(2);
    // Three balls, four from 31, five from 76; a breather has one fewer. Where that many make
    // too many states, a ball is given up with each budget spent, from 61 with every fourth.
    int balls = level <= 30 ? 3 : level <= 75 ? 4 : 5;
    balls -= Breather(level);
    balls = std::max(3, balls - (level <= 60 ? ballsGivenUp : ballsGivenUp / 4));
    if (level > 60) {
        // From 61 the board stops growing, one size smaller for five balls: more balls
        // give more to think about per push, where a larger board gives longer slides between
        // the same ideas (and more states than the figures can measure quickly).
        const int smaller = balls >= 5;
        recipe.Width = 9 - smaller + (recipe.Width - 8 - static_cast<int>(5 * progress + 0.5));
        recipe.Height = 8 - smaller + (recipe.Height - 7 - static_cast<int>(3 * progress + 0.5));
    }
    recipe.Colors = std::min(recipe.Colors, balls - 1 + (level < 20 ? 0 : 1));
    recipe.Colors = std::max(2, std::min(recipe.Colors, balls));
    // From 61 at most one colour has two balls: three balls of a colour make the player do
    // one routine three times, which is length, not another idea.
    if (level > 60)
        recipe.Colors = std::max(recipe.Colors, balls - 1);
    recipe.Balls = balls;
    recipe.ExtraDoors = level > 20 ? random.Below(2) : 0;
    if (level > 60) {
        // Length rises gently to the end, 22 pushes at 61 to 29 at 99: the hard end is
        // more ideas, not more travel.
        const int least = 22 + (level - 61) * 7 / 38;
        // A breather a little further below, so that it stays below its neighbours, which
        // often end at the low end of their band.
        recipe.MinMoves = Breather(level) ? std::max(BandOf(level)->LeastMoves, least - 4) : least;
        recipe.MaxMoves = Breather(level) ? least - 2 : least + 3;
    } else if (Breather(level)) {
        recipe.MinMoves = std::max(BandOf(level)->LeastMoves, recipe.MinMoves - 3);
        recipe.MaxMoves = std::max(recipe.MinMoves, recipe.MaxMoves - 3);
    }
    felt.FigureStates = level <= 30 ? 100'000 : level <= 60 ? 250'000 : 1'000'000;
    // These levels were made with searches that give up one state past the cap, which the
    // budget counts; the old memory bound is for the first levels only.
    recipe.SearchStates = recipe.MaxStates + 1;
    return felt;
}

// The decision points a level aims at: rising gently band by band, never far from the band's
// middle, and at least the band's density.
struct TAim {
    int Least, Most;
};

TAim AimFor(int level, int moves) {
    const TFeltTargets& targets = *FeltTargetsOf(level);
    int middle = 0, most = 0;
    if (level <= 30) {
        middle = 3 + (level - 11) * 2 / 19;
        most = 5;
    } else if (level <= 60) {
        middle = 8 + (level - 31) * 3 / 29;
        most = 12;
    } else if (level <= 89) {
        middle = 13 + (level - 61) * 3 / 28;
        most = 16;
    } else {
        middle = 16 + (level - 90) / 5;
        most = MostDecisionPoints;
    }
    if (Breather(level))
        middle -= level <= 30 ? 1 : level <= 60 ? 2 : 3;
    // From 61 on, six decisions in ten pushes, as in the levels players liked best: fewer
    // pushes between ideas, where the first felt levels came out longer rather than harder.
    const double density = level > 60 ? 0.6 : targets.LeastDecisionDensity;
    const int dense = static_cast<int>(std::ceil(density * moves - 1e-9));
    const int least = std::max({LeastDecisionPoints, dense, middle - 1});
    return {least, std::max(least, std::min(most, middle + 1))};
}

// Walls up the cells no ball can reach (floor and doors), which changes no push: a ball never
// enters them. A cell stays open when walling it would leave a lone wall. Returns how many
// stay open.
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

struct TFeltScore {
    int Moves = -1;       // -1: unsolvable, outside the band, too many states or not interesting
    double Shortfall = 0; // how far the figures are from the aim; 0 when they meet it
    double TargetShortfall = 0; // the same from the targets alone
    TLevelFigures Figures;
};

// How far a measured level is from its targets, summed over the targets it misses, each in
// its own unit (a decision point, a stopper, a ball, a group, a cell). `aimed` holds the
// decision points to the level's aim, otherwise only to the targets every level must meet.
double Shortfall(const TLevelFigures& f, int level, int openCells, bool aimed) {
    const TFeltTargets& targets = *FeltTargetsOf(level);
    const int moves = f.MinMoves;
    TAim aim = AimFor(level, moves);
    if (!aimed)
        aim = {std::max(LeastDecisionPoints,
                        static_cast<int>(std::ceil(targets.LeastDecisionDensity * moves - 1e-9))),
               MostDecisionPoints};
    double shortfall =
        std::max(0, aim.Least - f.DecisionPoints) + std::max(0, f.DecisionPoints - aim.Most);
    const int stoppers =
        std::max(targets.LeastStopperEvents,
                 static_cast<int>(std::ceil(targets.LeastStopperShare * moves - 1e-9)));
    shortfall += std::max(0, stoppers - f.StopperEvents);
    const int depth =
        static_cast<int>(std::ceil((1 - targets.MostBookkeepingShare) * moves - 1e-9));
    shortfall += std::max(0, depth - f.CausalDepth);
    shortfall += std::max(0, f.HiddenDeadEnd - targets.MostHiddenDeadEnd);
    // Levels up to 60 were made before walks were measured, and meet their bound as they are.
    if (level > 60)
        shortfall += std::max(0, f.LongestWalk - targets.MostLongestWalk);
    shortfall += std::max(0, f.IndependentGroups - 1);
    shortfall += openCells;
    const double cap = BandOf(level)->RandomWinCapPercent / 100;
    if (f.RandomWinChance > cap)
        shortfall += 1 + std::min(4.0, f.RandomWinChance / cap - 1);
    if (level >= FirstLevelNeedingStopper && !f.NeedsStopper)
        shortfall += 1;
    return shortfall;
}

// Cheap tests first (the shortest solution's length, its stoppers, the states it took), the
// whole state space only for a level that passes them. Walls up what no ball reaches.
TFeltScore EvaluateFelt(TGrid& grid, int level, const TFeltRecipe& felt, TBudget& budget) {
    const TRecipe& recipe = felt.Base;
    TSolveOptions options;
    options.MaxStates = recipe.MaxStates + 1;
    const TSolveResult result = Solve(Describe(grid), options);
    budget.Spent += result.StatesVisited;
    TFeltScore score;
    const int moves = static_cast<int>(result.Moves.size());
    if (result.Status != TSolveStatus::Solved || result.StatesVisited > recipe.MaxStates ||
        result.StatesVisited > felt.FigureStates || moves > recipe.MaxMoves ||
        moves < recipe.MinMoves)
        return score;
    const int stoppers = ReplayedStoppers(grid, result.Moves);
    const int balls = BallsOn(grid);
    // The fewest stoppers on a shortest solution are at most this one's.
    if (moves <= balls || stoppers < FeltTargetsOf(level)->LeastStopperEvents)
        return score;
    TFigureOptions figureOptions;
    figureOptions.MaxPositions = felt.FigureStates;
    score.Figures = Measure(Describe(grid), figureOptions);
    // The whole graph, its distances and the figures over it cost about four searches.
    budget.Spent += 4 * score.Figures.Positions;
    if (score.Figures.Status != TSolveStatus::Solved)
        return score;
    score.Moves = moves;
    const int open = WallUp(grid, score.Figures.UnreachableCells);
    score.Shortfall = Shortfall(score.Figures, level, open, true);
    score.TargetShortfall = Shortfall(score.Figures, level, open, false);
    return score;
}

TLevel DesignFelt(int number) {
    TLevel best;
    double bestShortfall = 0, bestTargetShortfall = 0;
    TBudget budget{BudgetFor(number)};
    for (int attempt = 0;; ++attempt) {
        TRandom random(BaseSeed + number * 1000 + attempt);
        TFeltRecipe felt =
            FeltRecipeFor(number, static_cast<int>(budget.Spent / budget.Limit), random);
        TRecipe& recipe = felt.Base;
        GiveWay(recipe, std::max(BandOf(number)->LeastMoves, recipe.MinMoves - 4), budget);
        const int target = recipe.MinMoves + random.Below(recipe.MaxMoves - recipe.MinMoves + 1);
        const std::vector<std::vector<TCell>> stages = Stages(recipe, random);
        TGrid grid = WallGrid(recipe, random);
        // The length first, stage by stage, on the solver alone, as for the first levels.
        TScore score;
        bool climbed = ClimbStages(grid, score, stages, recipe, target, random, budget);
        if (climbed) {
            // Then the figures: keep the length in its band and take every change that brings
            // the level no further from its targets, until it meets them all.
            TFeltScore felt0 = EvaluateFelt(grid, number, felt, budget);
            for (int i = 0; felt0.Moves >= 0; ++i) {
                if (best.Score.Moves < 0 || felt0.TargetShortfall < bestTargetShortfall ||
                    (felt0.TargetShortfall == bestTargetShortfall &&
                     felt0.Shortfall < bestShortfall)) {
                    best = {grid, {}};
                    best.Score.Moves = felt0.Moves;
                    best.Score.Figures = felt0.Figures;
                    bestShortfall = felt0.Shortfall;
                    bestTargetShortfall = felt0.TargetShortfall;
                }
                if (felt0.Shortfall == 0)
                    return best;
                if (i >= recipe.Iterations || !budget.Left())
                    break;
                TGrid candidate = Mutated(grid, random);
                const TFeltScore next = EvaluateFelt(candidate, number, felt, budget);
                if (next.Moves >= 0 && next.Shortfall <= felt0.Shortfall) {
                    grid = candidate;
                    felt0 = next;
                }
            }
        }
        // Three budgets spent: the level nearest its aim if it meets the targets, otherwise up
        // to six budgets for one that does, and then the nearest.
        if (budget.Spent >= 3 * budget.Limit && best.Score.Moves >= 0 &&
            (bestTargetShortfall == 0 || budget.Spent >= 6 * budget.Limit)) {
            std::fprintf(stderr, "Fase%d: %.2f short of its aim, %.2f of its targets\n", number,
                         bestShortfall, bestTargetShortfall);
            return best;
        }
    }
}

// Drops frame rows and columns behind a row or column that is all wall (what walling up left),
// which changes no push: the all-wall line becomes the frame.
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
    // The last step alone, on the levels already written: see recolour.h.
    if ((argc == 3 || argc == 5) && std::string(argv[1]) == "--recolour")
        return RecolourLevelFiles(argv[2], argc == 5 ? std::atoi(argv[3]) : 2,
                                  argc == 5 ? std::atoi(argv[4]) : LevelCount)
                   ? 0
                   : 1;
    if (argc != 3 && argc != 5) {
        std::cerr << "usage: makelevels DATA_DIR TABLE_DIR [FIRST LAST]\n"
                     "       makelevels --recolour DATA_DIR [FIRST LAST]\n";
        return 2;
    }
    // A range designs only those levels, for trying out recipes; the tables then list just them.
    const int first = argc == 5 ? std::atoi(argv[3]) : 1;
    const int last = argc == 5 ? std::atoi(argv[4]) : LevelCount;
    const std::string dataDir = argv[1];
    const std::string tableDir = argv[2];
    std::vector<TLevel> levels(LevelCount);
    // The hardest levels first, so that they do not start last and leave the other cores idle.
    std::atomic<int> nextLevel{last};
    // Each level depends only on its own seed, so the thread count does not change the output.
    const char* threadVariable = std::getenv("MAKELEVELS_THREADS");
    const unsigned threads = threadVariable ? std::max(1, std::atoi(threadVariable))
                                            : std::max(1u, std::thread::hardware_concurrency());
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int n; (n = nextLevel--) >= first;) {
                levels[n - 1] = n <= 10 ? Design(n) : DesignFelt(n);
                const TScore& score = levels[n - 1].Score;
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                const TLevelFigures& f = score.Figures;
                std::fprintf(stderr,
                             "Fase%d: %d moves, T %d, stoppers %d, D %d, hidden %d, groups %d, "
                             "chance %.4f %%, %zu positions (%.0f s)\n",
                             n, score.Moves, f.DecisionPoints, f.StopperEvents, f.CausalDepth,
                             f.HiddenDeadEnd, f.IndependentGroups, 100 * f.RandomWinChance,
                             f.Positions, seconds);
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();

    const colourvision::TColourDistances distances(colourvision::ShippedColours());
    std::set<std::string> layouts;
    std::ofstream minMoves(tableDir + "/minmoves.txt", std::ios::binary);
    std::ofstream figures(tableDir + "/figures.txt", std::ios::binary);
    figures << FigureTableHeader << '\n';
    for (int i = first - 1; i < last; ++i) {
        // Levels 2-10 are walled up only here, as their climb does not measure what no ball
        // reaches; from 11 walling up is part of the climb. Level 1 is drawn by hand.
        if (i >= 1 && i < 10)
            WallUp(levels[i].Grid, Measure(Describe(levels[i].Grid)).UnreachableCells);
        if (i >= 1)
            levels[i].Grid = Trimmed(levels[i].Grid);
        std::string layout = Layout(levels[i].Grid);
        // Last, the colours every player tells apart: a permutation of the level's digits,
        // which changes no push and no figure. Level 1 keeps its red.
        if (i >= 1)
            layout =
                RecolourText(layout, ChooseColours(Describe(levels[i].Grid), i + 1, distances));
        if (!layouts.insert(layout).second) {
            std::cerr << "makelevels: Fase" << i + 1 << " repeats an earlier level\n";
            return 1;
        }
        const std::string name = "Fase" + std::to_string(i + 1) + ".gme";
        std::ofstream(dataDir + "/" + name, std::ios::binary) << layout;
        // The climb measured only what it climbs on; the table has every figure.
        const TLevelFigures f = Measure(Describe(levels[i].Grid));
        minMoves << name << ' ' << f.MinMoves << '\n';
        figures << FigureTableRow(name, f) << '\n';
    }
    return 0;
}
