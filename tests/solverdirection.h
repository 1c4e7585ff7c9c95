#pragma once

// The solver's moves on the game's board, for the tests that replay a solution; only they link
// the solver.

#include "kgame.h"
#include "solver.h"

// The game's direction of a solver's move.
inline TDirection GameDirection(klevel::TPushDirection direction) {
    switch (direction) {
    case klevel::TPushDirection::Left:
        return dLeft;
    case klevel::TPushDirection::Right:
        return dRight;
    case klevel::TPushDirection::Up:
        return dUp;
    case klevel::TPushDirection::Down:
        break;
    }
    return dDown;
}
