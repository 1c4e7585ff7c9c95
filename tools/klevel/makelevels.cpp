// makelevels: designs K's levels by hill climbing on walled boards, using the solver to keep
// only levels whose shortest solution lies in each level's band, then the level figures to
// bring each to its targets: for levels 2-10 the random pusher's wins under the cap, from 11
// the figures a player feels. What each level aims at is in levelrecipe.h. Fixed seeds and a
// work budget counted in solver states, not seconds, make the output the same on every run and
// with any number of threads. See LEVELS.md.
#include "figures.h"
#include "levelgrid.h"
#include "levelpolicy.h"
#include "levelrecipe.h"
#include "pushrules.h"
#include "recolour.h"
#include "solver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace klevel;
using namespace klevel::generator;

constexpr std::uint64_t BaseSeed = 0x4B4C4556454C5332ull;
// The seeds of a level's second climb, which counts the routes walked again (DesignFelt).
constexpr std::uint64_t SecondClimbSeed = 0x524F555445533032ull;

bool RandomEmptyCell(const TGrid& grid, TRandom& random, int& x, int& y) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        x = 1 + random.Below(grid.Width - 2);
        y = 1 + random.Below(grid.Height - 2);
        if (grid.At(x, y).Kind == ' ')
            return true;
    }
    return false;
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
    options.MaxStates = recipe.MaxStates + 1;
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

// The final test of a finished level: the shortest solution stopping a ball against another
// is not enough when a longer one wins without any such stop.
bool NeedsAStopper(const TLevel& level, const TRecipe& recipe, TBudget& budget) {
    if (!recipe.NeedsStopper)
        return true;
    TSolveOptions options;
    options.MaxStates = recipe.MaxStates + 1;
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
        // Every level after the first takes two pushes at least.
        GiveWay(recipe, 2, budget);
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

struct TFeltScore {
    int Moves = -1;       // -1: unsolvable, outside the band, too many states or not interesting
    double Shortfall = 0; // how far the figures are from the aim; 0 when they meet it
    double TargetShortfall = 0; // the same from the targets alone
    TLevelFigures Figures;
};

// Cheap tests first (the shortest solution's length, its stoppers, the states it took), the
// whole state space only for a level that passes them. Walls up what no ball reaches. In the
// second climb (`second`), the pushes repeated over the climb's aim count in both shortfalls,
// and so do the traps the level lacks, five to a unit.
TFeltScore EvaluateFelt(TGrid& grid, int level, const TFeltRecipe& felt, TBudget& budget,
                        bool second) {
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
    if (second) {
        const TLevelFigures& f = score.Figures;
        const double over = std::max(0, f.RepeatedPushes - SecondClimbMostRepeatedPushes) +
                            std::max(0, LeastTrapsOf(level) - f.Traps) / 5.0;
        score.Shortfall += over;
        score.TargetShortfall += over;
    }
    return score;
}

// One climb of a felt level, from its own seeds; the second climb (`second`) also counts the
// routes walked again and the traps.
TLevel ClimbFelt(int number, bool second) {
    TLevel best;
    double bestShortfall = 0, bestTargetShortfall = 0;
    TBudget budget{BudgetFor(number)};
    for (int attempt = 0;; ++attempt) {
        TRandom random((second ? SecondClimbSeed : BaseSeed) + number * 1000 + attempt);
        TFeltRecipe felt =
            FeltRecipeFor(number, static_cast<int>(budget.Spent / budget.Limit), random);
        TRecipe& recipe = felt.Base;
        GiveWay(recipe, BandOf(number)->LeastMoves, budget);
        const int target = recipe.MinMoves + random.Below(recipe.MaxMoves - recipe.MinMoves + 1);
        const std::vector<std::vector<TCell>> stages = Stages(recipe, random);
        TGrid grid = WallGrid(recipe, random);
        // The length first, stage by stage, on the solver alone, as for the first levels.
        TScore score;
        bool climbed = ClimbStages(grid, score, stages, recipe, target, random, budget);
        if (climbed) {
            // Then the figures: keep the length in its band and take every change that brings
            // the level no further from its targets, until it meets them all.
            TFeltScore felt0 = EvaluateFelt(grid, number, felt, budget, second);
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
                const TFeltScore next = EvaluateFelt(candidate, number, felt, budget, second);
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

// A felt level is climbed on its targets. One that comes out walking a route again more often
// than its band allows, or with fewer traps than its band asks, or that players gave up or found
// to repeat an earlier level, is made again by a second climb that counts those too. A level that
// passes comes out of the first climb as it always did.
TLevel DesignFelt(int number) {
    if (!RemadeAfterPlay(number)) {
        TLevel level = ClimbFelt(number, false);
        const TLevelFigures& f = level.Score.Figures;
        if (f.RepeatedPushes <= FeltTargetsOf(number)->MostRepeatedPushes &&
            f.Traps >= LeastTrapsOf(number))
            return level;
    }
    return ClimbFelt(number, true);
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
    // A range designs only those levels, for trying out recipes; the table then lists just them.
    const int first = argc == 5 ? std::atoi(argv[3]) : 1;
    const int last = argc == 5 ? std::atoi(argv[4]) : LevelCount;
    if (first < 1 || last < first || last > LevelCount) {
        std::cerr << "makelevels: FIRST and LAST are levels from 1 to " << LevelCount
                  << ", FIRST not after LAST\n";
        return 2;
    }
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
                levels[n - 1] = BandOf(n)->Felt ? DesignFelt(n) : Design(n);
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
    std::ofstream figures(tableDir + "/figures.txt", std::ios::binary);
    figures << FigureTableHeader << '\n';
    for (int n = first; n <= last; ++n) {
        TGrid& grid = levels[n - 1].Grid;
        // Level 1 is drawn by hand. The first recipe's levels are walled up only here, as
        // their climb does not measure what no ball reaches; for the felt levels walling up is
        // part of the climb.
        if (n > 1 && !BandOf(n)->Felt)
            WallUp(grid, Measure(Describe(grid)).UnreachableCells);
        if (n > 1)
            grid = Trimmed(grid);
        std::string layout = Layout(grid);
        // Last, the colours every player tells apart: a permutation of the level's digits,
        // which changes no push and no figure. Level 1 keeps its red.
        if (n > 1)
            layout = RecolourText(layout, ChooseColours(Describe(grid), n, distances));
        if (!layouts.insert(layout).second) {
            std::cerr << "makelevels: Fase" << n << " repeats an earlier level\n";
            return 1;
        }
        const std::string name = "Fase" + std::to_string(n) + ".gme";
        std::ofstream(dataDir + "/" + name, std::ios::binary) << layout;
        // The climb measured only what it climbs on; the table has every figure.
        figures << FigureTableRow(name, Measure(Describe(grid))) << '\n';
    }
    return 0;
}
