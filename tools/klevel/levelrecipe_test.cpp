// What makelevels aims each level at, held to levelpolicy.h's tables and to what LEVELS.md
// says of the recipes, and the board shaping that must change no push. The recipes draw from
// a seeded random source, so each statement is checked over many seeds.
#include "levelgrid.h"
#include "levelpolicy.h"
#include "levelrecipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace klevel;
using namespace klevel::generator;

constexpr int Seeds = 64;

// Rows of two-character cells, as in a level file.
TGrid GridOf(const std::vector<std::string>& rows) {
    TGrid grid;
    grid.Width = static_cast<int>(rows[0].size() / 2);
    grid.Height = static_cast<int>(rows.size());
    for (const std::string& row : rows)
        for (std::size_t x = 0; x < row.size(); x += 2)
            grid.Cells.push_back(row[x] == ' ' ? TCell{} : TCell{row[x], row[x + 1] - '0'});
    return grid;
}

std::string TextOf(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows)
        text += row + '\n';
    return text;
}

// The first recipe's band of lengths, as LEVELS.md gives it: 2 moves at level 2, rising by half
// a move a level to 6 at level 10, then from 6-8 moves at 11 to 30-34 at 90 and 33-37 at 99.
TEST(FirstRecipe, LengthsAsLevelsMdGivesThem) {
    struct TRow {
        int Level, MinMoves, MaxMoves;
    };
    for (const TRow& row : {TRow{2, 2, 2}, TRow{3, 2, 3}, TRow{4, 3, 3}, TRow{10, 6, 6},
                            TRow{11, 6, 8}, TRow{90, 30, 34}, TRow{99, 33, 37}}) {
        TRandom random(1);
        const TRecipe recipe = RecipeFor(row.Level, random);
        EXPECT_EQ(recipe.MinMoves, row.MinMoves) << "level " << row.Level;
        EXPECT_EQ(recipe.MaxMoves, row.MaxMoves) << "level " << row.Level;
    }
}

// Levels 2-10 never get shorter: each band starts no lower than the one before and shares at
// most one length with it.
TEST(FirstRecipe, LevelsNeverGetShorter) {
    TRandom random(1);
    TRecipe previous = RecipeFor(2, random);
    for (int level = 3; level <= 10; ++level) {
        const TRecipe recipe = RecipeFor(level, random);
        EXPECT_GE(recipe.MinMoves, previous.MinMoves) << "level " << level;
        EXPECT_GE(recipe.MaxMoves, previous.MaxMoves) << "level " << level;
        EXPECT_LE(std::min(previous.MaxMoves, recipe.MaxMoves) -
                      std::max(previous.MinMoves, recipe.MinMoves),
                  0)
            << "level " << level;
        previous = recipe;
    }
}

// The cast, the cap and the search bound per range of levels, as LEVELS.md lists them: one
// colour up to level 5, two up to 19, three up to 59, then three or four; one ball per colour,
// at times one more from level 10 (at most four); a second door at times from 21. Every value
// in a row's range is seen over the seeds, and none outside it.
TEST(FirstRecipe, CastCapAndSearchPerRange) {
    struct TRow {
        int FirstLevel, LastLevel;
        int LeastColours, MostColours;
        bool ExtraBall, ExtraDoor;
        int RandomWinCap; // of 1000 walks
        std::size_t MaxStates;
    };
    const TRow rows[] = {
        {2, 5, 1, 1, false, false, 1000, 200'000},  {6, 9, 2, 2, false, false, 1000, 200'000},
        {10, 10, 2, 2, true, false, 1000, 200'000}, {11, 19, 2, 2, true, false, 400, 200'000},
        {20, 20, 3, 3, true, false, 400, 200'000},  {21, 30, 3, 3, true, true, 400, 200'000},
        {31, 59, 3, 3, true, true, 100, 400'000},   {60, 60, 3, 4, true, true, 100, 400'000},
        {61, 89, 3, 4, true, true, 30, 1'000'000},  {90, 99, 3, 4, true, true, 10, 1'000'000},
    };
    for (const TRow& row : rows) {
        std::set<int> colours, extraBalls, extraDoors;
        for (int level = row.FirstLevel; level <= row.LastLevel; ++level)
            for (int seed = 0; seed < Seeds; ++seed) {
                TRandom random(seed);
                const TRecipe recipe = RecipeFor(level, random);
                colours.insert(recipe.Colors);
                extraBalls.insert(recipe.Balls - recipe.Colors);
                extraDoors.insert(recipe.ExtraDoors);
                EXPECT_LE(recipe.Balls, 4);
                EXPECT_EQ(recipe.RandomWinCap, row.RandomWinCap) << "level " << level;
                EXPECT_EQ(recipe.MaxStates, row.MaxStates) << "level " << level;
                EXPECT_EQ(recipe.NeedsStopper, level >= 12) << "level " << level;
            }
        const std::string levels =
            "levels " + std::to_string(row.FirstLevel) + '-' + std::to_string(row.LastLevel);
        EXPECT_EQ(*colours.begin(), row.LeastColours) << levels;
        EXPECT_EQ(*colours.rbegin(), row.MostColours) << levels;
        // Four colours leave no room for a fifth ball.
        EXPECT_EQ(*extraBalls.rbegin(), row.ExtraBall ? 1 : 0) << levels;
        EXPECT_EQ(*extraDoors.rbegin(), row.ExtraDoor ? 1 : 0) << levels;
    }
}

