// The searches' memory budget against what they really allocate: every operator new of this
// test program is counted, so an array the budget leaves out, or one that grows past it,
// shows in the peak.
#include "figures.h"
#include "solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <string>
#include <utility>

namespace {

std::atomic<std::size_t> Live{0};
std::atomic<std::size_t> Peak{0};

void* Allocate(std::size_t size) {
    void* block = std::malloc(std::max<std::size_t>(size, 1));
    if (block == nullptr)
        throw std::bad_alloc();
    const std::size_t live = Live += malloc_usable_size(block);
    for (std::size_t peak = Peak; live > peak && !Peak.compare_exchange_weak(peak, live);) {
    }
    return block;
}

void Free(void* block) noexcept {
    if (block == nullptr)
        return;
    Live -= malloc_usable_size(block);
    std::free(block);
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* block) noexcept {
    Free(block);
}
void operator delete[](void* block) noexcept {
    Free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    Free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Free(block);
}

namespace {

using namespace klevel;

// A room of 16 x 16 cells, framed by walls, with `balls` red balls and a red door in a corner of
// the frame, where no ball ever gets: a search can only end over its budget.
TLevelDescription CrowdedRoom(int balls) {
    TLevelDescription level;
    level.MaxX = level.MaxY = 17;
    for (int y = 0; y <= 17; ++y)
        for (int x = 0; x <= 17; ++x)
            if (x == 0 || y == 0 || x == 17 || y == 17)
                level.Pieces.push_back({x == 17 && y == 17 ? 'D' : 'W', x, y, 1});
    for (int i = 0; i < balls; ++i)
        level.Pieces.push_back({'B', 1 + i % 16, 1 + i / 16, 1});
    return level;
}

// The bytes allocated at the peak of `search`, beyond those held before it.
template <typename TSearch> std::size_t PeakOf(TSearch&& search) {
    const std::size_t before = Live;
    Peak = before;
    search();
    return Peak - before;
}

// Beside the budgeted arrays a search holds its board, its balls and a state's successors.
constexpr std::size_t Unbudgeted = 256 * 1024;

// Runs a search on rooms of more and more balls: each ends over the budget, having allocated no
// more than it at its peak. A larger array is asked for only when it fits beside the one it
// replaces, so the budget is spent to within a factor of four.
template <typename TSearch> void ExpectBounded(std::size_t budget, TSearch&& search) {
    for (const int balls : {8, 24, 64}) {
        std::pair<TSolveStatus, std::string> end;
        const std::size_t peak = PeakOf([&] { end = search(CrowdedRoom(balls)); });
        ASSERT_EQ(end.first, TSolveStatus::MemoryBudgetExceeded)
            << balls << " balls: " << end.second;
        EXPECT_LE(peak, budget + Unbudgeted) << balls << " balls";
        EXPECT_GE(peak, budget / 4) << balls << " balls";
    }
}

class MemoryBudgetTest : public testing::TestWithParam<std::size_t> {};

TEST_P(MemoryBudgetTest, BoundsWhatTheSolverAllocates) {
    const TSolveOptions options{.MaxStates = SIZE_MAX, .MaxMemory = GetParam()};
    ExpectBounded(GetParam(), [&](const TLevelDescription& level) {
        const TSolveResult result = Solve(level, options);
        return std::pair{result.Status, result.Message};
    });
}

TEST_P(MemoryBudgetTest, BoundsWhatTheFiguresExplorationAllocates) {
    TFigureOptions options;
    options.MaxPositions = SIZE_MAX;
    options.MaxMemory = GetParam();
    ExpectBounded(GetParam(), [&](const TLevelDescription& level) {
        const TLevelFigures figures = Measure(level, options);
        return std::pair{figures.Status, figures.Message};
    });
}

INSTANTIATE_TEST_SUITE_P(Budgets, MemoryBudgetTest,
                         testing::Values(std::size_t{4} << 20, std::size_t{64} << 20));

TEST(MemoryBudget, IsNamedInTheMessage) {
    TSolveOptions options;
    options.MaxMemory = std::size_t{3} << 20;
    const TSolveResult result = Solve(CrowdedRoom(24), options);
    EXPECT_EQ(result.Message.rfind("search exceeded its memory budget of 3 MiB (", 0), 0u)
        << result.Message;
    EXPECT_GT(result.StatesVisited, 0u);
    TFigureOptions figureOptions;
    figureOptions.MaxMemory = 1000;
    EXPECT_EQ(Measure(CrowdedRoom(24), figureOptions).Message,
              "more reachable positions than fit in 1000 bytes (0 held)");
}

} // namespace
