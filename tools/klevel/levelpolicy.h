// What K's shipped levels are held to, band by band: the generator aims at it and the level
// tests check it, from this one table. LEVELS.md explains the targets.
#pragma once

namespace klevel {

struct TLevelBand {
    int FirstLevel, LastLevel;
    // The random pusher's exact chance to win may be at most this, in percent.
    double RandomWinCapPercent;
    int LeastMoves;
};

inline constexpr TLevelBand LevelBands[] = {
    {1, 10, 100, 1}, {11, 30, 40, 1}, {31, 60, 10, 1}, {61, 89, 3, 1}, {90, 99, 1, 30},
};

// None for a number outside the bands, which no level may have.
inline const TLevelBand* BandOf(int level) {
    for (const TLevelBand& band : LevelBands)
        if (level >= band.FirstLevel && level <= band.LastLevel)
            return &band;
    return nullptr;
}

// From this level on, no way to win gets by without some ball stopping against another.
inline constexpr int FirstLevelNeedingStopper = 12;

} // namespace klevel
