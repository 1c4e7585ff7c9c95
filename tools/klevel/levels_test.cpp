// Every shipped level must be winnable, in exactly the number of moves minmoves.txt records,
// reading the files the way the checker does.
#include "levelsource.h"
#include "solver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace klevel;

struct TEntry {
    std::string FileName;
    int MinMoves;
};

void PrintTo(const TEntry& entry, std::ostream* out) {
    *out << entry.FileName;
}

std::vector<TEntry> ReadTable() {
    std::vector<TEntry> table;
    std::ifstream file(KLEVEL_MINMOVES);
    TEntry entry;
    while (file >> entry.FileName >> entry.MinMoves)
        table.push_back(entry);
    return table;
}

class LevelTest : public testing::TestWithParam<TEntry> {};

TEST_P(LevelTest, IsWonInTheRecordedMinimum) {
    const TLevelDescription level =
        ReadLevel(std::string(KLEVEL_DATA_DIR) + "/" + GetParam().FileName);
    const TSolveResult result = Solve(level);
    ASSERT_EQ(result.Status, TSolveStatus::Solved) << result.Message;
    EXPECT_EQ(static_cast<int>(result.Moves.size()), GetParam().MinMoves);
}

INSTANTIATE_TEST_SUITE_P(Fase, LevelTest, testing::ValuesIn(ReadTable()),
                         [](const testing::TestParamInfo<TEntry>& info) {
                             return info.param.FileName.substr(0, info.param.FileName.find('.'));
                         });

TEST(LevelTable, ListsEveryLevelFile) {
    std::set<std::string> listed;
    for (const TEntry& entry : ReadTable())
        listed.insert(entry.FileName);
    std::set<std::string> present;
    for (const auto& file : std::filesystem::directory_iterator(KLEVEL_DATA_DIR)) {
        const std::string name = file.path().filename().string();
        if (name.starts_with("Fase") && name.ends_with(".gme"))
            present.insert(name);
    }
    EXPECT_EQ(listed, present);
    EXPECT_EQ(present.size(), 99u);
}

} // namespace
