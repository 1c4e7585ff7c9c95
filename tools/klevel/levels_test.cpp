// Every shipped level must be winnable in exactly the number of moves figures.txt records, its
// figures must be those figures.txt records and lie in its band, and its walls must keep the
// wall rule, reading the files the way the checker does. LEVELS.md explains the targets.
#include "figures.h"
#include "levelpolicy.h"
#include "levelsource.h"
#include "solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace klevel {

// A failing row names its level's file, not its bytes.
void PrintTo(const TFigureTableEntry& row, std::ostream* out) {
    *out << row.FileName;
}

} // namespace klevel

namespace {

using namespace klevel;

std::string LevelPath(const std::string& fileName) {
    return std::string(KLEVEL_DATA_DIR) + "/" + fileName;
}

// Skips the four letters of "Fase" and reads digits up to the first other character, in base ten
// whatever the leading zeros: "Fase07.gme" gives 7. std::stoi throws if no digit follows the
// prefix.
int NumberOf(const std::string& fileName) {
    return std::stoi(fileName.substr(4));
}

std::vector<TFigureTableEntry> ReadFigures() {
    return ReadFigureTable(KLEVEL_FIGURES);
}

// A row's tests are named after its level: Fase/LevelTest.IsWonInTheRecordedMinimum/Fase12.
std::string TestName(const testing::TestParamInfo<TFigureTableEntry>& info) {
    return info.param.FileName.substr(0, info.param.FileName.find('.'));
}

// The iterator's order is unspecified and it does not enter subdirectories. Collecting into a set
// gives an order that can be compared directly with the names from the tables.
std::set<std::string> LevelFiles() {
    std::set<std::string> present;
    for (const auto& file : std::filesystem::directory_iterator(KLEVEL_DATA_DIR)) {
        const std::string name = file.path().filename().string();
        if (name.starts_with("Fase") && name.ends_with(".gme"))
            present.insert(name);
    }
    return present;
}

class LevelTest : public testing::TestWithParam<TFigureTableEntry> {};

// From level 12 on, no way to win gets by without some ball stopping against another.
TEST_P(LevelTest, IsWonInTheRecordedMinimum) {
    const TLevelDescription level = ReadLevel(LevelPath(GetParam().FileName));
    const TSolveResult result = Solve(level);
    ASSERT_EQ(result.Status, TSolveStatus::Solved) << result.Message;
    EXPECT_EQ(static_cast<int>(result.Moves.size()), GetParam().Figures.MinMoves);
    if (NumberOf(GetParam().FileName) >= FirstLevelNeedingStopper) {
        const TSolveResult unstopped = SolveWithoutStoppers(level);
        EXPECT_EQ(unstopped.Status, TSolveStatus::NoSolution)
            << "won without a ball stopping against another: " << unstopped.Message;
    }
}

// The wall rule of LEVELS.md: no wall inside the board stands alone.
TEST_P(LevelTest, EveryInnerWallTouchesAnother) {
    const TLevelDescription level = ReadLevel(LevelPath(GetParam().FileName));
    // A set of squares makes each neighbour a single lookup, and two wall pieces on one square
    // count as one, so they cannot vouch for each other.
    std::set<std::pair<int, int>> walls;
    for (const TLevelPiece& piece : level.Pieces)
        if (piece.Kind == 'W')
            walls.insert({piece.X, piece.Y});
    for (const auto& [x, y] : walls) {
        // Walls on the border are exempt themselves but still count as neighbours: a wall at (1,
        // 3) is accepted if (0, 3) is a wall. Touching at a corner is not enough.
        if (x == 0 || y == 0 || x == level.MaxX || y == level.MaxY)
            continue;
        EXPECT_TRUE(walls.contains({x - 1, y}) || walls.contains({x + 1, y}) ||
                    walls.contains({x, y - 1}) || walls.contains({x, y + 1}))
            << "a lone wall at (" << x << ',' << y << ')';
    }
}

INSTANTIATE_TEST_SUITE_P(Fase, LevelTest, testing::ValuesIn(ReadFigures()), TestName);

class LevelFiguresTest : public testing::TestWithParam<TFigureTableEntry> {};

TEST_P(LevelFiguresTest, MatchTheTable) {
    const TFigureTableEntry& row = GetParam();
    const TLevelFigures figures = Measure(ReadLevel(LevelPath(row.FileName)));
    ASSERT_EQ(figures.Status, TSolveStatus::Solved) << figures.Message;
    const TLevelFigures& expected = row.Figures;
    EXPECT_EQ(figures.MinMoves, expected.MinMoves);
    EXPECT_EQ(figures.Positions, expected.Positions);
    EXPECT_EQ(figures.DeadEnds, expected.DeadEnds);
    EXPECT_EQ(figures.ShortestSolutions, expected.ShortestSolutions);
    // The table holds the chance in percent to four places.
    EXPECT_NEAR(figures.RandomWinChance, expected.RandomWinChance, 0.6e-6);
    EXPECT_EQ(figures.NeedsStopper, expected.NeedsStopper);
    EXPECT_EQ(figures.DecisionPoints, expected.DecisionPoints);
    EXPECT_EQ(figures.LongestWalk, expected.LongestWalk);
    EXPECT_EQ(figures.RepeatedPushes, expected.RepeatedPushes);
    EXPECT_EQ(figures.Traps, expected.Traps);
    EXPECT_EQ(figures.StopperEvents, expected.StopperEvents);
    EXPECT_EQ(figures.CounterIntuitivePushes, expected.CounterIntuitivePushes);
    EXPECT_EQ(figures.CausalDepth, expected.CausalDepth);
    EXPECT_EQ(figures.Plans, expected.Plans);
    EXPECT_EQ(figures.HiddenDeadEnd, expected.HiddenDeadEnd);
    EXPECT_EQ(figures.IndependentGroups, expected.IndependentGroups);
    EXPECT_EQ(figures.UnreachableFloor, expected.UnreachableFloor);
    EXPECT_EQ(figures.UnreachableDoors, expected.UnreachableDoors);
}

INSTANTIATE_TEST_SUITE_P(Fase, LevelFiguresTest, testing::ValuesIn(ReadFigures()), TestName);

TEST(LevelTable, ListsEveryLevelFile) {
    std::set<std::string> listed;
    for (const TFigureTableEntry& row : ReadFigures())
        listed.insert(row.FileName);
    std::set<std::string> numbered;
    for (int level = 1; level <= LevelCount; ++level)
        numbered.insert("Fase" + std::to_string(level) + ".gme");
    EXPECT_EQ(LevelFiles(), numbered);
    EXPECT_EQ(listed, numbered);
}

// The bands cover every level once, in order, and the felt targets every felt band.
TEST(LevelTable, BandsCoverEveryLevel) {
    int next = 1;
    for (const TLevelBand& band : LevelBands) {
        EXPECT_EQ(band.FirstLevel, next);
        EXPECT_LE(band.FirstLevel, band.LastLevel);
        next = band.LastLevel + 1;
    }
    EXPECT_EQ(next, LevelCount + 1);
    for (int level = 1; level <= LevelCount; ++level)
        EXPECT_EQ(FeltTargetsOf(level) != nullptr, BandOf(level)->Felt) << "Fase" << level;
}

TEST(LevelTable, EveryLevelMeetsItsBand) {
    for (const TFigureTableEntry& row : ReadFigures()) {
        const TLevelBand* band = BandOf(NumberOf(row.FileName));
        ASSERT_NE(band, nullptr) << row.FileName << ": no level of that number";
        EXPECT_LE(100 * row.Figures.RandomWinChance, band->RandomWinCapPercent) << row.FileName;
        EXPECT_GE(row.Figures.MinMoves, band->LeastMoves) << row.FileName;
    }
}

// The rows of the levels made to the figures a player feels.
std::vector<TFigureTableEntry> FeltRows() {
    std::vector<TFigureTableEntry> rows;
    for (const TFigureTableEntry& row : ReadFigures())
        if (const TLevelBand* band = BandOf(NumberOf(row.FileName)); band && band->Felt)
            rows.push_back(row);
    return rows;
}

class FeltLevelTest : public testing::TestWithParam<TFigureTableEntry> {};

// The figures a player feels, level by level, in the bands made to them (levelpolicy.h).
TEST_P(FeltLevelTest, MeetsItsTargets) {
    const TFeltTargets* targets = FeltTargetsOf(NumberOf(GetParam().FileName));
    ASSERT_NE(targets, nullptr) << "a felt band without its targets";
    const TLevelFigures& f = GetParam().Figures;
    EXPECT_GE(f.DecisionPoints, LeastDecisionPoints);
    EXPECT_LE(f.DecisionPoints, MostDecisionPoints);
    EXPECT_GE(f.DecisionDensity(), targets->LeastDecisionDensity);
    EXPECT_GE(f.StopperEvents, targets->LeastStopperEvents);
    EXPECT_GE(f.StopperEvents, targets->LeastStopperShare * f.MinMoves);
    EXPECT_LE(f.BookkeepingShare(), targets->MostBookkeepingShare + 1e-9);
    EXPECT_LE(f.HiddenDeadEnd, targets->MostHiddenDeadEnd);
    EXPECT_LE(f.LongestWalk, targets->MostLongestWalk);
    EXPECT_LE(f.RepeatedPushes, targets->MostRepeatedPushes) << "a route walked again";
    EXPECT_GE(f.Traps, LeastTrapsOf(NumberOf(GetParam().FileName)))
        << "a hard level a player walks through";
    EXPECT_EQ(f.IndependentGroups, 1) << "separate puzzles on one board";
    EXPECT_EQ(f.UnreachableFloor, 0) << "floor no ball can reach";
    EXPECT_EQ(f.UnreachableDoors, 0) << "a door no ball of its colour can reach";
}

INSTANTIATE_TEST_SUITE_P(Fase, FeltLevelTest, testing::ValuesIn(FeltRows()), TestName);

// Takes a copy because it sorts. An odd count gives the middle value, an even one the mean of the
// middle two: 2, 3, 5, 8 gives 4. No values give 0.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int BallsIn(const std::string& fileName) {
    const TLevelDescription level = ReadLevel(LevelPath(fileName));
    return static_cast<int>(
        std::count_if(level.Pieces.begin(), level.Pieces.end(),
                      [](const TLevelPiece& piece) { return piece.Kind == 'B'; }));
}

