#include "figures.h"
#include "solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace klevel;

constexpr int Unsolvable = -1;

// Rows of two-character cells, as in a level file but without its line-end rules.
TLevelDescription Level(const std::vector<std::string>& rows) {
    TLevelDescription level;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        const int cells = static_cast<int>(rows[y].size() / 2);
        for (int x = 0; x < cells; ++x) {
            const char kind = rows[y][2 * x];
            if (kind == 'B' || kind == 'D' || kind == 'W')
                level.Pieces.push_back({kind, x, y, rows[y][2 * x + 1] - '0'});
        }
        if (cells > 0) {
            level.MaxX = std::max(level.MaxX, cells - 1);
            level.MaxY = y;
        }
    }
    return level;
}

struct TCase {
    const char* Name;
    std::vector<std::string> Rows;
    int MinMoves;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const TCase& testCase, std::ostream* out) {
    *out << testCase.Name;
}

class SolverTest : public testing::TestWithParam<TCase> {};

TEST_P(SolverTest, FindsTheMinimumNumberOfMoves) {
    const TSolveResult result = Solve(Level(GetParam().Rows));
    if (GetParam().MinMoves == Unsolvable) {
        EXPECT_EQ(result.Status, TSolveStatus::NoSolution) << result.Message;
    } else {
        ASSERT_EQ(result.Status, TSolveStatus::Solved) << result.Message;
        EXPECT_EQ(static_cast<int>(result.Moves.size()), GetParam().MinMoves);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SolverTest,
    testing::Values(TCase{"OnePush", {"W0W0W0W0W0", "W0B1  D1W0", "W0W0W0W0W0"}, 1},
                    // Red alone would slide past the shaft; green stops it above it, then leaves.
                    TCase{"StopperBall",
                          {"W0W0W0W0W0W0W0", "D2B1      B2W0", "W0W0W0W0  W0W0", "W0W0W0W0D1W0W0",
                           "W0W0W0W0W0W0W0"},
                          3},
                    // Either red may take either path; the first one in leaves room for the other.
                    TCase{"SameColourInterchangeable",
                          {"W0W0W0W0W0W0W0", "W0B1  B1  D1W0", "W0W0W0W0W0W0W0"},
                          2},
                    TCase{"OtherColourDoorBlocks",
                          {"W0W0W0W0W0W0", "W0B1D2  D1W0", "W0W0W0W0W0W0"},
                          Unsolvable},
                    // Green blocks red's first step, so green must go first.
                    TCase{"BallBlocksBall",
                          {"W0W0W0W0W0W0W0", "W0B1B2    D1W0", "W0W0D2W0W0W0W0", "W0W0W0W0W0W0W0"},
                          2},
                    // No walls: the ball stops at the last column, then drops into the door.
                    TCase{"SlideToBoardEdge", {"B1    ", "    D1"}, 2},
                    TCase{"AbsorbedBallFreesTheWay",
                          {"W0W0W0W0W0W0W0", "W0B1  B2  D1W0", "W0W0W0D2W0W0W0", "W0W0W0W0W0W0W0"},
                          2},
                    TCase{"NoBalls", {"W0W0W0W0", "W0  D1W0", "W0W0W0W0"}, Unsolvable}),
    [](const testing::TestParamInfo<TCase>& info) { return info.param.Name; });

// Solving without stoppers leaves out only the pushes that end with the ball resting against
// another ball: a door of another colour and the edge of an unframed board still stop it, and
// the cell past the edge is not the first cell of the next row.
struct TStopperCase {
    const char* Name;
    std::vector<std::string> Rows;
    int MinMoves;
    int MinMovesWithoutStoppers;
};

void PrintTo(const TStopperCase& testCase, std::ostream* out) {
    *out << testCase.Name;
}

class StopperTest : public testing::TestWithParam<TStopperCase> {};

TEST_P(StopperTest, WinsWithoutStoppersOnlyWhereTheyAreNotNeeded) {
    const TLevelDescription level = Level(GetParam().Rows);
    const TSolveResult result = Solve(level);
    ASSERT_EQ(result.Status, TSolveStatus::Solved) << result.Message;
    EXPECT_EQ(static_cast<int>(result.Moves.size()), GetParam().MinMoves);
    const TSolveResult unstopped = SolveWithoutStoppers(level);
    if (GetParam().MinMovesWithoutStoppers == Unsolvable) {
        EXPECT_EQ(unstopped.Status, TSolveStatus::NoSolution) << unstopped.Message;
    } else {
        ASSERT_EQ(unstopped.Status, TSolveStatus::Solved) << unstopped.Message;
        EXPECT_EQ(static_cast<int>(unstopped.Moves.size()), GetParam().MinMovesWithoutStoppers);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, StopperTest,
    testing::Values(
        // Red reaches its door's column only by stopping against blue.
        TStopperCase{"NeedsAStopper",
                     {"W0W0W0D1W0W0", "W0        W0", "W0B1    B2W0", "W0W0W0W0D2W0"},
                     3,
                     Unsolvable},
        // The shortest way stops red against blue, a longer one goes round.
        TStopperCase{"GoesRoundTheStopper",
                     {"W0W0W0W0W0W0W0", "W0B1    B2  W0", "W0      W0  W0", "W0W0W0D1W0D2W0"},
                     4,
                     5},
        TStopperCase{
            "StopsAtADoorOfAnotherColour", {"W0W0W0D1W0W0", "W0B1    D2W0", "W0W0W0W0W0W0"}, 2, 2},
        // Red must first slide to the right edge, beside blue's cell on the next row.
        TStopperCase{"StopsAtTheEdgeOfAnUnframedBoard", {"D2    ", "B1    ", "B2W0D1"}, 3, 3}),
    [](const testing::TestParamInfo<TStopperCase>& info) { return info.param.Name; });

TEST(SolverMoves, NameEachBallByItsStartingCell) {
    const TSolveResult result =
        Solve(Level({"W0W0W0W0W0W0W0", "W0B1  B2  D1W0", "W0W0W0D2W0W0W0", "W0W0W0W0W0W0W0"}));
    ASSERT_EQ(result.Moves.size(), 2u);
    EXPECT_EQ(result.Moves[0].StartX, 3);
    EXPECT_EQ(result.Moves[0].Direction, TPushDirection::Down);
    EXPECT_EQ(result.Moves[1].StartX, 1);
    EXPECT_EQ(result.Moves[1].FromX, 1);
    EXPECT_EQ(result.Moves[1].Direction, TPushDirection::Right);
}

TEST(SolverMoves, ReportsTheStateBudget) {
    TSolveOptions options;
    options.MaxStates = 3;
    const TSolveResult result =
        Solve(Level({"W0W0W0W0W0W0", "W0B1  B1  W0", "W0      D1W0", "W0W0W0W0W0W0"}), options);
    EXPECT_EQ(result.Status, TSolveStatus::StateBudgetExceeded);
    EXPECT_NE(result.Message.find("3 states"), std::string::npos) << result.Message;
}

// The ball stands over its door. Pushed aside it can never come back above the door, so two
// of the four positions are dead ends and only walks whose first push is down ever win.
const std::vector<std::string> LedgeRows = {"  B1  ", "W0D1W0"};

TEST(LevelFigures, CountDeadEndsAndTheRandomPushersChance) {
    const TLevelFigures figures = Measure(Level(LedgeRows));
    ASSERT_EQ(figures.Status, TSolveStatus::Solved) << figures.Message;
    EXPECT_EQ(figures.MinMoves, 1);
    EXPECT_EQ(figures.Positions, 4u);
    EXPECT_EQ(figures.DeadEnds, 2u);
    EXPECT_EQ(figures.ShortestSolutions, 1u);
    // One push in three wins, and the others leave the ball where it can never win.
    EXPECT_DOUBLE_EQ(figures.RandomWinChance, 1.0 / 3);
}

TEST(LevelFigures, CountEveryOrderOfTheShortestPushes) {
    // Each red ball stands by a door; either may go first, and the one left then reaches
    // either door: four sequences of pushes.
    const TLevelFigures figures = Measure(Level({"D1B1B1D1"}));
    ASSERT_EQ(figures.Status, TSolveStatus::Solved) << figures.Message;
    EXPECT_EQ(figures.MinMoves, 2);
    EXPECT_EQ(figures.Positions, 4u);
    EXPECT_EQ(figures.DeadEnds, 0u);
    EXPECT_EQ(figures.ShortestSolutions, 4u);
    EXPECT_DOUBLE_EQ(figures.RandomWinChance, 1.0);
}

TEST(LevelFigures, SayWhenTheyAreUnknownOrTheLevelCannotBeWon) {
    TFigureOptions options;
    options.MaxPositions = 3;
    EXPECT_EQ(Measure(Level(LedgeRows), options).Status, TSolveStatus::StateBudgetExceeded);
    const TLevelFigures lost = Measure(Level({"W0W0W0W0W0W0", "W0B1D2  D1W0", "W0W0W0W0W0W0"}));
    EXPECT_EQ(lost.Status, TSolveStatus::NoSolution);
    EXPECT_EQ(lost.DeadEnds, lost.Positions);
}

// figures.txt read back as written: every figure a different number, so that two columns read in
// each other's places fail.
TEST(FigureTable, ReadsBackWhatItsRowsHold) {
    TLevelFigures f;
    f.MinMoves = 1;
    f.Positions = 2;
    f.DeadEnds = 3;
    f.ShortestSolutions = 4;
    f.RandomWinChance = 0.056789;
    f.NeedsStopper = true;
    f.DecisionPoints = 6;
    f.StopperEvents = 7;
    f.CounterIntuitivePushes = 8;
    f.CausalDepth = 9;
    f.Plans = 10;
    f.HiddenDeadEnd = 11;
    f.IndependentGroups = 12;
    f.UnreachableFloor = 13;
    f.UnreachableDoors = 14;
    f.LongestWalk = 15;
    f.RepeatedPushes = 16;
    f.Traps = 17;
    const std::string path = testing::TempDir() + "figures.txt";
    std::ofstream(path) << FigureTableHeader << '\n'
                        << FigureTableRow("Fase7.gme", f) << "\n\n"
                        << FigureTableRow("Fase8.gme", {}) << '\n';
    const std::vector<TFigureTableEntry> rows = ReadFigureTable(path);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].FileName, "Fase7.gme");
    EXPECT_EQ(rows[1].FileName, "Fase8.gme");
    const TLevelFigures& read = rows[0].Figures;
    EXPECT_EQ(read.MinMoves, 1);
    EXPECT_EQ(read.Positions, 2u);
    EXPECT_EQ(read.DeadEnds, 3u);
    EXPECT_EQ(read.ShortestSolutions, 4u);
    EXPECT_DOUBLE_EQ(read.RandomWinChance, 0.056789);
    EXPECT_TRUE(read.NeedsStopper);
    EXPECT_FALSE(rows[1].Figures.NeedsStopper);
    EXPECT_EQ(read.DecisionPoints, 6);
    EXPECT_EQ(read.StopperEvents, 7);
    EXPECT_EQ(read.CounterIntuitivePushes, 8);
    EXPECT_EQ(read.CausalDepth, 9);
    EXPECT_EQ(read.Plans, 10u);
    EXPECT_EQ(read.HiddenDeadEnd, 11);
    EXPECT_EQ(read.IndependentGroups, 12);
    EXPECT_EQ(read.UnreachableFloor, 13);
    EXPECT_EQ(read.UnreachableDoors, 14);
    EXPECT_EQ(read.LongestWalk, 15);
    EXPECT_EQ(read.RepeatedPushes, 16);
    EXPECT_EQ(read.Traps, 17);
}

TEST(FigureTable, RefusesARowItDoesNotWrite) {
    const std::string row = FigureTableRow("Fase1.gme", {});
    const std::string path = testing::TempDir() + "broken-figures.txt";
    for (const std::string& line : {row.substr(0, row.rfind(' ')), row + " 0",
                                    "Fase1.gme" + row.substr(row.find(' ')) + "x"}) {
        std::ofstream(path) << FigureTableHeader << '\n' << line << '\n';
        EXPECT_THROW(ReadFigureTable(path), std::runtime_error) << line;
    }
    EXPECT_THROW(ReadFigureTable(testing::TempDir() + "no-such-figures.txt"), std::runtime_error);
}

} // namespace