// The first recipe's boards: 7-10 x 6-8 cells at level 2, up to 16-19 x 11-13 at level 99.
TEST(FirstRecipe, BoardsGrowWithTheLevel) {
    struct TRow {
        int Level, LeastWidth, MostWidth, LeastHeight, MostHeight;
    };
    for (const TRow& row : {TRow{2, 7, 10, 6, 8}, TRow{99, 16, 19, 11, 13}}) {
        std::set<int> widths, heights;
        for (int seed = 0; seed < Seeds; ++seed) {
            TRandom random(seed);
            const TRecipe recipe = RecipeFor(row.Level, random);
            widths.insert(recipe.Width);
            heights.insert(recipe.Height);
        }
        EXPECT_EQ(widths, (std::set<int>{row.LeastWidth, row.LeastWidth + 1, row.LeastWidth + 2,
                                         row.MostWidth}))
            << "level " << row.Level;
        EXPECT_EQ(*heights.begin(), row.LeastHeight) << "level " << row.Level;
        EXPECT_EQ(*heights.rbegin(), row.MostHeight) << "level " << row.Level;
    }
}

// The felt recipe's cast: three balls up to 30, four from 31, five from 76, a breather one
// fewer, never below three; colours between two and the balls, and from 61 at most one colour
// with two balls. A ball is given up per budget spent, from 61 per four.
TEST(FeltRecipe, Cast) {
    struct TRow {
        int Level, BallsGivenUp, Balls;
    };
    const TRow rows[] = {
        {11, 0, 3}, {25, 0, 3}, {30, 0, 3}, {31, 0, 4}, {35, 0, 3},  {40, 1, 3},
        {60, 0, 3}, {61, 0, 4}, {61, 3, 4}, {61, 4, 3}, {75, 0, 3},  {76, 0, 5},
        {80, 0, 4}, {81, 4, 4}, {81, 8, 3}, {99, 0, 5}, {99, 20, 3},
    };
    for (const TRow& row : rows)
        for (int seed = 0; seed < Seeds; ++seed) {
            TRandom random(seed);
            const TRecipe recipe = FeltRecipeFor(row.Level, row.BallsGivenUp, random).Base;
            ASSERT_EQ(recipe.Balls, row.Balls)
                << "level " << row.Level << ", " << row.BallsGivenUp << " given up";
            EXPECT_GE(recipe.Colors, 2) << "level " << row.Level;
            EXPECT_LE(recipe.Colors, recipe.Balls) << "level " << row.Level;
            if (row.Level > 60) {
                EXPECT_GE(recipe.Colors, recipe.Balls - 1) << "level " << row.Level;
            }
        }
}

// The felt recipe's boards: 8-10 x 7-8 at 11, up to 11-13 x 9-10 at 60; from 61 they stop
// growing, 9-11 x 8-9, and a size smaller, 8-10 x 7-8, for five balls.
TEST(FeltRecipe, BoardsStopGrowingFrom61) {
    struct TRow {
        int Level, BallsGivenUp, LeastWidth, MostWidth, LeastHeight, MostHeight;
    };
    const TRow rows[] = {
        {11, 0, 8, 10, 7, 8}, {60, 0, 11, 13, 9, 10}, {61, 0, 9, 11, 8, 9},
        {89, 0, 8, 10, 7, 8}, {89, 4, 9, 11, 8, 9},   {99, 0, 8, 10, 7, 8},
    };
    for (const TRow& row : rows) {
        std::set<int> widths, heights;
        for (int seed = 0; seed < Seeds; ++seed) {
            TRandom random(seed);
            const TRecipe recipe = FeltRecipeFor(row.Level, row.BallsGivenUp, random).Base;
            widths.insert(recipe.Width);
            heights.insert(recipe.Height);
        }
        const std::string level = "level " + std::to_string(row.Level);
        EXPECT_EQ(*widths.begin(), row.LeastWidth) << level;
        EXPECT_EQ(*widths.rbegin(), row.MostWidth) << level;
        EXPECT_EQ(*heights.begin(), row.LeastHeight) << level;
        EXPECT_EQ(*heights.rbegin(), row.MostHeight) << level;
    }
}

