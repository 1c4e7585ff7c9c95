#pragma once

// The rule of one step, the one place that says what a ball does when it moves one cell: it
// goes on into a free cell, a door of its own colour takes it, and anything else stops it in
// front: a wall, another ball, a door of another colour, the board's edge. The board's moves,
// the marker's arrows and the level tools' solver all ask it, so that they cannot disagree.
// Plain C++, nothing of Qt, so the tools use it without the game.

#include <cstdint>

// The four moves; bit n of a set of directions stands for direction n.
enum TDirection : std::uint8_t { dLeft = 0, dRight = 1, dUp = 2, dDown = 3 };

// What a cell holds, as a ball moving into it sees it. Outside is beyond the board's edge.
enum class TCellHolds : std::uint8_t { Nothing, Wall, Ball, Door, Outside };

struct TCellContent {
    TCellHolds Holds = TCellHolds::Nothing;
    std::int32_t ColorIndex = 0; // a door's; balls match doors by index, not by colour
};

enum class TStepResult : std::uint8_t {
    Free,          // the ball moves into the cell
    Absorbed,      // a door of the ball's colour takes it, from the cell in front
    BlockedByWall, // the ball stays in front of what stopped it
    BlockedByBall,
    BlockedByDoor, // of another colour
    BlockedByEdge,
};

// A cell every ball passes through, whatever its colour: one that holds nothing.
constexpr bool Passable(TCellContent AContent) {
    return AContent.Holds == TCellHolds::Nothing;
}

// What a ball of colour ABallColor does on meeting a cell's content.
constexpr TStepResult Meet(std::int32_t ABallColor, TCellContent AContent) {
    if (Passable(AContent))
        return TStepResult::Free;
    switch (AContent.Holds) {
    case TCellHolds::Nothing:
        break;
    case TCellHolds::Wall:
        return TStepResult::BlockedByWall;
    case TCellHolds::Ball:
        return TStepResult::BlockedByBall;
    case TCellHolds::Door:
        return AContent.ColorIndex == ABallColor ? TStepResult::Absorbed
                                                 : TStepResult::BlockedByDoor;
    case TCellHolds::Outside:
        break;
    }
    return TStepResult::BlockedByEdge;
}

// Whether a step can be taken: into a free cell, or into the door that takes the ball.
constexpr bool Enters(TStepResult AResult) {
    return AResult == TStepResult::Free || AResult == TStepResult::Absorbed;
}

// A cell of a board that spans columns 0 to MaxX and rows 0 to MaxY.
struct TStepCell {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    constexpr bool operator==(const TStepCell&) const = default;
};

struct TBoardExtent {
    std::int32_t MaxX = 0;
    std::int32_t MaxY = 0;
    constexpr bool Holds(std::int64_t X, std::int64_t Y) const {
        return X >= 0 && Y >= 0 && X <= MaxX && Y <= MaxY;
    }
};

constexpr std::int32_t StepX(TDirection ADirection) {
    return ADirection == dLeft ? -1 : ADirection == dRight ? 1 : 0;
}
constexpr std::int32_t StepY(TDirection ADirection) {
    return ADirection == dUp ? -1 : ADirection == dDown ? 1 : 0;
}
// Left and right move along a row, up and down along a column.
constexpr bool SameLine(TDirection A, TDirection B) {
    return (A == dLeft || A == dRight) == (B == dLeft || B == dRight);
}

// The cell one step from AFrom; false when that lies beyond the edge (no cell is made, so a
// ball on the board's last column never overflows a coordinate).
constexpr bool NextCell(TStepCell AFrom, TDirection ADirection, TBoardExtent AExtent,
                        TStepCell& ANext) {
    const std::int64_t x = std::int64_t(AFrom.X) + StepX(ADirection);
    const std::int64_t y = std::int64_t(AFrom.Y) + StepY(ADirection);
    if (!AExtent.Holds(x, y))
        return false;
    ANext = {std::int32_t(x), std::int32_t(y)};
    return true;
}

// What a ball on AFrom meets one step away: AContentAt(x, y) tells what stands on a cell of
// the board, and is asked only about cells inside the extent; beyond it lies Outside.
template <typename TContentAt>
constexpr TCellContent ContentAhead(TStepCell AFrom, TDirection ADirection, TBoardExtent AExtent,
                                    TContentAt&& AContentAt) {
    TStepCell next;
    if (!NextCell(AFrom, ADirection, AExtent, next))
        return {TCellHolds::Outside, 0};
    return AContentAt(next.X, next.Y);
}

// One step of a ball of colour ABallColor standing on AFrom.
template <typename TContentAt>
constexpr TStepResult StepFrom(std::int32_t ABallColor, TStepCell AFrom, TDirection ADirection,
                               TBoardExtent AExtent, TContentAt&& AContentAt) {
    return Meet(ABallColor, ContentAhead(AFrom, ADirection, AExtent, AContentAt));
}