// No cliff: the felt bands' medians of decision points rise, no level stands far above its
// band's median, and the cast grows band by band.
TEST(LevelTable, DecisionsRiseWithoutACliff) {
    std::map<const TLevelBand*, std::vector<TFigureTableEntry>> bands;
    for (const TFigureTableEntry& row : ReadFigures())
        if (const TLevelBand* band = BandOf(NumberOf(row.FileName)); band && band->Felt)
            bands[band].push_back(row);
    double previous = 0;
    for (const TLevelBand& band : LevelBands) {
        if (!band.Felt)
            continue;
        const std::vector<TFigureTableEntry>& rows = bands[&band];
        ASSERT_FALSE(rows.empty()) << "levels " << band.FirstLevel << '-' << band.LastLevel;
        std::vector<double> decisions, balls;
        for (const TFigureTableEntry& row : rows) {
            decisions.push_back(row.Figures.DecisionPoints);
            balls.push_back(BallsIn(row.FileName));
        }
        const double median = Median(decisions);
        EXPECT_GT(median, previous) << "levels " << band.FirstLevel << '-' << band.LastLevel;
        previous = median;
        for (const TFigureTableEntry& row : rows)
            EXPECT_LE(row.Figures.DecisionPoints, MostOverBandMedian * median) << row.FileName;
        EXPECT_GE(Median(balls), band.MedianBalls)
            << "levels " << band.FirstLevel << '-' << band.LastLevel;
    }
}