// The felt recipe's lengths: the first recipe's up to 60, a breather three moves shorter; from
// 61 a band rising gently, 22-25 at 61 to 29-32 at 99, and a breather's two to four moves below
// its band's lower end. The whole state space is kept to 100,000, 250,000 and 1,000,000
// positions.
TEST(FeltRecipe, LengthsAndPositions) {
    struct TRow {
        int Level, MinMoves, MaxMoves;
        std::size_t FigureStates;
    };
    const TRow rows[] = {
        {11, 6, 8, 100'000},     {24, 10, 12, 100'000},   {25, 7, 9, 100'000},
        {31, 12, 14, 250'000},   {35, 10, 12, 250'000},   {59, 21, 24, 250'000},
        {60, 18, 21, 250'000},   {61, 22, 25, 1'000'000}, {65, 18, 20, 1'000'000},
        {99, 29, 32, 1'000'000},
    };
    for (const TRow& row : rows) {
        TRandom random(1);
        const TFeltRecipe felt = FeltRecipeFor(row.Level, 0, random);
        EXPECT_EQ(felt.Base.MinMoves, row.MinMoves) << "level " << row.Level;
        EXPECT_EQ(felt.Base.MaxMoves, row.MaxMoves) << "level " << row.Level;
        EXPECT_EQ(felt.FigureStates, row.FigureStates) << "level " << row.Level;
    }
}

// The budgets of LEVELS.md: 5 million states at levels 2-10, 40 million to 30, 100 million to
// 60, 250 million above.
TEST(Budget, PerBand) {
    EXPECT_EQ(BudgetFor(2), 5'000'000u);
    EXPECT_EQ(BudgetFor(10), 5'000'000u);
    EXPECT_EQ(BudgetFor(11), 40'000'000u);
    EXPECT_EQ(BudgetFor(30), 40'000'000u);
    EXPECT_EQ(BudgetFor(60), 100'000'000u);
    EXPECT_EQ(BudgetFor(61), 250'000'000u);
    EXPECT_EQ(BudgetFor(99), 250'000'000u);
}

// Past the budget the band's lower end gives way a move per eighth of the budget, never more
// than four moves and never below the least it is given.
TEST(Budget, BandGivesWayAtMostFourMoves) {
    struct TRow {
        const char* Name;
        std::size_t EighthsSpent; // of the budget
        int Least, MinMoves;
    };
    const TRow rows[] = {
        {"budget left", 7, 1, 20},
        {"budget just spent", 8, 1, 20},
        {"an eighth past it", 9, 1, 19},
        {"three eighths past it", 11, 1, 17},
        {"half past it", 12, 1, 16},
        {"six eighths past it", 14, 1, 16},
        {"ten budgets", 80, 1, 16},
        {"the least above four below", 80, 18, 18},
        {"the least above the band", 80, 24, 20},
    };
    for (const TRow& row : rows) {
        TRecipe recipe{};
        recipe.MinMoves = 20;
        recipe.MaxMoves = 23;
        const std::size_t limit = 8'000'000;
        GiveWay(recipe, row.Least, {limit, limit / 8 * row.EighthsSpent});
        EXPECT_EQ(recipe.MinMoves, row.MinMoves) << row.Name;
        EXPECT_EQ(recipe.MaxMoves, 23) << row.Name;
    }
}

// The aim's window, as LEVELS.md gives it: a middle rising 3 to 5 over 11-30, 8 to 11 over
// 31-60, 13 to 16 over 61-89 and 16 to 17 over 90-99, lower in a breather; the window reaches a
// decision either side of it, never below the band's density (from 61, six decisions in ten
// pushes) and never above 5, 12, 16 and 18.
TEST(Aim, WindowAroundTheBandsMiddle) {
    struct TRow {
        int Level, Moves, Least, Most;
    };
    const TRow rows[] = {
        {11, 5, 2, 4},    {29, 5, 3, 5},    {30, 5, 3, 5},    {31, 10, 7, 9},
        {59, 10, 9, 11},  {60, 10, 8, 10},  {61, 20, 12, 14}, {61, 25, 15, 15},
        {89, 20, 15, 16}, {91, 20, 15, 17}, {95, 24, 15, 15}, {99, 24, 16, 18},
    };
    for (const TRow& row : rows) {
        const TAim aim = AimFor(row.Level, row.Moves);
        EXPECT_EQ(aim.Least, row.Least) << "level " << row.Level << ", " << row.Moves << " moves";
        EXPECT_EQ(aim.Most, row.Most) << "level " << row.Level << ", " << row.Moves << " moves";
    }
    for (int level = 11; level <= LevelCount; ++level)
        for (int moves = 1; moves <= 40; ++moves) {
            const TAim aim = AimFor(level, moves);
            EXPECT_GE(aim.Least, LeastDecisionPoints);
            EXPECT_LE(aim.Least, aim.Most);
            EXPECT_LE(aim.Most, std::max(aim.Least, BandOf(level)->Recipe.Aim.Most));
        }
}

// Figures that meet level 61's aim and targets exactly, and what each miss adds: a unit per
// decision point, stopper, push of depth, ball, push of walk, group or cell, and for the random
// pusher 1 and up to 4 more by how far over the cap.
TLevelFigures OnTarget() {
    TLevelFigures f;
    f.Status = TSolveStatus::Solved;
    f.MinMoves = 20;
    f.DecisionPoints = 12;
    f.StopperEvents = 4;
    f.CausalDepth = 13;
    f.HiddenDeadEnd = 2;
    f.LongestWalk = 5;
    f.IndependentGroups = 1;
    f.RandomWinChance = 0.01;
    f.NeedsStopper = true;
    return f;
}

TEST(Shortfall, CountsEachMissInItsUnit) {
    struct TRow {
        const char* Name;
        void (*Change)(TLevelFigures&);
        int Level, OpenCells;
        double Aimed, Targets;
    };
    const TRow rows[] = {
        {"on target", [](TLevelFigures&) {}, 61, 0, 0, 0},
        {"below the aim, within the targets", [](TLevelFigures& f) { f.DecisionPoints = 10; }, 61,
         0, 2, 0},
        {"below the targets", [](TLevelFigures& f) { f.DecisionPoints = 8; }, 61, 0, 4, 1},
        {"above the aim", [](TLevelFigures& f) { f.DecisionPoints = 16; }, 61, 0, 2, 0},
        {"a stopper short", [](TLevelFigures& f) { f.StopperEvents = 3; }, 61, 0, 1, 1},
        {"two pushes of depth short", [](TLevelFigures& f) { f.CausalDepth = 11; }, 61, 0, 2, 2},
        {"a dead end hidden a ball longer", [](TLevelFigures& f) { f.HiddenDeadEnd = 3; }, 61, 0, 1,
         1},
        {"a walk two pushes long", [](TLevelFigures& f) { f.LongestWalk = 7; }, 61, 0, 2, 2},
        {"two puzzles", [](TLevelFigures& f) { f.IndependentGroups = 2; }, 61, 0, 1, 1},
        {"three cells open", [](TLevelFigures&) {}, 61, 3, 3, 3},
        {"twice the cap", [](TLevelFigures& f) { f.RandomWinChance = 0.06; }, 61, 0, 2, 2},
        {"far over the cap", [](TLevelFigures& f) { f.RandomWinChance = 0.9; }, 61, 0, 5, 5},
        {"won without a stopper", [](TLevelFigures& f) { f.NeedsStopper = false; }, 61, 0, 1, 1},
        // Before the dense recipe walks do not steer.
        {"a long walk before 61",
         [](TLevelFigures& f) {
             f.LongestWalk = 12;
             f.DecisionPoints = 9;
             f.HiddenDeadEnd = 1;
         },
         35, 0, 0, 0},
    };
    for (const TRow& row : rows) {
        TLevelFigures f = OnTarget();
        row.Change(f);
        EXPECT_DOUBLE_EQ(Shortfall(f, row.Level, row.OpenCells, true), row.Aimed) << row.Name;
        EXPECT_DOUBLE_EQ(Shortfall(f, row.Level, row.OpenCells, false), row.Targets) << row.Name;
    }
}

// Every shipped felt level meets its targets, which levels_test checks figure by figure: the
// generator's own measure of them must agree.
TEST(Shortfall, NoneForTheShippedLevelsTargets) {
    int felt = 0;
    for (const TFigureTableEntry& row : ReadFigureTable(KLEVEL_FIGURES)) {
        const int level = std::stoi(row.FileName.substr(4));
        if (!BandOf(level)->Felt)
            continue;
        ++felt;
        EXPECT_EQ(Shortfall(row.Figures, level, 0, false), 0) << row.FileName;
    }
    EXPECT_EQ(felt, LevelCount - 10);
}

// Walling up keeps the wall rule: a cell whose wall would stand alone stays open, a bar of two
// does not; frame cells are left as they are. The count is of the cells left open.
TEST(Grid, WallUpKeepsTheWallRule) {
    const std::vector<std::string> room = {"W0W0W0W0W0W0W0", "W0          W0", "W0          W0",
                                           "W0          W0", "W0          W0", "W0          W0",
                                           "W0W0W0W0W0W0W0"};
    struct TRow {
        const char* Name;
        std::vector<std::pair<int, int>> Cells;
        int Open;
        std::vector<std::string> After;
    };
    const TRow rows[] = {
        {"beside the frame",
         {{1, 1}},
         0,
         {"W0W0W0W0W0W0W0", "W0W0        W0", "W0          W0", "W0          W0", "W0          W0",
          "W0          W0", "W0W0W0W0W0W0W0"}},
        {"alone in the room", {{3, 3}}, 1, room},
        {"a bar of two in the room",
         {{3, 3}, {4, 3}},
         0,
         {"W0W0W0W0W0W0W0", "W0          W0", "W0          W0", "W0    W0W0  W0", "W0          W0",
          "W0          W0", "W0W0W0W0W0W0W0"}},
        {"a chain to the frame",
         {{3, 3}, {3, 2}, {3, 1}},
         0,
         {"W0W0W0W0W0W0W0", "W0    W0    W0", "W0    W0    W0", "W0    W0    W0", "W0          W0",
          "W0          W0", "W0W0W0W0W0W0W0"}},
        {"on the frame", {{0, 3}}, 1, room},
    };
    for (const TRow& row : rows) {
        TGrid grid = GridOf(room);
        EXPECT_EQ(WallUp(grid, row.Cells), row.Open) << row.Name;
        EXPECT_EQ(Layout(grid), TextOf(row.After)) << row.Name;
        EXPECT_TRUE(WallsFormShapes(grid)) << row.Name;
    }
}

// Trimming drops the frame behind a line that is all wall, on any side, and keeps a board of
// three rows and columns; the level is won the same way after it.
TEST(Grid, TrimmedDropsTheFrameBehindAWallLine) {
    struct TRow {
        const char* Name;
        std::vector<std::string> Before, After;
    };
    const TRow rows[] = {
        {"a wall row at the top",
         {"W0W0W0W0W0", "W0W0W0W0W0", "W0B1  D1W0", "W0W0W0W0W0"},
         {"W0W0W0W0W0", "W0B1  D1W0", "W0W0W0W0W0"}},
        {"wall columns on both sides",
         {"W0W0W0W0W0W0W0", "W0W0B1  D1W0W0", "W0W0W0W0W0W0W0"},
         {"W0W0W0W0W0", "W0B1  D1W0", "W0W0W0W0W0"}},
        {"a wall row between two rooms",
         {"W0W0W0W0W0", "W0B1  D1W0", "W0W0W0W0W0", "W0B2  D2W0", "W0W0W0W0W0"},
         {"W0W0W0W0W0", "W0B1  D1W0", "W0W0W0W0W0", "W0B2  D2W0", "W0W0W0W0W0"}},
        {"all wall",
         {"W0W0W0W0", "W0W0W0W0", "W0W0W0W0", "W0W0W0W0"},
         {"W0W0W0", "W0W0W0", "W0W0W0"}},
    };
    for (const TRow& row : rows) {
        const TGrid before = GridOf(row.Before);
        const TGrid after = Trimmed(before);
        EXPECT_EQ(Layout(after), TextOf(row.After)) << row.Name;
        const TSolveResult won = Solve(Describe(before));
        const TSolveResult trimmed = Solve(Describe(after));
        EXPECT_EQ(trimmed.Status, won.Status) << row.Name;
        EXPECT_EQ(trimmed.Moves.size(), won.Moves.size()) << row.Name;
    }
}

} // namespace
