// What K's shipped levels are held to, band by band: the generator aims at it and the level
// tests check it, from this one table. LEVELS.md explains the targets.
#pragma once

namespace klevel {

// The levels are Fase1.gme to Fase99.gme; the level choice's number field takes 1 to this.
inline constexpr int LevelCount = 99;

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
};

inline constexpr TLevelBand LevelBands[] = {
    {1, 10, 100, 1, false, 1}, {11, 30, 40, 1, true, 3},         {31, 60, 10, 1, true, 4},
    {61, 89, 3, 1, true, 4},   {90, LevelCount, 1, 24, true, 5},
};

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
};

inline constexpr TFeltTargets FeltTargets[] = {
    {11, 20, 0.2, 1, 0, 1, 1, 10},
    {21, 30, 0.2, 2, 0, 1, 1, 10},
    {31, 60, 0.45, 3, 0, 0.4, 1, 10},
    {61, 89, 0.45, 4, 0.2, 0.35, 2, 5},
    {90, LevelCount, 0.45, 4, 0.2, 0.35, 2, 5},
};

inline const TFeltTargets* FeltTargetsOf(int level) {
    for (const TFeltTargets& targets : FeltTargets)
        if (level >= targets.FirstLevel && level <= targets.LastLevel)
            return &targets;
    return nullptr;
}

// Every felt level: at least this many decision points, at most this many anywhere, and no
// more than this factor over its band's median (a hard level is one idea more, not four).
inline constexpr int LeastDecisionPoints = 2;
inline constexpr int MostDecisionPoints = 18;
inline constexpr double MostOverBandMedian = 1.4;

} // namespace klevel