// A breather rests the player: shorter, and with fewer decisions, than the middle of the
// eight levels around it.
TEST(LevelTable, BreathersAreEasierThanTheirNeighbours) {
    std::map<int, TLevelFigures> felt;
    for (const TFigureTableEntry& row : FeltRows())
        felt[NumberOf(row.FileName)] = row.Figures;
    int breathers = 0;
    for (const auto& [level, figures] : felt) {
        if (!Breather(level))
            continue;
        ++breathers;
        std::vector<double> moves, decisions;
        for (int near = level - 4; near <= level + 4; ++near)
            if (near != level && felt.contains(near)) {
                moves.push_back(felt[near].MinMoves);
                decisions.push_back(felt[near].DecisionPoints);
            }
        EXPECT_LT(figures.MinMoves, Median(moves)) << "Fase" << level;
        EXPECT_LT(figures.DecisionPoints, Median(decisions)) << "Fase" << level;
    }
    EXPECT_GT(breathers, 0);
}

// The difficulty a player feels rises: each ten levels' median of minimum moves is above the
// ten before (1-10, 11-20, ..., 91-99), and level 1 is the one-push introduction.
TEST(LevelTable, MedianMovesRiseBandByBand) {
    std::map<int, std::vector<double>> tens;
    for (const TFigureTableEntry& row : ReadFigures())
        tens[(NumberOf(row.FileName) - 1) / 10].push_back(row.Figures.MinMoves);
    ASSERT_EQ(static_cast<int>(tens.size()), (LevelCount + 9) / 10);
    double previous = 0;
    for (const auto& [ten, moves] : tens) {
        const double median = Median(moves);
        EXPECT_GT(median, previous) << "levels " << ten * 10 + 1 << '-' << ten * 10 + moves.size();
        previous = median;
    }
}

} // namespace
