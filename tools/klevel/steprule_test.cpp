// The rule of one step on its own, a case for each thing a ball can meet, so that a wrong
// answer fails here even where no caller of today asks that question (a cell beyond the edge:
// the board and the solver stop at the edge before they ask).

#include "steprule.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t Red = 1;
constexpr std::int32_t Green = 2;

struct TMeeting {
    const char* Name;
    TCellContent Content;
    TStepResult Result;
    bool Enters;
};

const TMeeting Meetings[] = {
    {"nothing", {TCellHolds::Nothing, 0}, TStepResult::Free, true},
    {"its own door", {TCellHolds::Door, Red}, TStepResult::Absorbed, true},
    {"another colour's door", {TCellHolds::Door, Green}, TStepResult::BlockedByDoor, false},
    {"a wall", {TCellHolds::Wall, 0}, TStepResult::BlockedByWall, false},
    {"a ball of its colour", {TCellHolds::Ball, Red}, TStepResult::BlockedByBall, false},
    {"a ball of another colour", {TCellHolds::Ball, Green}, TStepResult::BlockedByBall, false},
    {"beyond the edge", {TCellHolds::Outside, 0}, TStepResult::BlockedByEdge, false},
};

TEST(StepRule, EachThingABallMeets) {
    for (const TMeeting& meeting : Meetings) {
        SCOPED_TRACE(meeting.Name);
        EXPECT_EQ(Meet(Red, meeting.Content), meeting.Result);
        EXPECT_EQ(Enters(Meet(Red, meeting.Content)), meeting.Enters);
        EXPECT_EQ(Passable(meeting.Content), meeting.Result == TStepResult::Free);
    }
}

// A 3 x 2 board, a red ball on each corner pushed outwards and along: the edge stops it on the
// last column and row, and a step inside meets what stands there.
TEST(StepRule, TheEdgeStopsABallOnTheLastCell) {
    const TBoardExtent extent{2, 1};
    const auto empty = [](std::int32_t, std::int32_t) { return TCellContent{}; };
    EXPECT_EQ(StepFrom(Red, {2, 1}, dRight, extent, empty), TStepResult::BlockedByEdge);
    EXPECT_EQ(StepFrom(Red, {2, 1}, dDown, extent, empty), TStepResult::BlockedByEdge);
    EXPECT_EQ(StepFrom(Red, {0, 0}, dLeft, extent, empty), TStepResult::BlockedByEdge);
    EXPECT_EQ(StepFrom(Red, {0, 0}, dUp, extent, empty), TStepResult::BlockedByEdge);
    EXPECT_EQ(StepFrom(Red, {1, 1}, dRight, extent, empty), TStepResult::Free);
    const auto doorAt = [](std::int32_t x, std::int32_t y) {
        return x == 2 && y == 0 ? TCellContent{TCellHolds::Door, Red} : TCellContent{};
    };
    EXPECT_EQ(StepFrom(Red, {1, 0}, dRight, extent, doorAt), TStepResult::Absorbed);
    EXPECT_EQ(StepFrom(Green, {1, 0}, dRight, extent, doorAt), TStepResult::BlockedByDoor);
}

} // namespace
