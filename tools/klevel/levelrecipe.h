// What makelevels aims a level at: the recipe of its board, its cast and its band of lengths,
// the budget that bounds its search, the decision points it aims at and how far a measured
// level is from its targets. The numbers come from levelpolicy.h's tables; LEVELS.md tells
// how a level is made with them.
#pragma once

#include "figures.h"

#include <cstddef>
#include <cstdint>
#include <random>

namespace klevel::generator {

// The climb of levels 2-10 measures the random pusher by this many walks of a fixed seed;
// figures.txt has the exact chance.
inline constexpr int SampledWalks = 1000;

class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : FEngine(seed) {}
    // Plain modulo so the levels do not depend on the standard library's distributions.
    int Below(int n) { return static_cast<int>(FEngine() % static_cast<std::uint64_t>(n)); }
    double Unit() { return static_cast<double>(FEngine() >> 11) / 9007199254740992.0; }

private:
    std::mt19937_64 FEngine;
};

// What one level should look like; everything grows with the level number.
struct TRecipe {
    int Width, Height;
    int Colors, Balls, ExtraDoors;
    double WallDensity;
    int MinMoves, MaxMoves;
    int RandomWinCap; // walks of the random pusher, out of SampledWalks, that may win
    bool NeedsStopper;
    // A candidate's search gives up one state past this: one that takes more is rejected, and
    // the one state more tells it so.
    std::size_t MaxStates;
    int Iterations;
};

// The first recipe, which levels 2-10 are made from and the felt levels start from.
TRecipe RecipeFor(int level, TRandom& random);

// The recipe of a level made to the figures a player feels (from level 11), with `ballsGivenUp`
// for each budget its attempts have spent.
struct TFeltRecipe {
    TRecipe Base;
    std::size_t FigureStates; // the whole state space, kept small enough to measure in seconds
};

TFeltRecipe FeltRecipeFor(int level, int ballsGivenUp, TRandom& random);

// Work done, counted in solver states so that the budget is the same on every machine.
struct TBudget {
    std::size_t Limit;
    std::size_t Spent = 0;
    bool Left() const { return Spent < Limit; }
};

// The level's budget, from its band.
std::size_t BudgetFor(int level);

// Past the budget the band's lower end gives way, a move per eighth of the budget, at most
// MostMovesGivenWay moves and never below `least`, so that every level ends.
void GiveWay(TRecipe& recipe, int least, const TBudget& budget);

// The decision points a felt level aims at: rising gently band by band, never far from the
// band's middle, and at least the band's density.
struct TAim {
    int Least, Most;
};

TAim AimFor(int level, int moves);

// How far a measured felt level is from its targets, summed over the targets it misses, each
// in its own unit (a decision point, a stopper, a ball, a group, a cell). `aimed` holds the
// decision points to the level's aim, otherwise only to the targets every level must meet;
// `openCells` are those that no ball reaches and that could not be walled up.
double Shortfall(const TLevelFigures& figures, int level, int openCells, bool aimed);

} // namespace klevel::generator
