#pragma once

// The solver's moves on the game's board, for the tests that replay a solution; only they link
// the solver.

#include "kgame.h"
#include "solver.h"

// The game's direction of a solver's move.
inline TDirection GameDirection(klevel::TDirection direction) {
    switch (direction) {
    case klevel::TDirection::Left:
        return dLeft;
    case klevel::TDirection::Right:
        return dRight;
    case klevel::TDirection::Up:
        return dUp;
    case klevel::TDirection::Down:
        break;
    }
    return dDown;
}
