// What K's shipped levels are held to, band by band: the generator aims at it and the level
// tests check it, from this one table. LEVELS.md explains the targets.
#pragma once

#include <cstddef>

namespace klevel {

// The levels are Fase1.gme to Fase99.gme; the level choice's number field takes 1 to this.
inline constexpr int LevelCount = 99;

// Every felt level: at least this many decision points, at most this many anywhere, and no
// more than this factor over its band's median (a hard level is one idea more, not four).
inline constexpr int LeastDecisionPoints = 2;
inline constexpr int MostDecisionPoints = 18;
inline constexpr double MostOverBandMedian = 1.4;

// The decision points a felt band's levels aim at: a middle that rises from From by Rise over
// Over levels from the band's first, BreatherDrop lower in a breather; Most at the most.
struct TDecisionAim {
    int From, Rise, Over, BreatherDrop, Most;
};

// How makelevels makes a band's levels (LEVELS.md, "How a level is made").
struct TBandRecipe {
    // The solver states a level may spend before its band's lower end gives way.
    std::size_t Budget;
    // A candidate whose shortest solution takes the solver more states is rejected, so that
    // every level is proven and measured quickly.
    std::size_t MostStates;
    // A felt level's whole state space holds at most this many positions, so that its figures
    // are measured in seconds.
    std::size_t MostPositions;
    // The recipe of the hard end: a board that stops growing, at most one colour with two
    // balls, a length that rises gently, decisions six in ten pushes and walks held to the
    // targets: more to think about per push rather than more travel.
    bool Dense;
    TDecisionAim Aim;
};

struct TLevelBand {
    int FirstLevel, LastLevel;
    // The random pusher's exact chance to win may be at most this, in percent.
    double RandomWinCapPercent;
    int LeastMoves;
    // Whether the band's levels are made to the figures a player feels (TFeltTargets); the
    // first ten teach one push at a time and are not.
    bool Felt;
    // The band's median of balls is at least this: the cast grows, on smaller boards, rather
    // than the travel.
    int MedianBalls;
    TBandRecipe Recipe;
};

// clang-format off
inline constexpr TLevelBand LevelBands[] = {
    // levels, cap %, least moves, felt, median balls;
    //     budget, states, positions, dense, aim {from, rise, over, breather drop, most}
    {1, 10, 100, 1, false, 1, {5'000'000, 200'000, 0, false, {}}},
    {11, 30, 40, 1, true, 3, {40'000'000, 200'000, 100'000, false, {3, 2, 19, 1, 5}}},
    {31, 60, 10, 1, true, 4, {100'000'000, 400'000, 250'000, false, {8, 3, 29, 2, 12}}},
    {61, 89, 3, 1, true, 4, {250'000'000, 1'000'000, 1'000'000, true, {13, 3, 28, 3, 16}}},
    {90, LevelCount, 1, 24, true, 5,
     {250'000'000, 1'000'000, 1'000'000, true, {16, 1, 5, 3, MostDecisionPoints}}},
};
// clang-format on

// None for a number outside the bands, which no level may have.
inline const TLevelBand* BandOf(int level) {
    for (const TLevelBand& band : LevelBands)
        if (level >= band.FirstLevel && level <= band.LastLevel)
            return &band;
    return nullptr;
}

// Every fifth level from 25 on is a breather: shorter than its neighbours, with fewer
// decisions and a ball fewer.
inline bool Breather(int level) {
    return level >= 25 && level % 5 == 0;
}

// From this level on, no way to win gets by without some ball stopping against another.
inline constexpr int FirstLevelNeedingStopper = 12;

// The figures a player feels, per range of levels (inside the felt bands above).
struct TFeltTargets {
    int FirstLevel, LastLevel;
    double LeastDecisionDensity; // T / L
    int LeastStopperEvents;      // and at least this share of the pushes:
    double LeastStopperShare;
    double MostBookkeepingShare; // 1 - D / L
    int MostHiddenDeadEnd;       // balls absorbed before a loss shows
    int MostLongestWalk;         // pushes in a row against no ball: travel, not ideas
    int MostRepeatedPushes;      // pushes from a cell, in a direction, pushed from before
    int LeastTraps;              // fatal pushes one off the way, but in a breather
};

inline constexpr TFeltTargets FeltTargets[] = {
    {11, 20, 0.2, 1, 0, 1, 1, 10, 2, 0},
    {21, 30, 0.2, 2, 0, 1, 1, 10, 2, 0},
    {31, 60, 0.45, 3, 0, 0.4, 1, 10, 6, 0},
    {61, 89, 0.45, 4, 0.2, 0.35, 2, 5, 5, 0},
    {90, LevelCount, 0.45, 4, 0.2, 0.35, 2, 5, 12, 20},
};

inline const TFeltTargets* FeltTargetsOf(int level) {
    for (const TFeltTargets& targets : FeltTargets)
        if (level >= targets.FirstLevel && level <= targets.LastLevel)
            return &targets;
    return nullptr;
}

// Levels that blind players gave up, or found to repeat an earlier level's main trick, or to
// walk one route again as their main stretch where the figure (the fewest repeated pushes on a
// shortest solution) missed it, since the players' longer solutions walked it: makelevels
// makes each again by its second climb, which counts the repeated pushes.
inline constexpr int LevelsRemadeAfterPlay[] = {65, 73, 74, 77, 78, 80, 89, 90};

// The repeated pushes the second climb aims at, under the bands' bounds so that it lands
// inside them.
inline constexpr int SecondClimbMostRepeatedPushes = 4;

// The traps a level must hold: its band's, none in a breather.
inline int LeastTrapsOf(int level) {
    return Breather(level) ? 0 : FeltTargetsOf(level)->LeastTraps;
}

inline bool RemadeAfterPlay(int level) {
    for (const int remade : LevelsRemadeAfterPlay)
        if (remade == level)
            return true;
    return false;
}

// How the cast grows, step by step: each step holds from its first level to the next step's.
// The first recipe's colours, and whether it adds at random a colour, a ball more than there
// are colours, or a second door for a colour; the balls of the felt recipe, before a
// breather's one fewer.
struct TCastStep {
    int FirstLevel;
    int Colours;
    bool ColourAtRandom, BallAtRandom, DoorAtRandom;
    int FeltBalls;
};

inline constexpr TCastStep CastSteps[] = {
    {1, 1, false, false, false, 0}, {6, 2, false, false, false, 0}, {10, 2, false, true, false, 0},
    {11, 2, false, true, false, 3}, {20, 3, false, true, false, 3}, {21, 3, false, true, true, 3},
    {31, 3, false, true, true, 4},  {60, 3, true, true, true, 4},   {76, 3, true, true, true, 5},
};

inline const TCastStep& CastOf(int level) {
    const TCastStep* step = &CastSteps[0];
    for (const TCastStep& next : CastSteps)
        if (next.FirstLevel <= level)
            step = &next;
    return *step;
}

// Past its budget a level's band gives way on its lower end, a move per eighth of the budget,
// at most this many moves.
inline constexpr int MostMovesGivenWay = 4;

} // namespace klevel